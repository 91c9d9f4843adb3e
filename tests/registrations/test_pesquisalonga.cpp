// Every list and lookup of the registers, searched as a user searches: a
// text longer than every column finds nothing, a real full name longer than
// the shortest column searched finds its row, and no error box ever appears.
// The search edits keep at most 100 characters.
#include "core/acesso/formmansen.h"
#include "core/banco/pesquisa.h"
#include "registrations/buscas.h"
#include "registrations/formcliente.h"
#include "registrations/formforne.h"
#include "registrations/formfpaga.h"
#include "registrations/formprod.h"
#include "registrations/formtipos.h"
#include "registrations/formvendedor.h"
#include "registrations/frmcomposicoes.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using ApoioCadastro::TextoLongo;

namespace {

// The full names of the day; each is longer than some column its screen
// searches (the product and client codes, the phones, the composition code,
// the client code read as text).
const QString Produto = QStringLiteral("SHAMPOO NEUTRO 500ML");
const QString Cliente = QStringLiteral("MARIA APARECIDA DOS SANTOS");
const QString Fornecedor = QStringLiteral("DISTRIBUIDORA BELEZA TOTAL LTDA");
const QString Grupo = QStringLiteral("TINTURAS E COLORACAO");
const QString Profissional = QStringLiteral("ANA PAULA DE OLIVEIRA SANTOS");
const QString Composicao = QStringLiteral("HIDRATACAO COMPLETA");
const QString Forma = QStringLiteral("CARTAO DE CREDITO");
const QString Usuario = QStringLiteral("MARIA APARECIDA");

void Cadastros()
{
    DiaSalao()
        .Produto(QStringLiteral("SH500"), Produto, 32, 10, QStringLiteral("Vendas"))
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, 5, QStringLiteral("Vendas"))
        .Cliente(10, Cliente)
        .Cliente(11, QStringLiteral("MARIA DA SILVA"))
        .Fornecedor(20, Fornecedor, QStringLiteral("11.222.333/0001-44"))
        .Fornecedor(21, QStringLiteral("BETA LTDA"))
        .Profissional(3, Profissional)
        .Profissional(4, QStringLiteral("BRUNO COSTA"))
        .Composicao(QStringLiteral("12"), Composicao, 120)
        .Composicao(QStringLiteral("11"), QStringLiteral("CORTE E ESCOVA"), 80)
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(3, Forma, QStringLiteral("C"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, ?)"), {Grupo});
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'ESMALTES')"));
    BancoTeste::CriarUsuario(Usuario, QStringLiteral("M1"), QStringLiteral("N"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("ZECA"), QStringLiteral("Z1"), QStringLiteral("S"), 63);
}

// One screen with a search: its edit, its timer and what it lists.
struct TelaPesquisa {
    std::unique_ptr<QWidget> janela;
    QLineEdit* pesquisa = nullptr;
    QTimer* temporizador = nullptr;
    std::function<QStringList()> nomes;
};

QStringList NomesDe(const ModeloGrade& modelo)
{
    QStringList nomes;
    for (int i = 0; i < modelo.Linhas(); ++i)
        nomes << modelo.Texto(i, QStringLiteral("NOME"));
    return nomes;
}

// A screen made here, with its search edit, timer and list.
template <class Janela>
TelaPesquisa Montar(Janela* janela, const ModeloGrade* modelo)
{
    TelaPesquisa t;
    t.janela.reset(janela);
    t.pesquisa = janela->edPesquisa;
    t.temporizador = janela->tmrPesquisa;
    t.nomes = [modelo] { return NomesDe(*modelo); };
    return t;
}

template <class Tela>
TelaPesquisa Lista()
{
    auto* f = new Tela;
    return Montar(f, f->Lista());
}

template <class Dialogo>
TelaPesquisa Busca()
{
    auto* d = new Dialogo;
    return Montar(d, d->Modelo());
}

TelaPesquisa Abrir(const QString& tela)
{
    if (tela == QLatin1String("TFormProd")) return Lista<TFormProd>();
    if (tela == QLatin1String("TFormCliente")) return Lista<TFormCliente>();
    if (tela == QLatin1String("TFormForne")) return Lista<TFormForne>();
    if (tela == QLatin1String("TFormTipos")) return Lista<TFormTipos>();
    if (tela == QLatin1String("TFormVendedor")) return Lista<TFormVendedor>();
    if (tela == QLatin1String("TfrmComposicoes")) return Lista<TfrmComposicoes>();
    if (tela == QLatin1String("TFormFPaga")) return Lista<TFormFPaga>();
    if (tela == QLatin1String("TFormManSen")) return Lista<TFormManSen>();
    if (tela == QLatin1String("TFormLcPro")) return Busca<TFormLcPro>();
    if (tela == QLatin1String("TFormBusca")) return Busca<TFormBusca>();
    if (tela == QLatin1String("TFormBuscaVend")) return Busca<TFormBuscaVend>();
    if (tela == QLatin1String("TFormBuscaFor")) return Busca<TFormBuscaFor>();
    return {};
}

} // namespace

class TestPesquisaLonga : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        Cadastros();
    }
    void cleanup() { FAmbiente.reset(); }

    void pesquisa_data();
    void pesquisa();
    void composicaoAntiga_data();
    void composicaoAntiga();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPesquisaLonga::pesquisa_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nomes");
    const struct {
        const char* tela;
        QString nome;
    } telas[] = {
        {"TFormProd", Produto},          {"TFormCliente", Cliente},      {"TFormForne", Fornecedor},
        {"TFormTipos", Grupo},           {"TFormVendedor", Profissional}, {"TfrmComposicoes", Composicao},
        {"TFormFPaga", Forma},           {"TFormManSen", Usuario},       {"TFormLcPro", Produto},
        {"TFormBusca", Cliente},         {"TFormBuscaVend", Profissional}, {"TFormBuscaFor", Fornecedor},
    };
    for (const auto& t : telas) {
        QTest::addRow("%s nome completo", t.tela) << t.tela << t.nome << QStringList{t.nome};
        QTest::addRow("%s nome completo minusculo", t.tela) << t.tela << t.nome.toLower() << QStringList{t.nome};
        QTest::addRow("%s texto longo", t.tela) << t.tela << TextoLongo(t.nome) << QStringList{};
        QTest::addRow("%s texto longo acentuado", t.tela)
            << t.tela << TextoLongo(QStringLiteral("AÇÃO É ÚNICA")) << QStringList{};
    }
}

void TestPesquisaLonga::pesquisa()
{
    QFETCH(QString, tela);
    QFETCH(QString, texto);
    QFETCH(QStringList, nomes);
    TelaPesquisa t = Abrir(tela);
    QVERIFY(t.janela);
    t.janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
    // The screens open on their whole list.
    QVERIFY(!t.nomes().isEmpty());

    t.pesquisa->setFocus();
    QTest::keyClicks(t.pesquisa, texto);
    // The edit keeps what fits; the search runs once the typing pauses.
    QCOMPARE(t.pesquisa->text().toUpper(), texto.left(FiltroPesquisa::TamanhoMaximo).toUpper());
    QTRY_VERIFY(!t.temporizador->isActive());

    QCOMPARE(t.nomes(), nomes);
    QVERIFY2(FAmbiente->Dialogos->Registros().isEmpty(), qPrintable(FAmbiente->Dialogos->Textos().join(" | ")));
}

void TestPesquisaLonga::composicaoAntiga_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("rotulo");
    // The older composition lookup opens on the first composition in code
    // order and moves, as the text grows, to the first name that starts with
    // it; a text no name starts with leaves it where it was.
    const QString corte = QStringLiteral("11 - CORTE E ESCOVA");
    const QString hidratacao = QStringLiteral("12 - ") + Composicao;
    QTest::newRow("nome completo") << Composicao << hidratacao;
    QTest::newRow("texto longo") << TextoLongo(Composicao) << hidratacao;
    QTest::newRow("texto longo de outro nome") << TextoLongo(QStringLiteral("CORTE E ESCOVA")) << corte;
    QTest::newRow("texto longo sem nome") << TextoLongo(QStringLiteral("XAMPU")) << corte;
}

void TestPesquisaLonga::composicaoAntiga()
{
    QFETCH(QString, texto);
    QFETCH(QString, rotulo);
    TFormLcKit d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.edPesquisa->setFocus();
    QTest::keyClicks(d.edPesquisa, texto);
    QCOMPARE(d.edPesquisa->text(), texto.left(FiltroPesquisa::TamanhoMaximo));
    // A key in the grid refreshes the label with the current composition.
    QTest::keyClick(d.gridItens, Qt::Key_Shift);
    QCOMPARE(d.Label7->text(), rotulo);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

QTEST_MAIN(TestPesquisaLonga)
#include "test_pesquisalonga.moc"
