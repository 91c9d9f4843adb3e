// Del on the list of a registration screen acts on the highlighted row: the
// row is loaded into the editor first, so the question is asked with the
// record on screen, and that record is the one deleted. Every member of the
// family that takes Del on its list is checked.
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/formcliente.h"
#include "registrations/formprod.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ApoioCadastro;
using namespace ApoioConsulta;

namespace {

struct Membro {
    std::function<std::unique_ptr<CadastroListaEditor>()> criar;
    QString tabela;
    QString insercao; // '#' becomes the row number (ID and CODIGO), '$' the name
};

Membro MembroPorNome(const QString& nome)
{
    if (nome == QLatin1String("TFormProd"))
        return {[] { return std::make_unique<TFormProd>(); }, QStringLiteral("PRODUTOS"),
                QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, TIPOPROD, VALOR, UNIDADE) "
                               "VALUES (#, 'P#', '$', 'Vendas', 10, 'UN')")};
    return {[] { return std::make_unique<TFormCliente>(); }, QStringLiteral("CLIENTES"),
            QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (#, #, '$')")};
}

QLineEdit* CampoNome(CadastroListaEditor& f) { return f.findChild<QLineEdit*>(QStringLiteral("edNome")); }

// Records ALFA (1) and BETA (2), and the screen shown on them.
std::unique_ptr<CadastroListaEditor> AlfaEBeta(const Membro& m)
{
    for (const auto& [numero, nome] : {std::pair{"1", "ALFA"}, std::pair{"2", "BETA"}})
        Executar(QString(m.insercao).replace(QLatin1Char('#'), QLatin1String(numero)).replace(QLatin1Char('$'), QLatin1String(nome)));
    std::unique_ptr<CadastroListaEditor> f = m.criar();
    f->show();
    return f;
}

} // namespace

class TestExcluirDaLista : public QObject
{
    Q_OBJECT
private slots:
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(); }
    void cleanup() { FAmbiente.reset(); }

    void delExcluiALinhaDestacada_data();
    void delExcluiALinhaDestacada();
    void delComAlteracoesRecusadasNaoExclui_data() { delExcluiALinhaDestacada_data(); }
    void delComAlteracoesRecusadasNaoExclui();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestExcluirDaLista::delExcluiALinhaDestacada_data()
{
    QTest::addColumn<QString>("tela");
    QTest::newRow("produtos") << "TFormProd";
    QTest::newRow("clientes") << "TFormCliente";
}

void TestExcluirDaLista::delExcluiALinhaDestacada()
{
    QFETCH(QString, tela);
    const Membro m = MembroPorNome(tela);
    std::unique_ptr<CadastroListaEditor> f = AlfaEBeta(m);
    QCOMPARE(f->Id(), 1); // ALFA opened
    QCOMPARE(CampoNome(*f)->text(), QStringLiteral("ALFA"));

    // The highlight moves to BETA; the editor still holds ALFA.
    SelecionarLinha(f->grid, 1);
    QCOMPARE(f->Id(), 1);
    QString nomeNaPergunta;
    FAmbiente->Dialogos->Depois([&](QDialog&) {
        nomeNaPergunta = CampoNome(*f)->text();
        return static_cast<int>(QMessageBox::Yes);
    });
    QTest::keyClick(f->grid, Qt::Key_Delete);

    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(nomeNaPergunta, QStringLiteral("BETA"));
    QCOMPARE(Linhas(QStringLiteral("SELECT NOME FROM %1 ORDER BY ID").arg(m.tabela)), QStringList{QStringLiteral("ALFA")});
}

void TestExcluirDaLista::delComAlteracoesRecusadasNaoExclui()
{
    QFETCH(QString, tela);
    const Membro m = MembroPorNome(tela);
    std::unique_ptr<CadastroListaEditor> f = AlfaEBeta(m);
    Digitar(CampoNome(*f), QStringLiteral("ALFA MUDADA"));
    SelecionarLinha(f->grid, 1);
    // Leaving the changed record is declined: nothing is loaded, nothing asked
    // about deleting, nothing deleted.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f->grid, Qt::Key_Delete);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QCOMPARE(f->Id(), 1);
    QCOMPARE(CampoNome(*f)->text(), QStringLiteral("ALFA MUDADA"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.tabela)), 2);
}

QTEST_MAIN(TestExcluirDaLista)
#include "test_excluirdalista.moc"
