// Start-up for a user who is not a manager: the counter screen is the whole
// program.
#include "core/banco/banco.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/base/sessao.h"
#include "programa.h"
#include "support/ambienteteste.h"
#include "support/passosdialogos.h"

#include <QLineEdit>
#include <QtTest>

using PassosDialogos::Entrar;

class TestInicioBalcao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegistrarTodasTelas(); }
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>();
        BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("CAIXA"), QStringLiteral("N"), 1);
    }
    void cleanup() { FAmbiente.reset(); }

    void naoGerenteNaoVeAJanelaPrincipal();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestInicioBalcao::naoGerenteNaoVeAJanelaPrincipal()
{
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("JOAO"), QStringLiteral("CAIXA")));
    bool principalLembra = true;
    {
        TFormPrincipal principal;
        QVERIFY(principal.Inicializar());
        QCOMPARE(UsuarioGerente, QStringLiteral("N"));
        // The counter screen is shown modally; closing it ends the program.
        FAmbiente->Dialogos->Depois([](QDialog& d) {
            [&] { QVERIFY(d.findChild<QWidget*>(QStringLiteral("grdAtendimentos"))); }();
            d.reject();
            return d.result();
        });
        QVERIFY(!principal.Exibir());
        QVERIFY(!principal.isVisible());
        principalLembra = principal.LembrarBackup;
        principal.close();
    }
    // The login, then the counter screen and nothing after it: no backup
    // reminder when the counter ends the program.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 2);
    QCOMPARE(FAmbiente->Dialogos->Registros().last().classe, QStringLiteral("TFormBalcao"));
    QVERIFY(!principalLembra);
    for (const auto& r : FAmbiente->Dialogos->Registros())
        QVERIFY(!r.texto.contains(QStringLiteral("backup")));
}

QTEST_MAIN(TestInicioBalcao)
#include "test_inicio_balcao.moc"
