// A terminal that pays tickets one after the other, for the tests of
// several terminals: posts the tickets primeira..ultima of the database
// (each paid 100,00 in cash and the rest by card) and reports each on
// standard output as "POSTADA <ticket> <sale> <attempts> <waits> <arrival>":
// the attempts the posting took, how often it waited for another
// terminal's sale number and took it again, and the moment (monotonic
// clock, microseconds, the same for every process of the machine) when it
// first came to take its number. With pausar-em > 0, the
// posting of that ticket stops after writing every row of its sale, before
// deleting the ticket and committing: the program prints "MEIO <ticket>" and
// waits there until it is killed.
//
// With segurar-ms (optional), each sale holds its number that long after
// writing its rows, before committing (a slow machine).
//
// posta_vendas <database> <installation file> <primeira> <ultima> <pausar-em> [segurar-ms]
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/erros.h"
#include "counter/postagem.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <chrono>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 6 && args.size() != 7) {
        saida << "uso: posta_vendas <banco> <arquivo de instalacao> <primeira> <ultima> <pausar-em> [segurar-ms]" << Qt::endl;
        return 2;
    }
    const int segurarMs = args.value(6).toInt();
    if (segurarMs > 0)
        DefinirPausaEscrita(PausaPostagemConfirmar, [segurarMs](const QSqlDatabase&) { QThread::msleep(segurarMs); });
    Caminhos::DefinirArquivoInstalacao(args.at(2));
    const int primeira = args.at(3).toInt();
    const int ultima = args.at(4).toInt();
    const int pausarEm = args.at(5).toInt();
    TLOGON logon;
    try {
        logon.ConectarDireto(args.at(1));
        for (int mesa = primeira; mesa <= ultima; ++mesa) {
            if (mesa == pausarEm)
                DefinirPausaEscrita(PausaPostagemGravada, [&saida, mesa](const QSqlDatabase&) {
                    saida << "MEIO " << mesa << Qt::endl;
                    for (;;)
                        QThread::sleep(1);
                });
            qint64 chegada = 0;
            DefinirPausaEscrita(PausaPostagemNumero, [&chegada](const QSqlDatabase&) {
                chegada = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
            });
            const AtendimentoPagamento a = CarregarAtendimentoPagamento(mesa);
            DadosVenda d;
            d.mesa = mesa;
            d.cliente = a.cliente;
            d.nomeCliente = NomeClienteVenda(a.cliente);
            d.totalEsperado = a.total;
            d.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(100)};
            d.pagamentos[1] = PagamentoCupom{QStringLiteral("02 CARTAO"), a.total - Dinheiro(100)};
            const VendaPostada v = PostarVendaAtendimento(d);
            saida << "POSTADA " << mesa << ' ' << v.venda << ' ' << v.tentativas << ' ' << v.esperasNumero << ' ' << chegada
                  << Qt::endl;
        }
    } catch (const std::exception& e) {
        saida << "ERRO " << MensagemDe(e) << Qt::endl;
        return 1;
    }
    saida << "FIM" << Qt::endl;
    return 0;
}
