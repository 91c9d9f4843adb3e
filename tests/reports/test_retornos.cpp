// Clients without return: the query's rules on a small ledger (last visit
// inside the window and on or before the limit, one line per item of that
// day, later visits and future rows), the same rows and order as the rules
// written as one plain statement, the screen's date defaults and checks,
// and the report's text.
#include "core/banco/banco.h"
#include "core/banco/esquema.h"
#include "core/relatorio/previarelatorio.h"
#include "reports/retornos.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/previateste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDate Hoje(2026, 12, 17);

void Cliente(int codigo, const char* nome)
{
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, FONE, EMAIL) VALUES (GEN_ID(CLIENTES, 1), ?, ?, ?, ?)"),
             {codigo, QString::fromLatin1(nome), QStringLiteral("(19) 9999-000%1").arg(codigo),
              QStringLiteral("c%1@mail.com").arg(codigo)});
}

// An exit row of the ledger (a sale) of a client, `dias` days ago.
void Saida(int cliente, const char* produto, int dias, const char* historico = "VENDA", const char* saida = "1")
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, CLIENTE) "
                            "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, 0, ?, ?)"),
             {QString::fromLatin1(produto), Hoje.addDays(-dias), QString::fromLatin1(historico), QString::fromLatin1(saida),
              cliente});
}

// The report's rules as one plain statement: every client's last visit
// found row by row through the ledger.
const char* const ConsultaDireta = "SELECT C.NOME AS CLIENTE, COALESCE(P.NOME, F.HISTORICO) AS SERVICO, F.DATA, C.EMAIL, "
                                   "C.FONE FROM CLIENTES C JOIN ESTFIC F ON F.CLIENTE = C.CODIGO LEFT JOIN PRODUTOS P ON "
                                   "P.CODIGO = F.CODIGO JOIN (SELECT CLIENTE, MAX(DATA) AS ULTIMA_DATA FROM ESTFIC WHERE "
                                   "DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND SAIDA <> 0 GROUP BY CLIENTE) U ON "
                                   "U.CLIENTE = F.CLIENTE AND U.ULTIMA_DATA = F.DATA WHERE F.SAIDA <> 0 AND F.DATA <= "
                                   ":DATA_LIMITE ORDER BY C.NOME, F.DATA DESC";

// Each row as "CLIENTE|SERVICO|DATA|EMAIL|FONE", values exactly as read.
QStringList LinhasExatas(const DadosRelatorio& d)
{
    return ApoioConsulta::LinhasExatas(d, {"CLIENTE", "SERVICO", "DATA", "EMAIL", "FONE"});
}

// The order's keys of each row: "CLIENTE|DATA".
QStringList Chaves(const DadosRelatorio& d) { return ApoioConsulta::LinhasExatas(d, {"CLIENTE", "DATA"}); }

QStringList Linhas(const DadosRelatorio& d)
{
    QStringList r;
    for (int i = 0; i < d.Quantidade(); ++i)
        r << QStringLiteral("%1|%2|%3").arg(d.Valor(i, QStringLiteral("CLIENTE")).toString().trimmed(),
                                            d.Valor(i, QStringLiteral("SERVICO")).toString().trimmed(),
                                            d.Valor(i, QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM")));
    return r;
}

} // namespace

class TestRetornos : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void regrasDaConsulta();
    void telaPadraoERelatorio();
    void datasRecusadas_data();
    void datasRecusadas();
    void nenhumCliente();
    void indiceDaConsulta();
    void mesmasLinhasDaConsultaDireta_data();
    void mesmasLinhasDaConsultaDireta();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    RegistroDialogos* FDialogos = nullptr;
};

void TestRetornos::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                       QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10)
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, 5);
    Cliente(1, "ANA");     // one visit 40 days ago: listed
    Saida(1, "SH01", 40);
    Cliente(2, "BIA");     // 40 and 10 days ago: not listed
    Saida(2, "SH01", 40);
    Saida(2, "CR02", 10);
    Cliente(3, "CARLA");   // last visit with two items, one a product since deleted
    Saida(3, "SH01", 60);
    Saida(3, "SH01", 35);
    Saida(3, "XX99", 35, "ESCOVA ANTIGA");
    Cliente(4, "DORA");    // only visit before the window: not listed
    Saida(4, "SH01", 200);
    Cliente(5, "ELZA");    // a future row does not count as a visit
    Saida(5, "SH01", 50);
    Saida(5, "CR02", -3);
    Cliente(6, "FABI");    // an entry row (SAIDA 0) is no visit
    Saida(6, "SH01", 45);
    Saida(6, "CR02", 5, "DEVOLUCAO", "0");
}

void TestRetornos::cleanup() { FAmbiente.reset(); }

void TestRetornos::regrasDaConsulta()
{
    DadosRelatorio d;
    ClientesSemRetorno::Carregar(d, Hoje.addDays(-180), Hoje, Hoje.addDays(-30));
    // (The two lines of one day come in no set order.)
    QStringList linhas = Linhas(d);
    linhas.sort();
    QCOMPARE(linhas, (QStringList{"ANA|SHAMPOO NEUTRO|07/11", "CARLA|ESCOVA ANTIGA|12/11",
                                  "CARLA|SHAMPOO NEUTRO|12/11", "ELZA|SHAMPOO NEUTRO|28/10",
                                  "FABI|SHAMPOO NEUTRO|02/11"}));
    // With a window that starts after DORA's visit she is still out; with one
    // that takes it in, she is listed.
    ClientesSemRetorno::Carregar(d, Hoje.addDays(-365), Hoje, Hoje.addDays(-30));
    QVERIFY(Linhas(d).contains(QStringLiteral("DORA|SHAMPOO NEUTRO|31/05")));
}

void TestRetornos::telaPadraoERelatorio()
{
    TFormRetornam tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.MaskEdit1->text(), QStringLiteral("20/06/2026"));
    QCOMPARE(tela.MaskEdit2->text(), QStringLiteral("17/11/2026"));
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("Informe as datas e gere o relatorio."));
    auto texto = std::make_shared<QString>();
    FDialogos->Depois(TextoDaPrevia(texto));
    QTest::keyClick(tela.MaskEdit2, Qt::Key_Return);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("5 cliente(s) localizado(s)."));
    for (const char* esperado : {"CLIENTES SEM RETORNO", "Busca desde 20/06/2026 | sem retorno ate 17/11/2026",
                                 "SALAO BELEZA PURA", "CAMPINAS - SP", "CNPJ: 12.345.678/0001-90", "ULT. DATA", "SERVICO",
                                 "07/11/26", "ESCOVA ANTIGA", "c3@mail.com", "(19) 9999-0001", "5 cliente(s)",
                                 "Lumiva Quirvel - clientes sem retorno"})
        QVERIFY2(texto->contains(QString::fromLatin1(esperado)), qPrintable(QString::fromLatin1(esperado) + QLatin1Char('\n') + *texto));
    QVERIFY(tela.btnImprimir->isEnabled());
    QCOMPARE(tela.ProgressBar1->maximum(), 100);
    QCOMPARE(tela.ProgressBar1->value(), 0);
    QCOMPARE(MembroRelatorioDe(QStringLiteral("TFormImpRet"))->SalvarPadrao(), SalvarPdf);
}

void TestRetornos::datasRecusadas_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("31 de fevereiro") << "31/02/2026" << "17/11/2026"
                                     << "Data invalida em Periodo inicial. Informe uma data correta.";
    QTest::newRow("limite vazia") << "01/06/2026" << ""
                                  << "Data invalida em Data limite de retorno. Informe uma data correta.";
    QTest::newRow("limite antes") << "01/06/2026" << "01/05/2026" << "A data limite nao pode ser menor que a data inicial.";
}

void TestRetornos::datasRecusadas()
{
    QFETCH(QString, inicial);
    QFETCH(QString, limite);
    QFETCH(QString, aviso);
    TFormRetornam tela;
    PassosDialogos::Mostrar(tela);
    tela.MaskEdit1->selectAll();
    QTest::keyClick(tela.MaskEdit1, Qt::Key_Delete);
    QTest::keyClicks(tela.MaskEdit1, QString(inicial).remove(QLatin1Char('/')));
    tela.MaskEdit2->selectAll();
    QTest::keyClick(tela.MaskEdit2, Qt::Key_Delete);
    QTest::keyClicks(tela.MaskEdit2, QString(limite).remove(QLatin1Char('/')));
    ApoioCadastro::Clicar(tela.btnImprimir);
    QCOMPARE(FDialogos->Textos(), QStringList{aviso});
    QVERIFY(tela.btnImprimir->isEnabled());
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("Informe as datas e gere o relatorio."));
}

void TestRetornos::nenhumCliente()
{
    TFormRetornam tela;
    PassosDialogos::Mostrar(tela);
    tela.MaskEdit2->setText(QStringLiteral("01/07/2026"));
    QTest::keyClick(tela.MaskEdit1, Qt::Key_Return);
    QCOMPARE(FDialogos->Textos(),
             QStringList{QStringLiteral("Nenhum cliente sem retorno foi encontrado para o filtro informado.")});
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("0 cliente(s) localizado(s)."));
}

void TestRetornos::indiceDaConsulta()
{
    const QString existe = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = 'IX_ESTFIC_CLIENTE_DATA'");
    // A new database has it; the start-up upgrade adds it to an older one, once.
    QCOMPARE(ValorUnico(existe).toInt(), 1);
    QCOMPARE(Esquema::CriarIndices(Conexao()), 0);
    Executar(QStringLiteral("DROP INDEX IX_ESTFIC_CLIENTE_DATA"));
    QCOMPARE(ValorUnico(existe).toInt(), 0);
    QCOMPARE(Esquema::CriarIndices(Conexao()), 1);
    QCOMPARE(ValorUnico(existe).toInt(), 1);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                                       "TRIM(RDB$INDEX_NAME) = 'IX_ESTFIC_CLIENTE_DATA' AND RDB$FIELD_POSITION = 0"))
                 .toString(),
             QStringLiteral("CLIENTE"));
}

void TestRetornos::mesmasLinhasDaConsultaDireta_data()
{
    QTest::addColumn<int>("inicial"); // days before today
    QTest::addColumn<int>("limite");
    QTest::newRow("datas da tela") << 180 << 30;
    QTest::newRow("limite hoje") << 180 << 0;
    QTest::newRow("limite depois de hoje") << 180 << -5;
    QTest::newRow("primeira data igual ao limite") << 40 << 40;
    QTest::newRow("janela no dia de uma visita") << 60 << 35;
    QTest::newRow("janela ampla") << 400 << 1;
    QTest::newRow("janela futura") << -2 << -5;
}

void TestRetornos::mesmasLinhasDaConsultaDireta()
{
    QFETCH(int, inicial);
    QFETCH(int, limite);
    // Beside the clients of init(): names that sort apart only by the
    // database's text order (lower case, accents, a trailing blank, none),
    // two clients of one name whose last visits fall on the same day, a last
    // day with several items (a product gone, a product without a name, a
    // code with a trailing blank), visits on the window's first day, at the
    // limit and today, rows without a date, without a client or of a client
    // code that is not registered, a client without any movement.
    DiaSalao().Produto(QStringLiteral("SN01"), QStringLiteral("SEM NOME"), 10, 1);
    Executar(QStringLiteral("UPDATE PRODUTOS SET NOME = NULL WHERE CODIGO = 'SN01'"));
    Cliente(7, "gina");      // one visit on the window's first day
    Saida(7, "CR02", 180);
    Cliente(8, "GINA");      // last visit at the limit, three items
    Saida(8, "SH01", 90);
    Saida(8, "SH01 ", 30);
    Saida(8, "ZZ77", 30, "PRODUTO APAGADO");
    Saida(8, "SN01", 30, "SEM NOME NO CADASTRO");
    Cliente(9, "ANA");       // same name and last day as client 1, two items
    Saida(9, "CR02", 40);
    Saida(9, "SH01", 40, "VENDA", "-1");
    Cliente(10, "ÁLVARO");
    Saida(10, "CR02", 45);
    Cliente(11, "ANA ");
    Saida(11, "SH01", 35);
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO) VALUES (GEN_ID(CLIENTES, 1), 12)"));
    Saida(12, "CR02", 33); // no name, e-mail or phone
    Cliente(13, "ZECA");     // only today
    Saida(13, "SH01", 0);
    Cliente(14, "SEM MOVIMENTO");
    Cliente(15, "SO SEM DATA");
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, CLIENTE) VALUES (GEN_ID(ESTFIC, 1), 'SH01', "
                            "'SEM DATA', 1, 15)"));
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, CLIENTE) VALUES (GEN_ID(ESTFIC, 1), 'SH01', "
                            "'SEM DATA', 1, 1)"));
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, CLIENTE) VALUES (GEN_ID(ESTFIC, 1), "
                            "'SH01', ?, 'SEM SAIDA', NULL, 1)"),
             {Hoje.addDays(-5)});
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', ?, "
                            "'BALCAO', 1)"),
             {Hoje.addDays(-50)});
    Saida(99, "SH01", 50); // a client code that is not registered

    const QDate de = Hoje.addDays(-inicial);
    const QDate ate = Hoje.addDays(-limite);
    DadosRelatorio direta;
    direta.CarregarSql(Conexao(), QString::fromLatin1(ConsultaDireta),
                       {{QStringLiteral("DATA_INICIAL"), de}, {QStringLiteral("DATA_FINAL"), Hoje},
                        {QStringLiteral("DATA_LIMITE"), ate}});
    DadosRelatorio relatorio;
    ClientesSemRetorno::Carregar(relatorio, de, Hoje, ate);
    // The same order of names and dates (rows of one name and date come in
    // no set order from the plain statement), and the same rows.
    QCOMPARE(Chaves(relatorio), Chaves(direta));
    QStringList esperadas = LinhasExatas(direta);
    QStringList obtidas = LinhasExatas(relatorio);
    esperadas.sort();
    obtidas.sort();
    QCOMPARE(obtidas, esperadas);
    // A client's lines stay together: ANA (1) and ANA (9) share a name and
    // a day; the client without a name comes first.
    if (inicial == 180 && limite == 30) {
        QCOMPARE(Chaves(relatorio).first(), QStringLiteral("null|") + Hoje.addDays(-33).toString(Qt::ISODate));
        QStringList fones;
        for (int i = 0; i < relatorio.Quantidade(); ++i)
            if (relatorio.Valor(i, QStringLiteral("CLIENTE")).toString() == QLatin1String("ANA"))
                fones << relatorio.Valor(i, QStringLiteral("FONE")).toString();
        QCOMPARE(fones.size(), 3);
        QVERIFY2(fones.at(0) == fones.at(1) || fones.at(1) == fones.at(2), qPrintable(fones.join(QLatin1Char(','))));
    }
}

QTEST_MAIN(TestRetornos)
#include "test_retornos.moc"
