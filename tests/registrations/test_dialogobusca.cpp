// The lookup dialogs driven as a user would: typing in the search edit,
// waiting for the debounced search, choosing with Enter, a double click or
// the button, leaving with Esc, "Cancelar" or the close button; then the
// shared result texts and the listed rows are checked.
#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Fixture rows.
void InserirCliente(int codigo, const QString& nome, const QString& cnpj = QString(), const QString& cidade = QString())
{
    // The number serves as both ID and CODIGO, so one argument fixes both. Bulk tests start at
    // 1000 to stay clear of the codes used by Cadastros, which go up to 120. CNPJ and CIDADE are
    // null strings when left out.
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ, CIDADE, FONE) VALUES (?, ?, ?, ?, ?, ?)"),
             {codigo, codigo, nome, cnpj, cidade, QStringLiteral("(11) 5555-0000")});
}

void InserirProfissional(int codigo, const QString& nome)
{
    Executar(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (?, ?, ?)"), {codigo, codigo, nome});
}

void InserirFornecedor(int codigo, const QString& nome, const QString& cnpj)
{
    Executar(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CNPJ, CIDADE, ESTADO) VALUES (?, ?, ?, ?, ?, ?)"),
             {codigo, codigo, nome, cnpj, QStringLiteral("CAMPINAS"), QStringLiteral("SP")});
}

// Product codes are text such as "X%1" or "0099" and cannot serve as the numeric ID, so a counter
// supplies it. init() sets it back to zero, which makes the IDs predictable: the fifth product
// inserted by Cadastros has ID 5, and modeloCarregaEFinaliza relies on that.
int g_idProduto = 0;
// tipo is a QVariant so that a null TIPOPROD can be stored. An empty estoque or valor is written
// as NULL, not as zero, and amounts are given as text with a decimal point, such as "10.5".
void InserirProduto(const QString& codigo, const QString& nome, const QVariant& tipo, const QString& estoque = QString(),
                    const QString& valor = QString())
{
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, TIPOPROD, ESTGERAL, VALOR) VALUES (?, ?, ?, ?, ?, ?)"),
             {++g_idProduto, codigo, nome, tipo, estoque.isEmpty() ? QVariant() : QVariant(estoque),
              valor.isEmpty() ? QVariant() : QVariant(valor)});
}

int g_idKit = 0;
// codigo is a QVariant because composicaoSemCodigoNaoEAceita needs a composition whose code is
// null; the ID comes from the counter and so does not depend on it.
void InserirComposicao(const QVariant& codigo, const QString& nome, const QString& valor)
{
    Executar(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (?, ?, ?, ?)"),
             {++g_idKit, codigo, nome, valor});
}

// The data set most tests share: 7 clients, 4 professionals, 5 suppliers, 6 products of which 5
// are for sale, and 3 compositions. Expected lists, counts and summary texts are built on these
// exact rows, so a row added here changes results in many tests.
void Cadastros()
{
    InserirCliente(1, QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-00"), QStringLiteral("SANTOS"));
    InserirCliente(2, QStringLiteral("ANA PAULA"));
    InserirCliente(12, QStringLiteral("JOSE MARIA"));
    InserirCliente(120, QStringLiteral("Carla Mendes"));
    // These three clients each hold one character that has a meaning in SQL or in a LIKE pattern:
    // a quote, a percent sign and an underscore. Each character must stay unique among the client
    // names, because the tests expect it to find exactly one row.
    InserirCliente(5, QStringLiteral("D'AVILA COSMETICOS"));
    InserirCliente(6, QStringLiteral("100% BELEZA"));
    InserirCliente(7, QStringLiteral("CABELO_LISO"));

    InserirProfissional(1, QStringLiteral("JOAO"));
    InserirProfissional(12, QStringLiteral("PEDRO"));
    // The number 12 appears inside two professional names and is also the code of PEDRO, so one
    // search for it shows whether names and codes are both looked at.
    InserirProfissional(3, QStringLiteral("SALA 12 ESTETICA"));
    InserirProfissional(4, QStringLiteral("ANA 12A"));

    InserirFornecedor(1, QStringLiteral("DISTRIBUIDORA ALFA"), QStringLiteral("11.222.333/0001-44"));
    InserirFornecedor(2, QStringLiteral("BETA LTDA"), QStringLiteral("22.333.444/0002-55"));
    InserirFornecedor(12, QStringLiteral("GAMA"), QString());
    InserirFornecedor(13, QStringLiteral("ALFA 12"), QString());
    InserirFornecedor(14, QStringLiteral("50% OFF'S"), QString());

    InserirProduto(QStringLiteral("001"), QStringLiteral("Shampoo Neutro"), QStringLiteral("Vendas"),
                   QStringLiteral("10.5"), QStringLiteral("25.9"));
    // A null TIPOPROD here and a blank one on the next row both count as items for sale; "Prod
    // Interno" is the type that keeps a product out of the list.
    InserirProduto(QStringLiteral("002"), QStringLiteral("CONDICIONADOR"), QVariant());
    InserirProduto(QStringLiteral("7"), QStringLiteral("ESMALTE"), QStringLiteral("  "), QString(), QStringLiteral("8"));
    InserirProduto(QStringLiteral("1007"), QStringLiteral("TINTURA"), QStringLiteral("Vendas"));
    InserirProduto(QStringLiteral("0099"), QStringLiteral("SHAMPOO INTERNO"), QStringLiteral("Prod Interno"));
    InserirProduto(QStringLiteral("X%1"), QStringLiteral("GEL 100% FIXO"), QStringLiteral("Vendas"));

    // Code 7 exists both as a product and as a composition, so the tests can tell which of the two
    // was chosen by the asterisk in ItemSelecionado.
    InserirComposicao(QStringLiteral("7"), QStringLiteral("CORTE E ESCOVA"), QStringLiteral("80"));
    InserirComposicao(QStringLiteral("12"), QStringLiteral("MANICURE COMPLETA"), QStringLiteral("35"));
    InserirComposicao(QStringLiteral("3"), QStringLiteral("ALISAMENTO"), QStringLiteral("150"));
}

// Reads the codes in row order, so comparing the result with an expected list checks the sorting
// as well as the content.
QStringList Codigos(const DialogoBusca& d)
{
    QStringList c;
    for (int i = 0; i < d.Modelo()->Linhas(); ++i)
        c << d.Modelo()->Texto(i, QStringLiteral("CODIGO"));
    return c;
}

// Key presses and focus checks need an active window, hence the two waits. A QVERIFY that fails in
// here returns from this helper alone: the test is marked as failed, but the caller carries on
// with its next step.
void Mostrar(QDialog& d)
{
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// visualRect answers in viewport coordinates, so the point is valid for mouse events sent to
// gridItens->viewport() and not for the grid itself. Column 1 is used as the target cell.
QPoint CentroLinha(const DialogoBusca& d, int linha)
{
    return d.gridItens->visualRect(d.Modelo()->index(linha, 1)).center();
}

void ClicarLinha(DialogoBusca& d, int linha)
{
    QTest::mouseClick(d.gridItens->viewport(), Qt::LeftButton, {}, CentroLinha(d, linha));
}

// Opens a lookup through its caller's helper and answers whether something
// was chosen.
bool Abrir(const QString& busca)
{
    // Products and compositions share one dialog. A test that wants compositions has to click
    // rbComposicoes in its script, since nothing is passed on from here. A name that matches no
    // case falls through to the supplier lookup.
    if (busca == QLatin1String("produtos") || busca == QLatin1String("composicoes"))
        return BuscarProdutoOuComposicao();
    if (busca == QLatin1String("clientes"))
        return BuscarCliente();
    if (busca == QLatin1String("profissionais"))
        return BuscarProfissional();
    return BuscarFornecedor();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the matching _data slot, with init()
// and cleanup() around each run. Lookups are driven in two ways. A test can build the dialog, show
// it and act on it directly, or it can queue steps with Roteiro and then call the caller's helper,
// which returns once the dialog is done. Queued steps must be set before the helper is called.
class TestDialogoBusca : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void escolhe_data();
    void escolhe();
    void pesquisaComAspasEPercentual_data();
    void pesquisaComAspasEPercentual();
    void saiSemEscolha_data();
    void saiSemEscolha();
    void selecionarSemLinhas_data();
    void selecionarSemLinhas();
    void digitarEsperaOIntervalo();
    void enterNaPesquisaAdiantaABusca();
    void produtosListaVendasComEstoqueEValor();
    void trocaDeTipoPesquisaNaHora();
    void composicaoSemCodigoNaoEAceita();
    void resumoDeClientes_data();
    void resumoDeClientes();
    void limiteDeItens();
    void profissionalResumoSegueALinha();
    void profissionalPesquisaAoMostrar();
    void fornecedorCtrlFEEnterSeleciona();
    void falhaNaPesquisa();
    void semConexao_data();
    void semConexao();
    void nenhumaConsultaFicaAberta();
    void tamanhoECentro_data();
    void tamanhoECentro();

    void kitDevolveAComposicaoDoRotulo();
    void kitLocalizaPeloNome();
    void kitSemComposicoes();
    void kitEscEEnter();
    void codigoDoRotulo_data();
    void codigoDoRotulo();

    void modeloCarregaEFinaliza();

private:
    // Rebuilt for each run. It holds the database and the Dialogos recorder, which plays the
    // queued steps and keeps a record of each dialog and message box, so tests can also assert
    // that no box appeared.
    std::unique_ptr<AmbienteTeste> FAmbiente;

    // Queues the driving of the next lookup: shown, then the steps.
    void Roteiro(std::function<void(DialogoBusca&)> passos)
    {
        // passos is captured by value because it runs later, inside the helper that opens the
        // dialog, when this function has already returned. The cast is unchecked, so the next
        // dialog to open must be a DialogoBusca. A failed check inside passos ends the steps only;
        // the dialog's result is still handed back.
        FAmbiente->Dialogos->Depois([passos](QDialog& d) {
            Mostrar(d);
            passos(static_cast<DialogoBusca&>(d));
            return d.result();
        });
    }
};

void TestDialogoBusca::init()
{
    // The counters go back to zero together with the new environment, so that the first product
    // and the first composition of each run get ID 1.
    FAmbiente = std::make_unique<AmbienteTeste>();
    g_idProduto = 0;
    g_idKit = 0;
}

void TestDialogoBusca::cleanup()
{
    // Ends the environment as soon as the run is over, also after a failed check, instead of
    // leaving it alive until the next init() replaces it.
    FAmbiente.reset();
}

// ---------------------------------------------------------------------------
// Choosing, per lookup: what is typed, what is listed, which row is taken
// and how, and the results.

void TestDialogoBusca::escolhe_data()
{
    // listados is the expected list in display order and linha is an index into it, so the two
    // must be edited together. codigo and item are the expected values of CodigoSelecionado and
    // ItemSelecionado after the choice.
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("listados");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("modo"); // enter, duplo, botao, ctrlenter
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("item");

    // Fills the item column for the lookups that do not write ItemSelecionado; escolhe() does not
    // read it in those cases.
    const QString nada;
    // With no text the order is by name: CONDICIONADOR, ESMALTE, GEL, Shampoo, TINTURA. The
    // internal product 0099 is left out.
    QTest::newRow("produtos, vazio lista vendas por nome") << "produtos" << "" << QStringList{"002", "7", "X%1", "001", "1007"} << 0 << "enter"
                                                           << "002" << "002";
    QTest::newRow("produtos, nome em qualquer caixa") << "produtos" << "sham" << QStringList{"001"} << 0 << "duplo" << "001" << "001";
    // Product 1007 also contains a 7 but is not expected, because a code matches from its first
    // character.
    QTest::newRow("produtos, codigo pelo inicio") << "produtos" << "7" << QStringList{"7"} << 0 << "enter" << "7" << "7";
    // Two rules meet here: X%1 is found through its name, "GEL 100% FIXO", and 1007 through the
    // start of its code. The name order puts GEL before TINTURA, so 1007 is row 1.
    QTest::newRow("produtos, codigo 100") << "produtos" << "100" << QStringList{"X%1", "1007"} << 1 << "botao" << "1007" << "1007";
    QTest::newRow("composicoes, codigo 7") << "composicoes" << "7" << QStringList{"7"} << 0 << "enter" << "7" << "*7";
    QTest::newRow("composicoes, por nome") << "composicoes" << "co" << QStringList{"7", "12"} << 1 << "ctrlenter" << "12" << "*12";
    QTest::newRow("clientes, nome") << "clientes" << "maria" << QStringList{"12", "1"} << 1 << "enter" << "1" << nada;
    // The code is compared as text, so 12 also finds 120, and the order is by name, with Carla
    // before JOSE. Client 1 is not listed although its CNPJ begins with 12.
    QTest::newRow("clientes, codigo como texto") << "clientes" << "12" << QStringList{"120", "12"} << 0 << "duplo" << "120" << nada;
    QTest::newRow("clientes, caixa mista") << "clientes" << "carla" << QStringList{"120"} << 0 << "botao" << "120" << nada;
    // A purely numeric text looks in names and codes: 4 is "ANA 12A", 12 is PEDRO by code and 3 is
    // "SALA 12 ESTETICA". In the next row "12a" is no number, so PEDRO drops out.
    QTest::newRow("profissionais, numero busca nome e codigo") << "profissionais" << "12" << QStringList{"4", "12", "3"} << 1 << "enter"
                                                               << "12" << nada;
    QTest::newRow("profissionais, 12A so nome") << "profissionais" << "12a" << QStringList{"4"} << 0 << "ctrlenter" << "4" << nada;
    QTest::newRow("profissionais, nome") << "profissionais" << "joao" << QStringList{"1"} << 0 << "duplo" << "1" << nada;
    QTest::newRow("fornecedores, nome") << "fornecedores" << "alfa" << QStringList{"13", "1"} << 1 << "enter" << "1" << nada;
    QTest::newRow("fornecedores, cnpj") << "fornecedores" << "0002" << QStringList{"2"} << 0 << "enter" << "2" << nada;
    // Supplier 13 matches by name and supplier 12 by code. Supplier 1 is not expected: its CNPJ,
    // 11.222.333/0001-44, has no "12" as stored and would match only with the dots removed.
    QTest::newRow("fornecedores, numero tambem codigo") << "fornecedores" << "12" << QStringList{"13", "12"} << 1 << "duplo" << "12" << nada;
}

void TestDialogoBusca::escolhe()
{
    QFETCH(QString, busca);
    QFETCH(QString, texto);
    QFETCH(QStringList, listados);
    QFETCH(int, linha);
    QFETCH(QString, modo);
    QFETCH(QString, codigo);
    QFETCH(QString, item);
    // The rows have to exist before the lookup opens, because the product and supplier dialogs run
    // their first search while being created.
    Cadastros();
    // A marker value: if it is still there afterwards, the lookup did not touch ItemSelecionado.
    ItemSelecionado = QStringLiteral("antes");

    // The steps copy the fetched values and run while Abrir() below is waiting for the dialog.
    Roteiro([=](DialogoBusca& d) {
        if (busca == QLatin1String("composicoes"))
            QTest::mouseClick(static_cast<TFormLcPro&>(d).rbComposicoes, Qt::LeftButton);
        if (!texto.isEmpty()) {
            // Typed letters turn into capitals in the edit, so "sham" reads "SHAM" and still has
            // to find "Shampoo Neutro". Each change of the text leaves the timer counting towards
            // the search.
            QTest::keyClicks(d.edPesquisa, texto);
            QCOMPARE(d.edPesquisa->text(), texto.toUpper());
            QVERIFY(d.tmrPesquisa->isActive());
        }
        // QTRY_COMPARE keeps the event loop running while it retries, which is what lets the
        // search timer fire. A plain QCOMPARE would still see the list from before the typing.
        QTRY_COMPARE(Codigos(d), listados);
        QVERIFY(!d.tmrPesquisa->isActive());
        QVERIFY(d.btnSelecionar->isEnabled());
        // For the first row Enter is pressed in the edit without clicking the grid first, which
        // tests that the first row is already the current one.
        if (modo == QLatin1String("enter") && linha == 0) {
            QTest::keyClick(d.edPesquisa, Qt::Key_Return);
            // The supplier lookup accepts on this first Enter. The others move the focus to the
            // grid and stay open, so a second Enter there makes the choice.
            if (d.isVisible()) {
                QCOMPARE(QApplication::focusWidget(), d.gridItens);
                QTest::keyClick(d.gridItens, Qt::Key_Return);
            }
        } else if (modo == QLatin1String("enter")) {
            ClicarLinha(d, linha);
            QTest::keyClick(d.gridItens, Qt::Key_Return);
        } else if (modo == QLatin1String("duplo")) {
            QTest::mouseDClick(d.gridItens->viewport(), Qt::LeftButton, {}, CentroLinha(d, linha));
        } else if (modo == QLatin1String("botao")) {
            ClicarLinha(d, linha);
            QTest::mouseClick(d.btnSelecionar, Qt::LeftButton);
        } else {
            ClicarLinha(d, linha);
            // Ctrl+Enter goes to the edit on purpose: it has to take the row clicked in the grid,
            // wherever the key is pressed.
            QTest::keyClick(d.edPesquisa, Qt::Key_Return, Qt::ControlModifier);
        }
        QVERIFY(!d.isVisible());
    });
    QVERIFY(Abrir(busca));
    QCOMPARE(CodigoSelecionado, codigo);
    if (busca == QLatin1String("produtos") || busca == QLatin1String("composicoes"))
        QCOMPARE(ItemSelecionado, item);
    else
        QCOMPARE(ItemSelecionado, QStringLiteral("antes")); // only the product lookup writes it
    // One record means that the lookup itself was the only dialog shown, with no warning or error
    // box besides it.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
}

// User text only ever travels as a parameter: quotes, percent signs and
// underscores are searched for literally.
void TestDialogoBusca::pesquisaComAspasEPercentual_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("listados");
    QTest::newRow("clientes, aspa") << "clientes" << "'" << QStringList{"5"};
    QTest::newRow("clientes, percentual") << "clientes" << "%" << QStringList{"6"};
    QTest::newRow("clientes, sublinhado") << "clientes" << "_" << QStringList{"7"};
    // Pasted into the SQL text this would make the condition true for all clients. As a parameter
    // it is just a string that no name contains, so the list is empty.
    QTest::newRow("clientes, injecao") << "clientes" << "' OR 1=1 --" << QStringList{};
    QTest::newRow("produtos, percentual no nome e no codigo") << "produtos" << "X%" << QStringList{"X%1"};
    // Read as a wildcard, the sign would list all five items for sale. Taken literally it matches
    // "GEL 100% FIXO" alone.
    QTest::newRow("produtos, percentual") << "produtos" << "%" << QStringList{"X%1"};
    QTest::newRow("produtos, aspas") << "produtos" << "\"'" << QStringList{};
    QTest::newRow("composicoes, percentual") << "composicoes" << "%" << QStringList{};
    QTest::newRow("profissionais, aspa") << "profissionais" << "A' OR 'A'='A" << QStringList{};
    QTest::newRow("fornecedores, aspa e percentual") << "fornecedores" << "% OFF'" << QStringList{"14"};
    // A text of 150 letters has to give an empty list and not a database error; the check on the
    // number of dialogs would reveal an error box.
    QTest::newRow("fornecedores, texto longo") << "fornecedores" << QString(150, QLatin1Char('A')) << QStringList{};
}

void TestDialogoBusca::pesquisaComAspasEPercentual()
{
    QFETCH(QString, busca);
    QFETCH(QString, texto);
    QFETCH(QStringList, listados);
    Cadastros();
    Roteiro([=](DialogoBusca& d) {
        if (busca == QLatin1String("composicoes"))
            QTest::mouseClick(static_cast<TFormLcPro&>(d).rbComposicoes, Qt::LeftButton);
        // setText puts the whole text in at once and must start the timer just as typing does. The
        // texts in the table are already in capitals.
        d.edPesquisa->setText(texto);
        QVERIFY(d.tmrPesquisa->isActive());
        // The wait is for the timer and not for the rows, since several cases expect an empty
        // list. It counts on the search having run by the time the timer is seen stopped.
        QTRY_VERIFY(!d.tmrPesquisa->isActive());
        QCOMPARE(Codigos(d), listados);
        QTest::keyClick(d.gridItens, Qt::Key_Escape);
    });
    QVERIFY(!Abrir(busca));
    // Only the lookup itself was shown: no error box.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
}

// Esc, "Cancelar", the header's close button and the window's close box.
void TestDialogoBusca::saiSemEscolha_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("codigo");
    // Four ways out for four lookups, less the one the supplier window does not have, gives 15
    // rows. Leaving without a choice sets the code to an empty text, except in the professional
    // lookup, where it becomes "0".
    for (const char* modo : {"esc", "cancelar", "fechar", "janela"}) {
        QTest::addRow("produtos, %s", modo) << "produtos" << modo << "";
        QTest::addRow("clientes, %s", modo) << "clientes" << modo << "";
        QTest::addRow("profissionais, %s", modo) << "profissionais" << modo << "0";
        if (qstrcmp(modo, "fechar") != 0) // an ordinary window: its own close box
            QTest::addRow("fornecedores, %s", modo) << "fornecedores" << modo << "";
    }
}

void TestDialogoBusca::saiSemEscolha()
{
    QFETCH(QString, busca);
    QFETCH(QString, modo);
    QFETCH(QString, codigo);
    Cadastros();
    Roteiro([=](DialogoBusca& d) {
        // A row is listed and clicked before leaving, so the test shows that a highlighted row is
        // not taken as a choice.
        QTRY_VERIFY(d.Modelo()->Linhas() > 0);
        ClicarLinha(d, 0);
        if (modo == QLatin1String("esc"))
            QTest::keyClick(d.gridItens, Qt::Key_Escape);
        else if (modo == QLatin1String("cancelar"))
            QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
        else if (modo == QLatin1String("fechar"))
            QTest::mouseClick(d.btnFechar, Qt::LeftButton);
        else
            d.close();
        QVERIFY(!d.isVisible());
    });
    // A stale code from an earlier choice; the lookup must replace it even though nothing is
    // chosen.
    CodigoSelecionado = QStringLiteral("99");
    QVERIFY(!Abrir(busca));
    QCOMPARE(CodigoSelecionado, codigo);
    // Nothing in this test gives ItemSelecionado a value before this point, so for the lookups
    // that leave it alone the check depends on it being empty when the test starts.
    QCOMPARE(ItemSelecionado, QString());

    // The rule belongs to the dialog, not only to the helper.
    CodigoSelecionado = QStringLiteral("99");
    ItemSelecionado = QStringLiteral("98");
    std::unique_ptr<DialogoBusca> d;
    if (busca == QLatin1String("produtos"))
        d = std::make_unique<TFormLcPro>();
    else if (busca == QLatin1String("clientes"))
        d = std::make_unique<TFormBusca>();
    else if (busca == QLatin1String("profissionais"))
        d = std::make_unique<TFormBuscaVend>();
    else
        d = std::make_unique<TFormBuscaFor>();
    Mostrar(*d);
    QTest::keyClick(d->edPesquisa, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(CodigoSelecionado, codigo);
    // The product lookup clears ItemSelecionado along with the code. The other three leave it as
    // it was, so the "98" set above survives.
    QCOMPARE(ItemSelecionado, busca == QLatin1String("produtos") ? QString() : QStringLiteral("98"));
}

void TestDialogoBusca::selecionarSemLinhas_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("produtos") << "produtos" << "Selecione um item antes de continuar.";
    QTest::newRow("clientes") << "clientes" << "Selecione um cliente para continuar.";
    QTest::newRow("profissionais") << "profissionais" << "Selecione um profissional.";
    // The supplier lookup ignores the key without a warning, and the empty text stands for that.
    QTest::newRow("fornecedores") << "fornecedores" << "";
}

void TestDialogoBusca::selecionarSemLinhas()
{
    QFETCH(QString, busca);
    QFETCH(QString, aviso);
    Cadastros();
    Roteiro([=](DialogoBusca& d) {
        QTest::keyClicks(d.edPesquisa, QStringLiteral("NINGUEM"));
        QTRY_VERIFY(!d.tmrPesquisa->isActive());
        QCOMPARE(d.Modelo()->Linhas(), 0);
        QVERIFY(!d.btnSelecionar->isEnabled());
        // The button is disabled with an empty list, but the keys still reach the selection. It
        // has to refuse and keep the window open.
        QTest::keyClick(d.gridItens, Qt::Key_Return);
        QVERIFY(d.isVisible());
        // The lookup's own description tells whether it reacts to Ctrl+Enter, so the key is tried
        // only where it means something.
        if (d.Descricao().teclaCtrlEnter) {
            QTest::keyClick(d.edPesquisa, Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(d.isVisible());
        }
        QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
    });
    QVERIFY(!Abrir(busca));
    // Textos() has one entry per dialog, and a lookup's entry is empty. Products should give an
    // empty text and the warning twice, for Enter and Ctrl+Enter; clients an empty text and the
    // warning once; suppliers just the empty text.
    QStringList esperados{QString()}; // the lookup itself
    if (!aviso.isEmpty()) {
        esperados << aviso;
        if (busca != QLatin1String("clientes")) // no Ctrl+Enter there
            esperados << aviso;
    }
    QCOMPARE(FAmbiente->Dialogos->Textos(), esperados);
    // Starts at 1 because entry 0 is the lookup, not a message box.
    for (int i = 1; i < FAmbiente->Dialogos->Registros().size(); ++i)
        QCOMPARE(FAmbiente->Dialogos->Registros().at(i).titulo, QStringLiteral("Informação"));
}

// ---------------------------------------------------------------------------
// The search waits for the typing to stop.

void TestDialogoBusca::digitarEsperaOIntervalo()
{
    Cadastros();
    // Built and shown by the test itself, so no helper blocks and the steps can follow one another
    // without Roteiro.
    TFormBusca d;
    Mostrar(d);
    QCOMPARE(d.tmrPesquisa->interval(), 300);
    QCOMPARE(Codigos(d).size(), 7);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("7 cliente(s) encontrado(s)."));
    QCOMPARE(QApplication::focusWidget(), d.edPesquisa);
    QTest::keyClicks(d.edPesquisa, QStringLiteral("mar"));
    // Nothing ran yet: the rows are the old ones while the timer counts.
    QVERIFY(d.tmrPesquisa->isActive());
    // These checks must come within the 300 ms after the last key. Anything that keeps the event
    // loop busy before them could let the search run and make them fail.
    QCOMPARE(Codigos(d).size(), 7);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("Pesquisando..."));
    QTRY_COMPARE(Codigos(d), (QStringList{"12", "1"}));
    QCOMPARE(d.lblResumo->text(), QStringLiteral("2 cliente(s) encontrado(s)."));
    // Clearing the text lists everything again.
    d.edPesquisa->clear();
    QTRY_COMPARE(Codigos(d).size(), 7);

    TFormLcPro p;
    // The interval belongs to each lookup: 350 ms here against 300 ms for clients. It is set at
    // creation, so the dialog need not be shown.
    QCOMPARE(p.tmrPesquisa->interval(), 350);
}

void TestDialogoBusca::enterNaPesquisaAdiantaABusca()
{
    Cadastros();
    {
        TFormBusca d;
        Mostrar(d);
        QTest::keyClicks(d.edPesquisa, QStringLiteral("maria"));
        // Enter runs the pending search within the key press and stops the timer. That is why the
        // list is compared with QCOMPARE, without waiting.
        QTest::keyClick(d.edPesquisa, Qt::Key_Return);
        QVERIFY(!d.tmrPesquisa->isActive());
        QCOMPARE(Codigos(d), (QStringList{"12", "1"}));
        QCOMPARE(QApplication::focusWidget(), d.gridItens);
        // The search leaves row 0, client 12, as the current one; Down goes to row 1, so the code
        // handed back is "1".
        QTest::keyClick(d.gridItens, Qt::Key_Down);
        QTest::keyClick(d.gridItens, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(CodigoSelecionado, QStringLiteral("1"));
    }
    {
        // With nothing found the professional lookup keeps the focus in the edit.
        TFormBuscaVend d;
        Mostrar(d);
        QTest::keyClicks(d.edPesquisa, QStringLiteral("zzz"));
        QTest::keyClick(d.edPesquisa, Qt::Key_Return);
        QCOMPARE(d.Modelo()->Linhas(), 0);
        QCOMPARE(QApplication::focusWidget(), d.edPesquisa);
        QCOMPARE(d.lblResumo->text(), QStringLiteral("Nenhum profissional encontrado."));
    }
    {
        // The product lookup searches at once and F5 does the same.
        TFormLcPro d;
        Mostrar(d);
        QTest::keyClicks(d.edPesquisa, QStringLiteral("sham"));
        // F5 searches at once but leaves the focus in the edit so the user can go on typing, while
        // Enter below searches and then moves to the grid.
        QTest::keyClick(d.edPesquisa, Qt::Key_F5);
        QVERIFY(!d.tmrPesquisa->isActive());
        QCOMPARE(Codigos(d), QStringList{"001"});
        QCOMPARE(QApplication::focusWidget(), d.edPesquisa);
        d.edPesquisa->clear();
        QTest::keyClick(d.edPesquisa, Qt::Key_Return);
        QCOMPARE(Codigos(d).size(), 5);
        QCOMPARE(QApplication::focusWidget(), d.gridItens);
    }
}

void TestDialogoBusca::produtosListaVendasComEstoqueEValor()
{
    Cadastros();
    // The dialog is not shown yet, so the list checked next can only come from the constructor.
    TFormLcPro d;
    // Creation clears both results and lists the items for sale at once.
    QCOMPARE(Codigos(d), (QStringList{"002", "7", "X%1", "001", "1007"}));
    Mostrar(d);
    QVERIFY(d.rbProdutos->isChecked());
    QCOMPARE(d.rgTipo->title(), QStringLiteral("Pesquisar em"));
    // Columns are looked up by field name, so this test does not depend on their position.
    const int estoque = d.Modelo()->ColunaDoCampo(QStringLiteral("ESTOQUE"));
    const int valor = d.Modelo()->ColunaDoCampo(QStringLiteral("VALOR"));
    QVERIFY(!d.gridItens->isColumnHidden(estoque));
    const int linha = Codigos(d).indexOf(QStringLiteral("001"));
    // Stock is shown with a decimal comma and no padding, 10.5 as "10,5", while a value gets two
    // decimals, 25.9 as "25,90".
    QCOMPARE(d.Modelo()->index(linha, estoque).data().toString(), QStringLiteral("10,5"));
    QCOMPARE(d.Modelo()->index(linha, valor).data().toString(), QStringLiteral("25,90"));
    QCOMPARE(d.Modelo()->index(0, estoque).data().toString(), QStringLiteral("0")); // null stock
    // Row 0 is product 002, stored with a null value. ModeloGrade by itself shows a null as empty
    // text, as modeloCarregaEFinaliza checks, so the zeros are particular to this lookup.
    QCOMPARE(d.Modelo()->index(0, valor).data().toString(), QStringLiteral("0,00"));
    QCOMPARE(d.Modelo()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("PRODUTO / COMPOSIÇÃO"));
    QCOMPARE(d.lblResumo->text(), QStringLiteral("5 produtos exibidos. A consulta mostra até 200 resultados."));
    // The first row is current as soon as the list is loaded, so the caption is filled before any
    // click.
    QCOMPARE(d.lblSelecionado->text(), QStringLiteral("002  -  CONDICIONADOR"));
    ClicarLinha(d, linha);
    QCOMPARE(d.lblSelecionado->text(), QStringLiteral("001  -  Shampoo Neutro"));
    // Internal products never show, whatever is typed.
    QTest::keyClicks(d.edPesquisa, QStringLiteral("interno"));
    QTRY_VERIFY(!d.tmrPesquisa->isActive());
    QCOMPARE(Codigos(d), QStringList{});
    QCOMPARE(d.lblResumo->text(), QStringLiteral("Nenhum item encontrado para a pesquisa informada."));
    QCOMPARE(d.lblSelecionado->text(), QStringLiteral("Nenhum item selecionado."));
    QVERIFY(!d.btnSelecionar->isEnabled());
}

void TestDialogoBusca::trocaDeTipoPesquisaNaHora()
{
    Cadastros();
    TFormLcPro d;
    Mostrar(d);
    QTest::mouseClick(d.rbComposicoes, Qt::LeftButton);
    // No waiting: the list changed with the click.
    QCOMPARE(Codigos(d), (QStringList{"3", "7", "12"}));
    QCOMPARE(d.TipoPesquisa(), 1);
    // The stock column is hidden, not removed, so the other columns keep their index. That is why
    // the value is read from column 3 below.
    QVERIFY(d.gridItens->isColumnHidden(d.Modelo()->ColunaDoCampo(QStringLiteral("ESTOQUE"))));
    QCOMPARE(d.lblResumo->text(), QStringLiteral("3 composições exibidos. A consulta mostra até 200 resultados."));
    QCOMPARE(d.Modelo()->index(0, 3).data().toString(), QStringLiteral("150,00"));
    // After the click on the radio button the focus is back in the edit, so the user can type
    // straight away.
    QCOMPARE(QApplication::focusWidget(), d.edPesquisa);
    QTest::mouseClick(d.rbProdutos, Qt::LeftButton);
    QCOMPARE(Codigos(d).size(), 5);
    QVERIFY(!d.gridItens->isColumnHidden(d.Modelo()->ColunaDoCampo(QStringLiteral("ESTOQUE"))));
}

void TestDialogoBusca::composicaoSemCodigoNaoEAceita()
{
    Cadastros();
    // The name begins with AAA so that it sorts ahead of ALISAMENTO and becomes the current row
    // when the list opens.
    InserirComposicao(QVariant(), QStringLiteral("AAA SEM CODIGO"), QStringLiteral("1"));
    Roteiro([](DialogoBusca& d) {
        QTest::mouseClick(static_cast<TFormLcPro&>(d).rbComposicoes, Qt::LeftButton);
        // Switching to compositions searches within the click, so no wait is needed. The null code
        // reads as an empty text.
        QCOMPARE(Codigos(d).first(), QString());
        // Enter on a row without a code does nothing visible: the window stays, both results
        // remain empty and no message appears, which the final count of one dialog confirms.
        QTest::keyClick(d.gridItens, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(CodigoSelecionado, QString());
        QCOMPARE(ItemSelecionado, QString());
        QTest::keyClick(d.gridItens, Qt::Key_Down);
        QTest::keyClick(d.gridItens, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
    QVERIFY(BuscarProdutoOuComposicao());
    QCOMPARE(CodigoSelecionado, QStringLiteral("3"));
    QCOMPARE(ItemSelecionado, QStringLiteral("*3"));
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
}

void TestDialogoBusca::resumoDeClientes_data()
{
    // The list stops at 100 rows. The summary changes as soon as 100 are shown, even when exactly
    // 100 exist, so 99, 100 and 130 cover both sides of the limit.
    QTest::addColumn<int>("quantos");
    QTest::addColumn<int>("listados");
    QTest::addColumn<QString>("resumo");
    QTest::newRow("99") << 99 << 99 << "99 cliente(s) encontrado(s).";
    QTest::newRow("100") << 100 << 100 << "100 registros exibidos. Refine a pesquisa para localizar mais rapidamente.";
    QTest::newRow("130") << 130 << 100 << "100 registros exibidos. Refine a pesquisa para localizar mais rapidamente.";
    QTest::newRow("1") << 1 << 1 << "1 cliente(s) encontrado(s).";
    QTest::newRow("0") << 0 << 0 << "Nenhum cliente encontrado.";
}

void TestDialogoBusca::resumoDeClientes()
{
    QFETCH(int, quantos);
    QFETCH(int, listados);
    QFETCH(QString, resumo);
    Cadastros();
    // The whole batch is committed as one transaction. The number in the name is padded to three
    // digits, "CLIENTE LOTE 007", so that name order equals insertion order and row 0 is 000.
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        for (int i = 0; i < quantos; ++i)
            InserirCliente(1000 + i, QStringLiteral("CLIENTE LOTE %1").arg(i, 3, 10, QLatin1Char('0')));
    });
    TFormBusca d;
    Mostrar(d);
    QTest::keyClicks(d.edPesquisa, QStringLiteral("lote"));
    // Before the typing, the larger batches already fill the list with 100 rows and show the same
    // summary. Typing replaces it with "Pesquisando...", so this wait cannot succeed on the old
    // text.
    QTRY_COMPARE(d.lblResumo->text(), resumo);
    QCOMPARE(d.Modelo()->Linhas(), listados);
    if (listados > 0)
        QCOMPARE(d.Modelo()->Texto(0, QStringLiteral("NOME")), QStringLiteral("CLIENTE LOTE 000"));
}

void TestDialogoBusca::limiteDeItens()
{
    // Cadastros is not called, so the lists hold nothing but these rows: 205 products against a
    // limit of 200, and 310 professionals against 300.
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        for (int i = 0; i < 205; ++i)
            InserirProduto(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("Vendas"));
        for (int i = 0; i < 310; ++i)
            InserirProfissional(i + 1, QStringLiteral("PROF %1").arg(i, 3, 10, QLatin1Char('0')));
    });
    TFormLcPro p;
    QCOMPARE(p.Modelo()->Linhas(), 200);
    // The last row shows that the limit is applied after sorting: rows 0 to 199 are P000 to P199.
    QCOMPARE(p.Modelo()->Texto(199, QStringLiteral("CODIGO")), QStringLiteral("P199"));
    QCOMPARE(p.lblResumo->text(), QStringLiteral("200 produtos exibidos. A consulta mostra até 200 resultados."));
    TFormBuscaVend v;
    // Unlike the product lookup above, this one reads nothing until it is shown.
    Mostrar(v);
    QCOMPARE(v.Modelo()->Linhas(), 300);
}

void TestDialogoBusca::profissionalResumoSegueALinha()
{
    Cadastros();
    TFormBuscaVend d;
    Mostrar(d);
    QCOMPARE(d.tmrPesquisa->interval(), 350);
    // Name order: ANA 12A, JOAO, PEDRO, SALA 12 ESTETICA. The summary has to name the current row
    // after a key as well as after a click.
    QCOMPARE(Codigos(d), (QStringList{"4", "1", "12", "3"}));
    QCOMPARE(d.LinhaAtual(), 0);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("4 profissional(is) encontrado(s). Selecionado: ANA 12A"));
    QTest::keyClick(d.gridItens, Qt::Key_Down);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("4 profissional(is) encontrado(s). Selecionado: JOAO"));
    ClicarLinha(d, 2);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("4 profissional(is) encontrado(s). Selecionado: PEDRO"));
    QTest::keyClick(d.gridItens, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(CodigoSelecionado, QStringLiteral("12"));
}

void TestDialogoBusca::profissionalPesquisaAoMostrar()
{
    Cadastros();
    TFormBuscaVend d;
    QCOMPARE(d.Modelo()->Linhas(), 0); // nothing read before it is shown
    Mostrar(d);
    QCOMPARE(d.Modelo()->Linhas(), 4);
    // Closing the window in any way without a choice leaves "0".
    CodigoSelecionado = QStringLiteral("7");
    // The "7" is put in while the window is already open, so the "0" must be written on closing
    // and not just when the lookup starts.
    d.close();
    QCOMPARE(CodigoSelecionado, QStringLiteral("0"));
}

void TestDialogoBusca::fornecedorCtrlFEEnterSeleciona()
{
    Cadastros();
    TFormBuscaFor d;
    QCOMPARE(d.Modelo()->Linhas(), 5); // searched at creation
    Mostrar(d);
    // As the default button it takes Enter pressed in the edit, so a single Enter chooses the
    // current row at the end of this test.
    QVERIFY(d.btnSelecionar->isDefault());
    // This lookup has an ordinary window frame and no close button of its own, so btnFechar is
    // null and must not be used.
    QVERIFY(!d.btnFechar);
    QCOMPARE(d.lblResumo->text(), QStringLiteral("Duplo clique ou Enter seleciona o fornecedor destacado."));
    QTest::keyClicks(d.edPesquisa, QStringLiteral("beta"));
    ClicarLinha(d, 0);
    QCOMPARE(QApplication::focusWidget(), d.gridItens);
    // Ctrl+F has to work from the grid: it brings the focus back to the edit and selects the text,
    // so the next key replaces it.
    QTest::keyClick(d.gridItens, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), d.edPesquisa);
    QCOMPARE(d.edPesquisa->selectedText(), QStringLiteral("BETA"));
    // F5 is not a key of this lookup: it runs no search.
    d.tmrPesquisa->stop();
    QTest::keyClick(d.edPesquisa, Qt::Key_F5);
    // The pending search for "BETA" was stopped above, so a list shorter than five could come only
    // from F5.
    QCOMPARE(Codigos(d).size(), 5);
    // The trailing space makes the text differ from the "BETA" already there. Setting an equal
    // text emits no change signal, so the timer would not start again.
    d.edPesquisa->setText(QStringLiteral("BETA "));
    QTRY_COMPARE(Codigos(d), QStringList{"2"});
    QTest::keyClick(d.edPesquisa, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(CodigoSelecionado, QStringLiteral("2"));
}

void TestDialogoBusca::falhaNaPesquisa()
{
    Cadastros();
    TFormLcPro d;
    Mostrar(d);
    QCOMPARE(Codigos(d).size(), 5);
    const QString resumo = d.lblResumo->text();
    // Closing the connection under the open dialog makes the next query fail, while the five rows
    // already read are still in the grid.
    Conexao().close();
    QTest::keyClick(d.edPesquisa, Qt::Key_F5);
    // The dialog was shown directly and not through the recorder, so the single record is the
    // error box.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Erro"));
    QCOMPARE(d.Modelo()->Linhas(), 0);          // the previous rows are gone
    QCOMPARE(d.lblResumo->text(), resumo);      // the summary is not refreshed
    // After a failed search the window must be usable again. A disabled button, a grid that no
    // longer repaints or a leftover wait cursor would keep the user from trying again.
    QVERIFY(d.btnAtualizar->isEnabled());
    QVERIFY(d.gridItens->updatesEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(d.isVisible());
    // Selecting now is refused as with an empty list.
    QTest::keyClick(d.gridItens, Qt::Key_Return);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Selecione um item antes de continuar."));
    QVERIFY(d.isVisible());
}

void TestDialogoBusca::semConexao_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("codigo");
    const QString comAcentos = QStringLiteral("A conexão principal do sistema não está disponível.");
    QTest::newRow("produtos") << "produtos" << comAcentos << "";
    QTest::newRow("clientes") << "clientes" << comAcentos << "";
    // The professional lookup words this message without accents, so its text is kept apart from
    // the shared one.
    QTest::newRow("profissionais") << "profissionais" << "A conexao principal do sistema nao esta disponivel." << "0";
    QTest::newRow("fornecedores") << "fornecedores" << comAcentos << "";
}

void TestDialogoBusca::semConexao()
{
    QFETCH(QString, busca);
    QFETCH(QString, mensagem);
    QFETCH(QString, codigo);
    // Drops the database before any lookup opens. No steps are queued because the helper has to
    // refuse with the message and not show a dialog, which the single entry in Textos() confirms.
    FAmbiente->Banco.reset();
    QVERIFY(!Abrir(busca));
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Erro"));
    QCOMPARE(CodigoSelecionado, codigo);
    QCOMPARE(BuscarComposicaoKit(), QString());
}

// A list never keeps its SELECT open behind the grid.
void TestDialogoBusca::nenhumaConsultaFicaAberta()
{
    Cadastros();
    TFormBusca d;
    Mostrar(d);
    QTest::keyClicks(d.edPesquisa, QStringLiteral("a"));
    QTRY_VERIFY(!d.tmrPesquisa->isActive());
    QVERIFY(d.Modelo()->Linhas() > 0);
    // The statements with an open cursor (active or stalled) on this
    // attachment: only the one asking.
    const QVariant abertas = ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND MON$STATE <> 0"));
    // The counting statement sees itself as active, which gives 1. A SELECT left open behind the
    // grid would make it 2.
    QCOMPARE(abertas.toInt(), 1);
    // Nor a transaction: the program can start one at once.
    QVERIFY(Conexao().transaction());
    // The transaction was started just to show that none was open; nothing was written in it.
    Conexao().rollback();
}

// Each lookup keeps its designed size within the work area and is centred.
void TestDialogoBusca::tamanhoECentro_data()
{
    // Names the class and not the lookup, because TFormLcKit is included here and Abrir() has no
    // case for it.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("produtos") << "TFormLcPro" << QSize(850, 595) << "Pesquisa de produtos e composições";
    QTest::newRow("clientes") << "TFormBusca" << QSize(760, 522) << "Pesquisa de clientes";
    QTest::newRow("profissionais") << "TFormBuscaVend" << QSize(760, 500) << "Selecionar profissional";
    QTest::newRow("fornecedores") << "TFormBuscaFor" << QSize(960, 600) << "Localizar fornecedor";
    QTest::newRow("composicoes") << "TFormLcKit" << QSize(642, 480) << "Pesquisa Composição";
}

void TestDialogoBusca::tamanhoECentro()
{
    QFETCH(QString, classe);
    QFETCH(QSize, tamanho);
    QFETCH(QString, titulo);
    std::unique_ptr<DialogoBusca> d;
    if (classe == QLatin1String("TFormLcPro"))
        d = std::make_unique<TFormLcPro>();
    else if (classe == QLatin1String("TFormBusca"))
        d = std::make_unique<TFormBusca>();
    else if (classe == QLatin1String("TFormBuscaVend"))
        d = std::make_unique<TFormBuscaVend>();
    else if (classe == QLatin1String("TFormBuscaFor"))
        d = std::make_unique<TFormBuscaFor>();
    else
        d = std::make_unique<TFormLcKit>();
    QCOMPARE(d->objectName(), classe);
    QCOMPARE(d->windowTitle(), titulo);
    QCOMPARE(d->lblTitulo->text(), titulo);
    Mostrar(*d);
    const QRect area = d->screen()->availableGeometry();
    // The thickness of the window frame, which is not reliable until the window has been shown.
    // Frameless windows give zero.
    const QSize moldura = d->frameGeometry().size() - d->size();
    // The size is cut separately in each direction. In a work area of 800 by 600 without a frame,
    // the 850 by 595 product lookup would become 800 by 595.
    QCOMPARE(d->size(), tamanho.boundedTo(area.size() - moldura));
    // One pixel of tolerance, because the centre of a rectangle with an even size falls between
    // two pixels and is rounded.
    QVERIFY(qAbs(d->frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(d->frameGeometry().center().y() - area.center().y()) <= 1);
    QCOMPARE(bool(d->windowFlags() & Qt::FramelessWindowHint), classe != QLatin1String("TFormBuscaFor"));
}

// ---------------------------------------------------------------------------
// The older composition lookup.

void TestDialogoBusca::kitDevolveAComposicaoDoRotulo()
{
    Cadastros();
    Roteiro([](DialogoBusca& d) {
        auto& k = static_cast<TFormLcKit&>(d);
        QCOMPARE(k.windowTitle(), QStringLiteral("Pesquisa Composição"));
        // Codes are sorted as text here, so "12" comes before "3".
        QCOMPARE(Codigos(k), (QStringList{"12", "3", "7"})); // code order
        QCOMPARE(k.Label7->text(), QStringLiteral("12 - MANICURE COMPLETA"));
        QCOMPARE(k.Modelo()->index(0, 2).data().toString(), QStringLiteral("35,00"));
        QCOMPARE(k.Modelo()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
        ClicarLinha(k, 2);
        QCOMPARE(k.Label7->text(), QStringLiteral("7 - CORTE E ESCOVA"));
        // From row 2 up to row 1: the caption follows the arrow keys as it follows the click, and
        // it decides what is handed back.
        QTest::keyClick(k.gridItens, Qt::Key_Up);
        QCOMPARE(k.Label7->text(), QStringLiteral("3 - ALISAMENTO"));
        QTest::mouseClick(k.btnFechar, Qt::LeftButton);
        QVERIFY(!k.isVisible());
    });
    // A marker that must survive, since this lookup returns its code as a value and leaves
    // CodigoSelecionado alone.
    CodigoSelecionado = QStringLiteral("x");
    QCOMPARE(BuscarComposicaoKit(), QStringLiteral("3"));
    QCOMPARE(CodigoSelecionado, QStringLiteral("x")); // handed back only in the caption

    // Closed untouched: the first composition in code order.
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        // Closes without a click or key in the grid, so the caption still holds the first row, and
        // 12 is returned although the user chose nothing.
        d.close();
        return d.result();
    });
    QCOMPARE(BuscarComposicaoKit(), QStringLiteral("12"));
}

void TestDialogoBusca::kitLocalizaPeloNome()
{
    Cadastros();
    InserirComposicao(QStringLiteral("9"), QStringLiteral("Alongamento"), QStringLiteral("1"));
    TFormLcKit k;
    Mostrar(k);
    QTest::keyClicks(k.edPesquisa, QStringLiteral("al"));
    QCOMPARE(k.edPesquisa->text(), QStringLiteral("AL"));
    // Typing moves the current row to a name that begins with the text, within the key press and
    // without the timer. Code order is 12, 3, 7, 9, so ALISAMENTO, code 3, is row 1.
    QCOMPARE(k.LinhaAtual(), 1); // ALISAMENTO; "Alongamento" differs in case
    QVERIFY(!k.tmrPesquisa->isActive());
    // The caption follows only the grid's keys and clicks.
    QCOMPARE(k.Label7->text(), QStringLiteral("12 - MANICURE COMPLETA"));
    QTest::keyClicks(k.edPesquisa, QStringLiteral("X"));
    QCOMPARE(k.LinhaAtual(), 1); // nothing starts with "ALX": the row stays
    // An emptied edit does not send the grid back to the first row.
    k.edPesquisa->clear();
    QCOMPARE(k.LinhaAtual(), 1);
    QTest::keyClicks(k.edPesquisa, QStringLiteral("CORTE"));
    QCOMPARE(k.LinhaAtual(), 2);
    QCOMPARE(k.Modelo()->Linhas(), 4); // nothing is filtered
    // Right does not change the row, but a key press in the grid is enough to bring the caption up
    // to date with the row found by typing.
    QTest::keyClick(k.gridItens, Qt::Key_Right);
    QCOMPARE(k.Label7->text(), QStringLiteral("7 - CORTE E ESCOVA"));
    QCOMPARE(TFormLcKit::CodigoDoRotulo(k.Label7->text()), QStringLiteral("7"));
}

void TestDialogoBusca::kitSemComposicoes()
{
    TFormLcKit k;
    // No compositions exist, so the caption is the separator with an empty code and an empty name
    // around it. Reading the code back from it gives an empty text, which the helper returns.
    QCOMPARE(k.Label7->text(), QStringLiteral(" - "));
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Mostrar(d);
        QTest::mouseClick(static_cast<TFormLcKit&>(d).btnFechar, Qt::LeftButton);
        return d.result();
    });
    QCOMPARE(BuscarComposicaoKit(), QString());
}

void TestDialogoBusca::kitEscEEnter()
{
    Cadastros();
    TFormLcKit k;
    Mostrar(k);
    // This lookup has neither button, so both pointers are null and steps written for the other
    // lookups cannot be reused here.
    QVERIFY(!k.btnCancelar);
    QVERIFY(!k.btnSelecionar);
    // No cancel: Esc leaves the window open.
    QTest::keyClick(k.edPesquisa, Qt::Key_Escape);
    QVERIFY(k.isVisible());
    // Enter moves to the next control.
    QCOMPARE(QApplication::focusWidget(), k.edPesquisa);
    QTest::keyClick(k.edPesquisa, Qt::Key_Return);
    QVERIFY(k.isVisible());
    QVERIFY(QApplication::focusWidget() != k.edPesquisa);
    // Enter in the grid does not choose either; leaving is done by closing the window.
    QTest::keyClick(k.gridItens, Qt::Key_Return);
    QVERIFY(k.isVisible());
}

void TestDialogoBusca::codigoDoRotulo_data()
{
    // The code is what stands before the first " - ", without surrounding blanks. "7 - CORTE -
    // ESCOVA" therefore gives "7", a caption of blanks before the separator gives an empty text,
    // and so does one without a separator.
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("codigo e nome") << "12 - MANICURE" << "12";
    QTest::newRow("nome com separador") << "7 - CORTE - ESCOVA" << "7";
    QTest::newRow("vazio") << " - " << "";
    QTest::newRow("sem separador") << "12 MANICURE" << "";
    QTest::newRow("separador no inicio") << " - 12" << "";
    QTest::newRow("brancos") << "   - X" << "";
    QTest::newRow("nada") << "" << "";
}

void TestDialogoBusca::codigoDoRotulo()
{
    QFETCH(QString, rotulo);
    QFETCH(QString, codigo);
    QCOMPARE(TFormLcKit::CodigoDoRotulo(rotulo), codigo);
}

// ---------------------------------------------------------------------------
// The list model on its own.

void TestDialogoBusca::modeloCarregaEFinaliza()
{
    Cadastros();
    ModeloGrade m;
    // Only NOME and VALOR become columns. ID and CODIGO are selected as well and stay readable by
    // field name through Texto and Valor, without being shown.
    m.DefinirColunas({{QStringLiteral("NOME"), QStringLiteral("Nome"), 100},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor"), 80, Qt::AlignRight, QStringLiteral("#,##0.00")}});
    const int n = m.Carregar(Conexao(), QStringLiteral("SELECT ID, CODIGO, NOME, VALOR FROM PRODUTOS WHERE CODIGO STARTING WITH :INICIO ORDER BY CODIGO"),
                             {{QStringLiteral("INICIO"), QStringLiteral("00")}});
    // The codes starting with 00 are 001, 002 and 0099, in that text order, and the returned
    // number is the row count.
    QCOMPARE(n, 3);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 2);
    // The field name is given in lower case on purpose: the lookup by name ignores case.
    QCOMPARE(m.Texto(0, QStringLiteral("codigo")), QStringLiteral("001"));
    // Row 2 is product 0099, the fifth one inserted, hence ID 5.
    QCOMPARE(m.Valor(2, QStringLiteral("ID")).toInt(), 5);
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("25,90"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QString()); // null
    QCOMPARE(m.ColunaDoCampo(QStringLiteral("VALOR")), 1);
    // Rows run from 0 to 2. A row past the end gives an invalid QVariant and no failure.
    QVERIFY(!m.Valor(3, QStringLiteral("ID")).isValid());
    bool falhou = false;
    try {
        // The column does not exist, so the query fails. The model must report it with ErroBanco
        // and also drop the three rows loaded before, so that old data is not taken for the new
        // result.
        m.Carregar(Conexao(), QStringLiteral("SELECT NADA FROM PRODUTOS"));
    } catch (const ErroBanco&) {
        falhou = true;
    }
    QVERIFY(falhou);
    QCOMPARE(m.rowCount(), 0);
}

// Supplies main() with the application object the widgets need and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDialogoBusca)
#include "test_dialogobusca.moc"
