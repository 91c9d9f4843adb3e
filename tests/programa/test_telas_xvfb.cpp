// Every screen as a user sees it on a real X server (xcb platform, run by
// xvfb-run, no window manager): each screen the ribbon and the menu open,
// the counter and the windows they show first (authorisation, messages,
// lookups). In each window every visible input, button and label must lie
// inside the window with a usable size, not clipped by a parent's rectangle
// or mask nor covered, and its text must be readable against its background;
// no grid may cut a cell's text while it has room to spare. The salon day
// holds long texts as salons have them (13-digit barcodes, names of 40
// characters). A picture of each window goes to <build>/telas-reais/.
//
// The screens are the ones registered by the folders, so a screen added
// later is checked without changing this test.
#include "programa.h"
#include "system/comandos.h"
#include "core/acesso/formacessos.h"
#include "system/formprincipal.h"
#include "core/aplicacao/inicio.h"
#include "core/ui/mensagem.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"
#include "support/ambienteteste.h"
#include "support/diasalao.h"
#include "support/inspecaotela.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QtTest>
#include <functional>

namespace {

const QString NomeGerente = QStringLiteral("GERENTE");
const QString SenhaGerente = QStringLiteral("1234");
const QString NomeCaixa = QStringLiteral("CAIXA");

// Buttons of a screen that open a window of their own as their first step;
// those windows are checked too. The counter's are the lookups and the
// authorisation of its cash button.
const QHash<QString, QStringList>& BotoesQueAbremJanelas()
{
    static const QHash<QString, QStringList> botoes{
        {QStringLiteral("TFormBalcao"),
         {QStringLiteral("btnCaixa"), QStringLiteral("btnPesquisarProduto"), QStringLiteral("btnPesquisarKit"),
          QStringLiteral("btnPesquisarProfissional"), QStringLiteral("btnNovoAtendimento")}},
    };
    return botoes;
}

QString PastaFotos()
{
    const QString base = qEnvironmentVariable("SALAO_BINARIOS", QDir::currentPath());
    const QString pasta = base + QStringLiteral("/telas-reais");
    QDir().mkpath(pasta);
    return pasta;
}

QString NomeArquivo(QString texto)
{
    for (QChar& c : texto)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return texto;
}

} // namespace

class TestTelasXvfb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tela_data();
    void tela();

private:
    // Shows the dialog as the program would, checks it, keeps its picture
    // and answers it: the authorisation is given by the manager, a message
    // gets its default answer, any other window is closed after the windows
    // its buttons open were checked too.
    int Tratar(QDialog& d);
    void Inspecionar(QWidget& janela);

    std::unique_ptr<AmbienteTeste> FAmbiente;
    QStringList FProblemas;
    QStringList FVistas;
    QString FLinha;
    int FFotos = 0;
};

void TestTelasXvfb::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (run through xvfb-run with QT_QPA_PLATFORM=xcb)");
    PrepararAplicacao(*qApp); // the program's locale and pixel-sized font
    RegistrarTodasTelas();
}

void TestTelasXvfb::init()
{
    const QDate hoje(2026, 12, 17);
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(hoje, QTime(10, 0)), NomeCaixa);
    DiaSalao()
        .Padrao()
        .Fornecedor(7, QStringLiteral("DISTRIBUIDORA CAPILAR LTDA"))
        .Cliente(11, QStringLiteral("MARIANA APARECIDA DOS SANTOS DE OLIVEIRA"))
        .Profissional(5, QStringLiteral("PATRICIA GOMES DE ALBUQUERQUE"))
        .Produto(QStringLiteral("7891234567895"), QStringLiteral("OLEO REPARADOR DE PONTAS ARGAN 60ML PROF"),
                 QStringLiteral("1234.56"), 12)
        .Produto(QStringLiteral("7896543210987"), QStringLiteral("KIT HIDRATACAO PROFUNDA QUERATINA 500 ML"),
                 QStringLiteral("89.9"), 3)
        .Composicao(QStringLiteral("1234567890"), QStringLiteral("KIT HIDRATACAO COMPLETA LUXO"), 350)
        .ComProduto(QStringLiteral("7896543210987"), 1)
        .NaComanda(5)
        .Item(QStringLiteral("7891234567895"), QStringLiteral("OLEO REPARADOR DE PONTAS"), 2, QStringLiteral("1234.56"), 5)
        .Item(QStringLiteral("*1234567890"), QStringLiteral("KIT HIDRATACAO COMPLETA "), 1, 350, 5)
        .Comanda(7, 11, 5)
        .Item(QStringLiteral("7896543210987"), QStringLiteral("KIT HIDRATACAO PROFUNDA "), 1, QStringLiteral("89.9"))
        .Agendamento(5, hoje, QTime(9, 0), QTime(10, 30), QStringLiteral("MARIANA APARECIDA DOS SANTOS DE OLIVEIRA"),
                     QStringLiteral("ESCOVA MODELADA COM HIDRATACAO E CAUTERIZACAO"))
        .Agendamento(3, hoje, QTime(10, 0), QTime(11, 0), QStringLiteral("MARIA DA SILVA"),
                     QStringLiteral("CORTE FEMININO"));
    BancoTeste::CriarUsuario(NomeGerente, SenhaGerente, QStringLiteral("S"), 63);
    BancoTeste::CriarUsuario(NomeCaixa, QStringLiteral("1"), QStringLiteral("N"), 0);
    {
        // The theme as start-up loads it from the company row.
        TFormPrincipal principal;
        principal.LembrarBackup = false;
        principal.CarregarTema();
    }
    FProblemas.clear();
    FVistas.clear();
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Point size <= 0")));
    Dialogos::DefinirTratador([this](QDialog& d) { return Tratar(d); });
}

void TestTelasXvfb::cleanup()
{
    Dialogos::DefinirTratador({});
    FAmbiente.reset();
}

void TestTelasXvfb::Inspecionar(QWidget& janela)
{
    janela.show();
    janela.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTest::qWait(60);
    // Painted now, on the same connection the picture is taken from: the
    // picture shows the window as it stands, however busy the machine is.
    janela.repaint();
    QCoreApplication::processEvents();
    const QString classe = QString::fromLatin1(janela.metaObject()->className());
    FVistas << classe;
    const QPoint origem = janela.mapToGlobal(QPoint(0, 0));
    const QImage foto = janela.screen()
                            ->grabWindow(0, origem.x(), origem.y(), janela.width(), janela.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QString arquivo = QStringLiteral("%1/%2-%3-%4.png")
                                .arg(PastaFotos(), NomeArquivo(FLinha))
                                .arg(++FFotos, 2, 10, QLatin1Char('0'))
                                .arg(classe);
    foto.save(arquivo);
    for (const QString& p : InspecaoTela::ProblemasGeometria(&janela) + InspecaoTela::ProblemasContraste(&janela, foto)
                                + InspecaoTela::ProblemasGrades(&janela))
        FProblemas << p + QStringLiteral(" [") + arquivo + QLatin1Char(']');
}

int TestTelasXvfb::Tratar(QDialog& d)
{
    Inspecionar(d);
    if (auto* acessos = qobject_cast<TFormAcessos*>(&d)) {
        QTest::keyClicks(acessos->EditNome, NomeGerente);
        QTest::keyClicks(acessos->EditSenha, SenhaGerente);
        QTest::mouseClick(acessos->btnAutorizar, Qt::LeftButton);
        if (acessos->isVisible())
            QTest::mouseClick(acessos->btnCancelar, Qt::LeftButton);
        acessos->hide();
        return acessos->result();
    }
    if (auto* caixa = qobject_cast<QMessageBox*>(&d)) {
        caixa->hide();
        return caixa->defaultButton() ? static_cast<int>(caixa->standardButton(caixa->defaultButton()))
                                      : static_cast<int>(QMessageBox::Ok);
    }
    if (auto* mensagem = qobject_cast<TFormMensagem*>(&d)) {
        mensagem->btnPositivo->click();
        mensagem->hide();
        return mensagem->result();
    }
    const QStringList botoes = BotoesQueAbremJanelas().value(QString::fromLatin1(d.metaObject()->className()));
    for (const QString& nome : botoes) {
        auto* botao = d.findChild<QAbstractButton*>(nome);
        if (!botao) {
            FProblemas << QStringLiteral("%1: botão %2 não encontrado").arg(InspecaoTela::NomeControle(&d), nome);
            continue;
        }
        if (botao->isVisible() && botao->isEnabled())
            QTest::mouseClick(botao, Qt::LeftButton);
    }
    d.hide();
    return QDialog::Rejected;
}

void TestTelasXvfb::tela_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<int>("indice"); // the command of the table, -1 for a lookup or message of its own
    QSet<QString> vistas;
    bool indisponivel = false;
    const QList<ComandoRibbon>& comandos = TodosComandos();
    for (int i = 0; i < comandos.size(); ++i) {
        const ComandoRibbon& c = comandos.at(i);
        if (c.tela == QLatin1String(ComandoSair) || c.tela == QLatin1String(ComandoImagemCentral))
            continue;
        const bool registrada = TelaDisponivel(c.tela) || c.tela == QLatin1String(ComandoBackup);
        // One command of a screen not in this version shows the message
        // that says so; the message is checked once.
        if (!registrada && indisponivel)
            continue;
        indisponivel = indisponivel || !registrada;
        if (vistas.contains(c.tela))
            continue;
        vistas.insert(c.tela);
        QTest::newRow(qPrintable(c.tela + QLatin1Char(' ') + c.legenda.trimmed())) << c.tela << i;
    }
    for (const char* busca : {"TFormBusca", "TFormBuscaVend", "TFormBuscaFor", "TFormLcPro", "TFormLcKit"})
        QTest::newRow(busca) << QString::fromLatin1(busca) << -1;
}

void TestTelasXvfb::tela()
{
    QFETCH(QString, tela);
    QFETCH(int, indice);
    FLinha = QString::fromUtf8(QTest::currentDataTag());
    FFotos = 0;
    if (indice >= 0) {
        TFormPrincipal principal;
        principal.LembrarBackup = false;
        const ComandoRibbon& c = TodosComandos().at(indice);
        // A user with no rights first: the authorisation comes before the
        // screen; a screen only managers reach is then opened by a manager.
        OperadorAtual = NomeCaixa;
        UsuarioGerente = QStringLiteral("N");
        DireitosUsuario = 0;
        ExecutarComando(c, principal);
        if (TelaDisponivel(tela) && !FVistas.contains(tela)) {
            OperadorAtual = NomeGerente;
            UsuarioGerente = QStringLiteral("S");
            DireitosUsuario = 63;
            ExecutarComando(c, principal);
        }
        if (TelaDisponivel(tela) && tela != QLatin1String(ComandoBackup))
            QVERIFY2(FVistas.contains(tela), qPrintable(tela + QStringLiteral(" was not shown")));
    } else {
        static const QHash<QString, std::function<void()>> buscas{
            {QStringLiteral("TFormBusca"), [] { BuscarCliente(); }},
            {QStringLiteral("TFormBuscaVend"), [] { BuscarProfissional(); }},
            {QStringLiteral("TFormBuscaFor"), [] { BuscarFornecedor(); }},
            {QStringLiteral("TFormLcPro"), [] { BuscarProdutoOuComposicao(); }},
            {QStringLiteral("TFormLcKit"), [] { BuscarComposicaoKit(); }},
        };
        buscas.value(tela)();
        QVERIFY2(FVistas.contains(tela), qPrintable(tela + QStringLiteral(" was not shown")));
    }
    QVERIFY2(FProblemas.isEmpty(), qPrintable(QStringLiteral("\n") + FProblemas.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTelasXvfb)
#include "test_telas_xvfb.moc"
