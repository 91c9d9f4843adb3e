// Searches built on LIKE take the typed text as it is: "%" and "_" typed by
// the user are characters to find, not wildcards.
#include "core/banco/banco.h"
#include "registrations/formprod.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace ApoioCadastro;
using namespace ApoioConsulta;

// Checks the escaping at two levels: first the pattern built from a text, then the products' list,
// filled through the database and searched by typing.
class TestPesquisaCuringas : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls this before every data row, not just once for each test function. listaDeProdutos()
    // relies on that: it inserts the same five products in each row and compares the whole list.
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(); }
    void cleanup() { FAmbiente.reset(); }

    void padraoEscapado_data();
    void padraoEscapado();
    void listaDeProdutos_data();
    void listaDeProdutos();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPesquisaCuringas::padraoEscapado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("padrao");
    // The outer percent signs are the real wildcards, meaning "contains". Those typed by the user
    // get a backslash: 50% becomes %50\%%, written here with the backslash doubled for C++.
    QTest::newRow("simples") << "ALFA" << "%ALFA%";
    QTest::newRow("percentual") << "50%" << "%50\\%%";
    QTest::newRow("sublinhado") << "A_B" << "%A\\_B%";
    // The escape character must be escaped too, or a typed backslash would change the meaning of
    // the character after it.
    QTest::newRow("barra invertida") << "C:\\X" << "%C:\\\\X%";
}

void TestPesquisaCuringas::padraoEscapado()
{
    QFETCH(QString, texto);
    QFETCH(QString, padrao);
    QCOMPARE(PadraoLikeContem(texto), padrao);
}

void TestPesquisaCuringas::listaDeProdutos_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("percentual so acha o percentual") << "%" << QStringList{"DESCONTO 50% OFF"};
    QTest::newRow("percentual no meio") << "50%" << QStringList{"DESCONTO 50% OFF"};
    // Unescaped, the underscore would match any one character and bring KIT AXB as well.
    QTest::newRow("sublinhado so acha o sublinhado") << "A_B" << QStringList{"KIT A_B"};
    QTest::newRow("sublinhado sozinho") << "_" << QStringList{"KIT A_B"};
    QTest::newRow("barra invertida") << "\\" << QStringList{"PASTA C:\\X"};
    // The order matters: AXB comes before A_B, though inserted after it, because the list is
    // sorted by name and X precedes the underscore.
    QTest::newRow("texto comum sem caixa") << "kit" << QStringList{"KIT AXB", "KIT A_B"};
    // The search also covers the code: P3 is the third product inserted.
    QTest::newRow("codigo") << "p3" << QStringList{"KIT AXB"};
}

void TestPesquisaCuringas::listaDeProdutos()
{
    QFETCH(QString, busca);
    QFETCH(QStringList, nomes);
    // SHAMPOO 500 is there as a trap: with an unescaped percent sign, searching "50%" would find
    // it too.
    const QStringList produtos{QStringLiteral("DESCONTO 50% OFF"), QStringLiteral("KIT A_B"), QStringLiteral("KIT AXB"),
                               QStringLiteral("PASTA C:\\X"), QStringLiteral("SHAMPOO 500")};
    for (int i = 0; i < produtos.size(); ++i)
        Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, TIPOPROD, VALOR, UNIDADE) VALUES (?, ?, ?, 'Vendas', 1, 'UN')"),
                 {i + 1, QStringLiteral("P%1").arg(i + 1), produtos.at(i)});
    TFormProd f;
    f.show();
    // Created after the window is shown, so that the count starts from the typing. Exactly one
    // reload is expected even for several keys, such as the three of "50%".
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, busca);
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), nomes);
}

QTEST_MAIN(TestPesquisaCuringas)
#include "test_pesquisacuringas.moc"
