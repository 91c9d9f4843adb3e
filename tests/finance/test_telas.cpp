// The screens of every folder as the ribbon reaches them: each registered
// screen is a command of the ribbon's table, and a manager opens every
// button's screen without an authorisation.
#include "core/banco.h"
#include "core/comandos.h"
#include "core/formprincipal.h"
#include "core/ribbon.h"
#include "core/sessao.h"
#include "finance/telasfinancas.h"
#include "operations/telasoperacoes.h"
#include "registrations/telascadastros.h"
#include "support/ambienteteste.h"

#include <QAction>
#include <QSet>
#include <QToolButton>
#include <QtTest>

class TestTelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegistrarTelasCadastros();
        RegistrarTelasOperacoes();
        RegistrarTelasFinancas();
        RegistrarTelasNucleo();
    }
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(); }
    void cleanup() { FAmbiente.reset(); }

    void telasRegistradasSaoComandos();
    void gerenteAbreSemAutorizacao();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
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

QTEST_MAIN(TestTelas)
#include "test_telas.moc"
