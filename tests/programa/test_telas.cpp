// The screens of every folder as the ribbon reaches them: each registered
// screen is a command of the ribbon's table, a manager opens every
// button's screen without an authorisation, the expenses button asks for an
// open cash register, and the counter opens the screens of other folders
// by their class name.
#include "core/banco/banco.h"
#include "programa.h"
#include "system/comandos.h"
#include "system/formprincipal.h"
#include "system/ribbon.h"
#include "core/base/sessao.h"
#include "agenda/frmagenda.h"
#include "counter/formbalcao.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QtTest>

class TestTelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegistrarTodasTelas();
    }
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>();
        FDialogos = FAmbiente->Dialogos.get();
    }
    void cleanup() { FAmbiente.reset(); }

    void telasRegistradasSaoComandos();
    void gerenteAbreSemAutorizacao();
    void despesasPedemCaixaAberto();
    void balcaoAbreTelasDeOutrasPastas();
    void titulosSaoLegendas();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    RegistroDialogos* FDialogos = nullptr;
};

void TestTelas::telasRegistradasSaoComandos()
{
    QSet<QString> comandos;
    for (const ComandoRibbon& c : TodosComandos())
        comandos.insert(c.tela);
    const QStringList telas = TelasRegistradas();
    QVERIFY(telas.size() >= 20);
    for (const QString& tela : telas)
        QVERIFY2(comandos.contains(tela), qPrintable(tela + QStringLiteral(" is registered but no command opens it")));
    // The counter screen, which the main window opens for non-managers.
    QVERIFY(TelaDisponivel(QStringLiteral("TFormBalcao")));
}

void TestTelas::gerenteAbreSemAutorizacao()
{
    UsuarioGerente = QStringLiteral("S");
    OperadorAtual = QStringLiteral("GERENTE");
    TFormPrincipal principal;
    principal.LembrarBackup = false;
    // Every button and menu entry either opens its screen or says the routine is not
    // available yet; none asks a manager for an authorisation.
    for (const ComandoRibbon& c : TodosComandos()) {
        if (c.tela == QLatin1String(ComandoSair) || c.tela == QLatin1String(ComandoImagemCentral) || c.regra == RegraAcesso::Despesas)
            continue;
        FAmbiente->Dialogos->Limpar();
        if (c.aba == QLatin1String(MenuOutrasRotinas)) {
            QAction* a = principal.AcaoMenu(c.legenda);
            QVERIFY2(a, qPrintable(c.legenda));
            a->trigger();
        } else {
            QToolButton* b = principal.BotaoComando(c.aba, c.legenda);
            QVERIFY2(b, qPrintable(c.legenda));
            b->click();
        }
        for (const auto& r : FAmbiente->Dialogos->Registros())
            QVERIFY2(r.classe != QLatin1String("TFormAcessos") && r.texto != QLatin1String("Usuário não autorizado."),
                     qPrintable(c.legenda));
        if (!TelaDisponivel(c.tela)) {
            QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
            QCOMPARE(FAmbiente->Dialogos->Registros().first().texto, TextoRotinaIndisponivel());
        } else if (c.tela != QLatin1String(ComandoBackup)) {
            // The button's own screen was created and shown.
            QVERIFY2(!FAmbiente->Dialogos->Registros().isEmpty(), qPrintable(c.legenda));
            QCOMPARE(FAmbiente->Dialogos->Registros().first().classe, c.tela);
        }
    }
}

void TestTelas::despesasPedemCaixaAberto()
{
    DiaSalao().Padrao(); // cash register 7 open
    UsuarioGerente = QStringLiteral("S");
    OperadorAtual = QStringLiteral("GERENTE");
    TFormPrincipal principal;
    principal.LembrarBackup = false;
    QToolButton* botao = nullptr;
    for (const ComandoRibbon& c : ComandosRibbon())
        if (c.tela == QLatin1String("TFormDesp"))
            botao = principal.BotaoComando(c.aba, c.legenda);
    QVERIFY(botao);
    botao->click();
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormDesp"));
    FDialogos->Limpar();
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    botao->click();
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Caixa fechado. Abra o caixa primeiro.")});
}

void TestTelas::balcaoAbreTelasDeOutrasPastas()
{
    QStringList classes;
    FDialogos->Depois([&](QDialog& d) {
        classes << QString::fromLatin1(d.metaObject()->className());
        auto* a = qobject_cast<TfrmAgenda*>(&d);
        if (a)
            classes << a->lblResumo->text();
        d.reject();
        return int(QDialog::Rejected);
    });
    TFormBalcao balcao;
    ApoioCadastro::Clicar(balcao.btnAgenda);
    QCOMPARE(classes, (QStringList{"TfrmAgenda", "Nenhum agendamento nesta data."}));
    FDialogos->Limpar();
    ApoioCadastro::Clicar(balcao.btnFichaCliente);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormFicCli"));
}

// Every screen, and every window it shows when it opens, is titled with a
// caption for people: never empty, never the internal name of a class.
void TestTelas::titulosSaoLegendas()
{
    DiaSalao().Padrao(); // cash register 7 open
    UsuarioGerente = QStringLiteral("S");
    OperadorAtual = QStringLiteral("GERENTE");
    const QRegularExpression nomeInterno(QStringLiteral("\\bT(Form|frm)\\w*"));
    for (const QString& tela : TelasRegistradas()) {
        FDialogos->Limpar();
        QVERIFY(AbrirTela(tela, nullptr));
        QVERIFY2(!FDialogos->Registros().isEmpty(), qPrintable(tela));
        QCOMPARE(FDialogos->Registros().first().classe, tela);
        for (const auto& r : FDialogos->Registros()) {
            const QString onde = tela + QStringLiteral(": ") + r.classe + QStringLiteral(" \"") + r.titulo
                + QLatin1Char('"');
            QVERIFY2(!r.titulo.trimmed().isEmpty(), qPrintable(onde));
            QVERIFY2(!nomeInterno.match(r.titulo).hasMatch(), qPrintable(onde));
            QVERIFY2(r.titulo != r.classe && r.titulo != r.objeto, qPrintable(onde));
        }
    }
}

QTEST_MAIN(TestTelas)
#include "test_telas.moc"
