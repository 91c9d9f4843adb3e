// The data wipe on the server over a ledger of 100,000 rows with sales,
// service lines and titles, driven on the screen while another terminal is
// connected with a query of the ledger's index prepared: once the user is
// told of its success, a terminal that reads the wiped tables finds no
// deleted row left to collect (the engine's own counters of the reading
// connection), every index of the tables is back in use, and the other
// terminal's query still runs.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "system/formlimpa.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QStringList Limpas{"KITPROD", "KITMASTER", "ESTFIC", "TIPBAIXA", "PRODUTOS", "RECFIC", "RECARQ", "PAGFIC",
                         "PAGARQ", "SERVICO", "DESPLOJA", "FATURA", "VALES", "CONTDATA"};

// Rows 1 to `linhas` of a table, written by the engine itself.
void Encher(const QString& tabela, int linhas, const QString& colunas, const QString& valores)
{
    QSqlQuery q(Conexao());
    QVERIFY2(q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO %2 (%3) VALUES (%4); I = I + 1; END END")
                        .arg(linhas)
                        .arg(tabela, colunas, valores)),
             qPrintable(q.lastError().text()));
}

// Every index of the wiped tables, with whether it is in use.
QStringList Indices(QSqlDatabase db)
{
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$INDEX_NAME), "
                                                    "COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2"));
}

} // namespace

class TestLimpezaServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leituraDepoisDaLimpezaNadaTemAColetar();
    void vendaDeOutroTerminalDuranteAReconstrucao();
    void transacaoAnteriorDeOutroTerminalEsperada();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    std::unique_ptr<TLOGON> FLogon;
};

// A fresh database on the server, the program connected to it.
void TestLimpezaServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QString(),
                                                BaseTeste::Servidor);
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
    FLogon = std::make_unique<TLOGON>();
    FLogon->ConectarDireto(FAmbiente->Servidor->TextoBanco());
}

void TestLimpezaServidor::cleanup()
{
    FLogon.reset();
    FAmbiente.reset();
}

void TestLimpezaServidor::leituraDepoisDaLimpezaNadaTemAColetar()
{
    AmbienteTeste& ambiente = *FAmbiente;

    Encher(QStringLiteral("PRODUTOS"), 1000, QStringLiteral("ID, CODIGO, NOME, ESTGERAL, VALOR"),
           QStringLiteral(":I, LPAD(:I, 6, '0'), 'PRODUTO ' || :I, 100, 10"));
    Encher(QStringLiteral("ESTFIC"), 100000,
           QStringLiteral("ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA"),
           QStringLiteral(":I, LPAD(MOD(:I * 37, 1000) + 1, 6, '0'), DATE '2021-01-01' + :I / 550, 'VENDA', 1, 25, "
                          ":I / 2, MOD(:I * 7919, 30000) + 1, :I / 550 + 1"));
    Encher(QStringLiteral("SERVICO"), 20000, QStringLiteral("ID, DATA, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO"),
           QStringLiteral(":I, DATE '2021-01-01' + :I / 110, MOD(:I, 12) + 1, 30, :I / 2, MOD(:I * 7919, 30000) + 1, "
                          ":I / 110 + 1, 'S' || MOD(:I, 40)"));
    Encher(QStringLiteral("FATURA"), 10000, QStringLiteral("ID, NOTA, DATA, VALOR, VENDEDOR, CODCLIENTE, CAIXA"),
           QStringLiteral(":I, :I, DATE '2021-01-01' + :I / 55, 50, MOD(:I, 12) + 1, MOD(:I * 7919, 30000) + 1, "
                          ":I / 55 + 1"));
    Encher(QStringLiteral("RECARQ"), 10000, QStringLiteral("ID, DUPLICATA, CODIGO, EMISSAO, VALOR, NFISCAL, CAIXA"),
           QStringLiteral(":I, '01' || :I, MOD(:I * 7919, 30000) + 1, DATE '2021-01-01' + :I / 55, 50, :I * 2, :I / 55 + 1"));
    const QStringList indices = Indices(Conexao());
    QVERIFY(indices.contains(QStringLiteral("ESTFIC|IX_ESTFIC_CODIGO_DATA|0")));

    // Another terminal keeps a query of a product's movements prepared.
    QSqlDatabase outro = ambiente.Terminal(QStringLiteral("Outro"));
    QSqlQuery cartao(outro);
    QVERIFY(cartao.prepare(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = ? AND DATA >= ?")));
    cartao.addBindValue(QStringLiteral("000038"));
    cartao.addBindValue(QDate(2021, 1, 1));
    QVERIFY2(cartao.exec() && cartao.next(), qPrintable(cartao.lastError().text()));
    QCOMPARE(cartao.value(0).toInt(), 100);
    cartao.finish();

    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    ApoioCadastro::Clicar(tela.btnMarcarTodos);
    ApoioCadastro::Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    ambiente.Dialogos->ResponderCaixa(QMessageBox::Yes);
    ApoioCadastro::Clicar(tela.btnExecutar);
    QCOMPARE(ambiente.Dialogos->Textos().size(), 2);
    QCOMPARE(ambiente.Dialogos->Textos().last(), QStringLiteral("A limpeza selecionada foi concluída com sucesso."));
    QCOMPARE(tela.result(), int(QDialog::Accepted));

    // A terminal that reads every wiped table now: empty, and nothing was
    // left for it to collect.
    QSqlDatabase leitor = ambiente.Terminal(QStringLiteral("Leitor"));
    QVERIFY(leitor.transaction());
    for (const QString& tabela : Limpas)
        QCOMPARE(ValorNomeado(leitor, QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(), 0);
    QVERIFY(leitor.commit());
    const QStringList coletas = ApoioConsulta::Linhas(
        leitor, QStringLiteral("SELECT R.MON$RECORD_BACKOUTS, R.MON$RECORD_PURGES, R.MON$RECORD_EXPUNGES "
                               "FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                               "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    QCOMPARE(coletas, QStringList{QStringLiteral("0|0|0")});

    QCOMPARE(Indices(leitor), indices);
    QVERIFY(cartao.exec() && cartao.next());
    QCOMPARE(cartao.value(0).toInt(), 0);
    cartao.finish();
}

// Another terminal posts a sale into the ledger right when the wipe begins
// to build an index again, and commits it only after more than the lock
// time-out (5 s): the rebuild waits for it and tries again, every index is
// back in use and the sale's row is in them.
void TestLimpezaServidor::vendaDeOutroTerminalDuranteAReconstrucao()
{
    AmbienteTeste& ambiente = *FAmbiente;
    Encher(QStringLiteral("ESTFIC"), 1000, QStringLiteral("ID, CODIGO, DATA, SAIDA, NFISCAL, CLIENTE, CAIXA"),
           QStringLiteral(":I, LPAD(MOD(:I, 10), 6, '0'), DATE '2026-12-01', 1, :I, MOD(:I, 30), 1"));
    const QStringList indices = Indices(Conexao());
    const QString banco = ambiente.Servidor->TextoBanco();
    const QString senha = TLOGON::SenhaAdministrador();

    std::atomic<int> fase{0}; // 1: sell now; 2: the sale is open; 3: committed; -1: failed
    std::thread outro([&] {
        {
            QSqlDatabase db = AbrirTerminal(QStringLiteral("Caixa2"), banco, senha);
            for (int i = 0; i < 3000 && fase == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QSqlQuery q(db);
            if (fase != 1 || !db.isOpen() || !db.transaction() ||
                !q.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, NFISCAL, CAIXA) VALUES "
                                       "(5001, '000007', DATE '2026-12-17', 1, 77, 2)"))) {
                fase = -1;
                return;
            }
            q.finish();
            fase = 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(7000));
            fase = db.commit() ? 3 : -1;
        }
        FecharTerminal(QStringLiteral("Caixa2"));
    });
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_ACTIVE"), [&](const QSqlDatabase&) {
        fase = 1;
        for (int i = 0; i < 3000 && fase == 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const LimpezaArquivos::Resultado resultado = LimpezaArquivos::Executar({.estoque = true});
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_ACTIVE"), {});
    outro.join();
    QCOMPARE(int(fase), 3);
    QCOMPARE(resultado.falhaLiberacao, QString());
    QCOMPARE(Indices(Conexao()), indices);
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT ID FROM ESTFIC WHERE NFISCAL = 77")), QStringList{"5001"});
}

// Another terminal began a transaction before the wipe and ends it two
// seconds after the wipe was committed: until then the deleted rows could
// still be read by it. The wipe waits for it and then frees them: a reader
// afterwards has nothing to collect.
void TestLimpezaServidor::transacaoAnteriorDeOutroTerminalEsperada()
{
    Encher(QStringLiteral("ESTFIC"), 5000, QStringLiteral("ID, CODIGO, DATA, SAIDA, NFISCAL, CLIENTE, CAIXA"),
           QStringLiteral(":I, LPAD(MOD(:I, 10), 6, '0'), DATE '2026-12-01', 1, :I, MOD(:I, 30), 1"));
    const QString banco = FAmbiente->Servidor->TextoBanco();
    const QString senha = TLOGON::SenhaAdministrador();
    std::atomic<int> fase{0}; // 1: its transaction is open; 2: the wipe begins; 3: ended; -1: failed
    std::thread outro([&] {
        {
            QSqlDatabase db = AbrirTerminal(QStringLiteral("Relatorio"), banco, senha);
            QSqlQuery q(db);
            if (!db.isOpen() || !db.transaction() || !q.exec(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")) || !q.next()) {
                fase = -1;
                return;
            }
            q.finish();
            fase = 1;
            for (int i = 0; i < 3000 && fase == 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
            fase = db.commit() ? 3 : -1;
        }
        FecharTerminal(QStringLiteral("Relatorio"));
    });
    for (int i = 0; i < 3000 && fase == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QCOMPARE(int(fase), 1);
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_INACTIVE"), [&](const QSqlDatabase&) {
        // Freeing began: the other terminal's transaction must be over.
        QCOMPARE(int(fase), 3);
    });
    fase = 2; // the other terminal ends its transaction two seconds from now
    const LimpezaArquivos::Resultado resultado = LimpezaArquivos::Executar({.estoque = true});
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_INACTIVE"), {});
    outro.join();
    QCOMPARE(int(fase), 3);
    QCOMPARE(resultado.falhaLiberacao, QString());
    QSqlDatabase leitor = FAmbiente->Terminal(QStringLiteral("Leitor"));
    QVERIFY(leitor.transaction());
    QCOMPARE(ValorNomeado(leitor, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).toInt(), 0);
    QVERIFY(leitor.commit());
    QCOMPARE(ApoioConsulta::Linhas(
                 leitor, QStringLiteral("SELECT R.MON$RECORD_EXPUNGES FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R "
                                        "ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
             QStringList{QStringLiteral("0")});
}

QTEST_MAIN(TestLimpezaServidor)
#include "test_limpeza_servidor.moc"
