// The answer time of the login's check, with the cost of stored passwords:
// a known name with a wrong password, an unknown name and a right password
// take one hash check each (the floor: one check alone), so the time does
// not tell which names exist.
#include "apoio_bench.h"
#include "core/acesso/senha.h"
#include "core/acesso/tentativas.h"
#include "core/acesso/usuarios.h"

#include <QApplication>

namespace {
double MedianaDe(const std::function<void()>& f)
{
    std::vector<double> tempos;
    for (int i = 0; i < 7; ++i)
        tempos.push_back(Bench::Tempo(f));
    return Bench::Mediana(tempos);
}
} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-acesso-XXXXXX"));
    TLOGON logon;
    const QString armazenada = ProtegerSenha(QStringLiteral("ROSA12"));
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("ACESSO.FDB"), [&] {
        ExecutarNomeadoSemLinhas(Conexao(),
                                 QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, CHAVE) "
                                                "VALUES (1, 'MARIA', :SENHA, 'S', 63)"),
                                 {{QStringLiteral("SENHA"), armazenada}});
    });
    try {
        const auto tentar = [](const QString& nome, const QString& senha) {
            ConferirAcesso(nome, senha);
            TentativasAcesso::Zerar(Conexao(), nome); // never reaches the delay
        };
        Bench::Imprimir("login_known_name_wrong_password_ms",
                        MedianaDe([&] { tentar(QStringLiteral("MARIA"), QStringLiteral("ERRADA")); }));
        Bench::Imprimir("login_unknown_name_ms",
                        MedianaDe([&] { tentar(QStringLiteral("NINGUEM"), QStringLiteral("ERRADA")); }));
        Bench::Imprimir("login_right_password_ms",
                        MedianaDe([&] { tentar(QStringLiteral("MARIA"), QStringLiteral("ROSA12")); }));
        Bench::Imprimir("password_hash_check_alone_ms",
                        MedianaDe([&] { ConferirSenha(QStringLiteral("ERRADA"), armazenada); }));
    } catch (const std::exception& e) {
        Bench::Falhar("bench_acesso", QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
