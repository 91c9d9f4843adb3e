// The client and supplier listings: the order chosen on the filter screen,
// the rows and texts of the report (header, document column, total), the
// empty table and the PDF default of the preview.
#include "core/banco/banco.h"
#include "core/relatorio/previarelatorio.h"
#include "reports/listagens.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/previateste.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Adds one client row with a generated ID; state and phone are the same for all. City, CPF and
// CNPJ are QVariant so a caller can bind SQL NULL with QVariant(), which the document column must
// tell apart from blanks such as "  ". The name is read as UTF-8.
void Cliente(int codigo, const char* nome, const QVariant& cidade, const QVariant& cpf, const QVariant& cnpj)
{
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, ESTADO, FONE, CPF, CNPJ) "
                            "VALUES (GEN_ID(CLIENTES, 1), ?, ?, ?, 'SP', '(19) 3333-0000', ?, ?)"),
             {codigo, QString::fromUtf8(nome), cidade, cpf, cnpj});
}

} // namespace

// Each test runs between init and cleanup on its own environment and database rows, so a test may
// update or delete rows without disturbing the next. The client tests share the four rows from
// init; the supplier tests add their own or rely on there being none.
class TestListagens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clientesPorNome();
    void clientesPorCodigo();
    void fornecedores();
    void tabelaVazia();
    void cabecalhoSemCidade();
    void configurarRecusa();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente, which owns it. The pointer is valid only between init and cleanup,
    // so init has to fetch it again after building the new environment.
    RegistroDialogos* FDialogos = nullptr;
};

void TestListagens::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"),
                       QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"),
                       QStringLiteral("123.456"));
    // Codes go in as 3, 1, 2, 4, which matches neither listing order. By name the rows must come
    // out as 2, 4, 3, 1 and by code as 1, 2, 3, 4, so a missing or wrong ORDER BY shows up.
    Cliente(3, "BRUNA LIMA", "CAMPINAS", "111.222.333-44", "11.111.111/0001-11"); // both: the CPF
    Cliente(1, "CARLA DIAS", "SUMARE", QVariant(), "22.222.222/0001-22");        // no CPF: the CNPJ
    Cliente(2, "ANA SOUZA", "VALINHOS", "  ", QVariant());                        // neither
    Cliente(4, "ANA SOUZA", "JUNDIAI", "555.666.777-88", QVariant());             // same name, higher code
}

void TestListagens::cleanup() { FAmbiente.reset(); }

void TestListagens::clientesPorNome()
{
    TFormRelCli tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Relação de clientes"));
    QVERIFY(tela.rbNome->isChecked());
    QVERIFY(tela.rgOrdem->isAncestorOf(QApplication::focusWidget()));
    const auto previa = std::make_shared<QString>();
    // The handler has to be queued before the key press: the preview opens inside keyClick, and
    // the handler fills the shared string while it is open. The text can be read only after the
    // press returns.
    FDialogos->Depois(TextoDaPrevia(previa));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter on the radio group
    QCOMPARE(FDialogos->Registros().size(), 1);
    // The whole statement is compared, so a change to the column list or to the order breaks this
    // test. CODIGO after NOME settles the order of the two clients called ANA SOUZA.
    QCOMPARE(tela.TextoConsulta(), QStringLiteral("SELECT C.ID, C.CODIGO, C.NOME, C.ENDERECO, C.CIDADE, C.ESTADO, C.CEP, "
                                                  "C.CNPJ, C.ESTADUAL, C.FONE, C.FAX, C.EMAIL, C.CPF FROM CLIENTES C\n"
                                                  "ORDER BY C.NOME, C.CODIGO"));
    const QString& t = *previa;
    for (const char* esperado : {"RELAÇÃO DE CLIENTES", "Ordenação: Nome do cliente", "SALAO BELEZA PURA",
                                 "CAMPINAS - SP", "CNPJ: 12.345.678/0001-90  |  IE: 123.456", "CÓDIGO", "CPF / CNPJ",
                                 "111.222.333-44", "22.222.222/0001-22", "TOTAL DE CLIENTES APRESENTADOS",
                                 "Relatório cadastral de clientes  |  Lumiva Quirvel", "Emitido em:"})
        QVERIFY2(t.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + QLatin1Char('\n') + t));
    // BRUNA LIMA has both documents and the column shows one: her CPF was found above, so her CNPJ
    // must appear nowhere in the text.
    QVERIFY(!t.contains(QStringLiteral("11.111.111/0001-11")));
    // By name, equal names by code.
    const int ana2 = t.indexOf(QStringLiteral("VALINHOS"));
    const int ana4 = t.indexOf(QStringLiteral("JUNDIAI"));
    const int bruna = t.indexOf(QStringLiteral("BRUNA LIMA"));
    const int carla = t.indexOf(QStringLiteral("CARLA DIAS"));
    QVERIFY(ana2 < ana4 && ana4 < bruna && bruna < carla);
    QCOMPARE(tela.Linhas().Quantidade(), 4);
    QVERIFY(tela.btnVisualizar->isEnabled());
}

void TestListagens::clientesPorCodigo()
{
    TFormRelCli tela;
    PassosDialogos::Mostrar(tela);
    // Clicks near the left edge, at mid height, where the round indicator is drawn. The default
    // click point is the centre of the widget, which can fall outside the clickable part of a
    // radio button stretched wider than its caption.
    QTest::mouseClick(tela.rbCodigo, Qt::LeftButton, {}, QPoint(8, tela.rbCodigo->height() / 2));
    QVERIFY(tela.rbCodigo->isChecked());
    const auto previa = std::make_shared<QString>();
    FDialogos->Depois(TextoDaPrevia(previa));
    ApoioCadastro::Clicar(tela.btnVisualizar);
    const QString& t = *previa;
    QVERIFY2(t.contains(QStringLiteral("Ordenação: Código do cliente")), qPrintable(t));
    // Codes 1, 2, 3, 4 in turn. CARLA DIAS comes first here and last by name, so the result can't
    // pass with the default order still in force.
    QVERIFY(t.indexOf(QStringLiteral("CARLA DIAS")) < t.indexOf(QStringLiteral("VALINHOS")));
    QVERIFY(t.indexOf(QStringLiteral("VALINHOS")) < t.indexOf(QStringLiteral("BRUNA LIMA")));
    QVERIFY(t.indexOf(QStringLiteral("BRUNA LIMA")) < t.indexOf(QStringLiteral("JUNDIAI")));
    // The report form of the pair saves as PDF by default.
    QCOMPARE(MembroRelatorioDe(QStringLiteral("TFormListCliQui"))->SalvarPadrao(), SalvarPdf);
}

void TestListagens::fornecedores()
{
    // The name order is the reverse of the code order: COSMETICOS AURORA is code 2 and
    // DISTRIBUIDORA BELA is code 1. No radio button is touched below, so finding COSMETICOS first
    // proves that the screen starts out ordering by name.
    DiaSalao().Fornecedor(2, QStringLiteral("COSMETICOS AURORA"), QStringLiteral("33.333.333/0001-33"))
        .Fornecedor(1, QStringLiteral("DISTRIBUIDORA BELA"), QStringLiteral("44.444.444/0001-44"));
    TFormRelNewFor tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Relação de fornecedores"));
    QCOMPARE(tela.rbCodigo->text(), QStringLiteral("Código do fornecedor"));
    const auto previa = std::make_shared<QString>();
    FDialogos->Depois(TextoDaPrevia(previa));
    ApoioCadastro::Clicar(tela.btnVisualizar);
    const QString& t = *previa;
    for (const char* esperado : {"RELAÇÃO DE FORNECEDORES", "Ordenação: Nome do fornecedor", "FORNECEDOR",
                                 "33.333.333/0001-33", "44.444.444/0001-44", "TOTAL DE FORNECEDORES",
                                 "Relatório cadastral de fornecedores  |  Lumiva Quirvel"})
        QVERIFY2(t.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + QLatin1Char('\n') + t));
    QVERIFY(t.indexOf(QStringLiteral("COSMETICOS")) < t.indexOf(QStringLiteral("DISTRIBUIDORA")));
}

void TestListagens::tabelaVazia()
{
    TFormRelNewFor tela;
    PassosDialogos::Mostrar(tela);
    // init adds clients but no supplier, so the listing has no rows. The message must be the one
    // dialog shown, with no preview, and the screen must stay open with its button enabled for
    // another try.
    ApoioCadastro::Clicar(tela.btnVisualizar);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Nenhum fornecedor foi encontrado para o relatório.")});
    QVERIFY(tela.btnVisualizar->isEnabled());
    QVERIFY(tela.isVisible());
}

void TestListagens::cabecalhoSemCidade()
{
    // A city of blanks counts as empty, yet the separator stays, giving " - SP". A NULL state
    // registration drops its whole part of the document line, the "  |  IE: " label included.
    Executar(QStringLiteral("UPDATE EMPRESA SET CIDADE = '  ', IESTADUAL = NULL"));
    CabecalhoEmpresa c = ListagemCadastro::CarregarCabecalhoListagem();
    QCOMPARE(c.CidadeEstado, QStringLiteral(" - SP"));
    QCOMPARE(c.Documento, QStringLiteral("CNPJ: 12.345.678/0001-90"));
    Executar(QStringLiteral("DELETE FROM EMPRESA"));
    c = ListagemCadastro::CarregarCabecalhoListagem();
    // Without a company row the header still has four lines: a placeholder, then three empty ones.
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(c.Linhas(), (QStringList{QStringLiteral("Empresa não informada"), QString(), QString(), QString()}));
}

void TestListagens::configurarRecusa()
{
    TFormListCliQui r;
    QVERIFY_THROWS_EXCEPTION(ErroSistema, r.Configurar(nullptr, QStringLiteral("x")));
    DadosRelatorio fechado;
    // Uses try and catch instead of the throwing macro because the message is checked too. QFAIL
    // is reached only if Configurar accepts a dataset that was never opened.
    try {
        r.Configurar(&fechado, QStringLiteral("x"));
        QFAIL("a closed dataset was taken");
    } catch (const ErroSistema& e) {
        QCOMPARE(MensagemDe(e), QStringLiteral("A consulta de clientes não está aberta."));
    }
}

QTEST_MAIN(TestListagens)
#include "test_listagens.moc"
