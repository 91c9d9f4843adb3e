// Start-up for a user who is not a manager: the counter screen is the whole
// program.
#include "core/banco/banco.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/base/sessao.h"
#include "programa.h"
#include "support/ambienteteste.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QLineEdit>
#include <QScopeGuard>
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
    void f2DoBalcaoNaoAbreCalculadora();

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

// With the cash open, F2 in the counter is the counter's own "F2 novo": the
// client lookup of a new ticket opens, and no calculator. In that lookup
// (a screen without an F2 of its own) F2 starts the calculator as anywhere.
void TestInicioBalcao::f2DoBalcaoNaoAbreCalculadora()
{
    DiaSalao().Padrao();
    int calculadoras = 0;
    auto anterior = TratarTeclas::AbrirCalculadora;
    TratarTeclas::AbrirCalculadora = [&] { ++calculadoras; };
    auto restaura = qScopeGuard([&] { TratarTeclas::AbrirCalculadora = anterior; });
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("JOAO"), QStringLiteral("CAIXA")));
    QString busca;
    FAmbiente->Dialogos->Depois([&](QDialog& balcao) {
        [&] {
            PassosDialogos::Mostrar(balcao);
            auto* atendimento = balcao.findChild<QLineEdit*>(QStringLiteral("edAtendimento"));
            QVERIFY(atendimento);
            atendimento->setFocus();
            QTRY_VERIFY(atendimento->hasFocus());
            FAmbiente->Dialogos->Depois([&](QDialog& d) {
                busca = QString::fromLatin1(d.metaObject()->className());
                [&] {
                    PassosDialogos::Mostrar(d);
                    auto* pesquisa = d.findChild<QLineEdit*>();
                    QVERIFY(pesquisa);
                    pesquisa->setFocus();
                    QTRY_VERIFY(pesquisa->hasFocus());
                    QTest::keyClick(pesquisa, Qt::Key_F2);
                    QTRY_COMPARE(calculadoras, 1);
                }();
                d.reject();
                return int(QDialog::Rejected);
            });
            QTest::keyClick(atendimento, Qt::Key_F2);
            QCoreApplication::processEvents();
        }();
        balcao.reject();
        return balcao.result();
    });
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QVERIFY(!principal.Exibir());
    principal.close();
    QVERIFY2(!busca.isEmpty(), "F2 no balcao nao abriu a busca do novo atendimento");
    // The lookup's F2 only.
    QCoreApplication::processEvents();
    QCOMPARE(calculadoras, 1);
}

QTEST_MAIN(TestInicioBalcao)
#include "test_inicio_balcao.moc"
