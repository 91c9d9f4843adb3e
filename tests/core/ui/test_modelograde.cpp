// The read-only grid model on its own: the text of each kind of value, the
// rows read with named parameters and every field kept, the query finished
// once the rows are in memory, and the sizing of a grid's columns.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/banco/escrita.h"
#include "support/apoiocadastro.h"
#include "support/ambienteteste.h"

#include <QHeaderView>
#include <QSqlError>
#include <QStandardItemModel>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// Exercises ModeloGrade and DimensionarColunas in two halves: what the model holds and shows, and
// how wide a grid's columns become. The text tests call the formatter directly from a data table,
// while the loading tests run real queries against a test database and read the rows back by
// field, by id and by column. The sizing tests attach a model to a QTableView, call
// DimensionarColunas once and only then add rows, so the widths have to follow the data by
// themselves. Expected widths are worked out from the fonts at run time, since they differ between
// machines. The metatype declaration lets a ColunaGrade travel through the data tables.
Q_DECLARE_METATYPE(ColunaGrade)

class TestModeloGrade : public QObject
{
    Q_OBJECT
private slots:
    void textoExibido_data();
    void textoExibido();
    void carregaComParametrosNomeados();
    void consultaFinalizadaAposCarregar();
    void falhaDeixaModeloVazio();
    void colunasNuncaCortadas_data();
    void colunasNuncaCortadas();
    void listaLongaMedeOsExtremos();
    void textoRecebeOEspaco_data();
    void textoRecebeOEspaco();
    void modeloQualquerDescrito();
};

namespace {

// Day 5 and month 12 are both valid as day or month, so a swap would show as 12/05/2026 instead of
// failing to parse.
const QDate Dia(2026, 12, 5);

// Builds a column through the constructor that takes a TipoColuna; the mask is optional and only
// some types are tested with one.
ColunaGrade Coluna(TipoColuna tipo, const QString& mascara = QString())
{
    return ColunaGrade(QStringLiteral("CAMPO"), QString(), 80, tipo, mascara);
}

// Passes an alignment where Coluna passes a type, so the mask alone has to decide the format.
ColunaGrade ComMascara(const QString& mascara)
{
    return ColunaGrade(QStringLiteral("CAMPO"), QString(), 80, Qt::AlignRight | Qt::AlignVCenter, mascara);
}

// The open statements (running, or a cursor between fetches) of an attachment, seen from another one.
int ComandosAtivos(QSqlDatabase outro, int conexao)
{
    // The probe runs on the other connection and filters by attachment id, so its own running
    // SELECT is not counted. Firebird freezes the monitoring tables for the length of a
    // transaction, so two counts can differ only when they are taken in different transactions.
    QSqlQuery q(outro);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND MON$STATE > 0"));
    q.addBindValue(conexao);
    // QVERIFY returns without a value and cannot be used in a function that returns int, so a
    // failed probe aborts the program rather than passing for a count of zero.
    if (!q.exec() || !q.next())
        qFatal("MON$STATEMENTS: %s", qPrintable(q.lastError().text()));
    const int n = q.value(0).toInt();
    q.finish();
    return n;
}

// The ids 1, 2, 5 and 9 leave gaps, so a row number taken for an id gives a wrong answer. The
// trailing blanks, the NULL amounts and the wide 1234567.5 feed the checks on trimming, empty
// money and column width.
void InserirProdutos()
{
    for (const char* valores : {"(1, '001', 'SHAMPOO NEUTRO   ', 25.9, 10.5)", "(2, '002', 'CONDICIONADOR', NULL, NULL)",
                                "(5, '003', 'MASCARA', 1234567.5, NULL)", "(9, '104', 'ESMALTE', 3, NULL)"})
        ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL) VALUES ")
                                                + QLatin1String(valores));
}

// Shows a grid of `m` with these columns, sized by DimensionarColunas,
// `largura` pixels wide; answers whether it was shown.
bool MostrarGrade(QTableView& grade, ModeloGrade& m, const QList<ColunaGrade>& colunas, bool preencher, int largura)
{
    // Columns, model and sizing are set before the window is shown, and the callers load rows
    // afterwards. Waiting for exposure gives the viewport its real width, which the width checks
    // are computed from.
    m.DefinirColunas(colunas);
    grade.setModel(&m);
    DimensionarColunas(&grade, preencher);
    grade.resize(largura, 200);
    grade.show();
    return QTest::qWaitForWindowExposed(&grade);
}

} // namespace

// Each row gives a column description, a raw value and the text expected. Numbers often come as
// strings with a decimal point and trailing zeros, and must come out with a comma and grouped by
// points.
void TestModeloGrade::textoExibido_data()
{
    QTest::addColumn<ColunaGrade>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");

    // A typed null: isValid() is true and isNull() is true, so it differs from a default QVariant.
    const QVariant nulo(QMetaType::fromType<QString>());
    // With neither type nor mask the value's own type picks the format: a QDate gives 05/12/2026,
    // and a QDateTime adds 14:30.
    const ColunaGrade texto(QStringLiteral("CAMPO"), QString());
    QTest::newRow("texto sem brancos em volta") << texto << QVariant(QStringLiteral(" ANA   ")) << "ANA";
    QTest::newRow("texto nulo") << texto << nulo << "";
    QTest::newRow("inteiro") << texto << QVariant(42) << "42";
    QTest::newRow("data sem tipo") << texto << QVariant(Dia) << "05/12/2026";
    QTest::newRow("data e hora sem tipo") << texto << QVariant(QDateTime(Dia, QTime(14, 30))) << "05/12/2026 14:30";

    QTest::newRow("mascara de valor") << ComMascara(QStringLiteral("#,##0.00")) << QVariant(QStringLiteral("1234.5000"))
                                      << "1.234,50";
    QTest::newRow("mascara de valor nulo") << ComMascara(QStringLiteral("#,##0.00")) << nulo << "";
    // The # decimals are optional: 10.5000 gives 10,5 and 2.0000 gives 2 with no comma left
    // behind.
    QTest::newRow("quantidade") << ComMascara(QStringLiteral("#,##0.###")) << QVariant(QStringLiteral("10.5000")) << "10,5";
    QTest::newRow("quantidade inteira") << ComMascara(QStringLiteral("#,##0.###")) << QVariant(QStringLiteral("2.0000"))
                                        << "2";
    QTest::newRow("codigo com zeros") << ComMascara(QStringLiteral("000000")) << QVariant(12) << "000012";
    // A value that is not a number bypasses the numeric mask and is shown as trimmed text.
    QTest::newRow("mascara sobre texto") << ComMascara(QStringLiteral("#,##0.00")) << QVariant(QStringLiteral("A-1  "))
                                         << "A-1";

    // Money differs from a masked number when there is no value: null and unreadable text both
    // show 0,00, where the mask row above leaves a null empty.
    QTest::newRow("moeda") << Coluna(TipoColuna::Moeda) << QVariant(QStringLiteral("-1500.2500")) << "-1.500,25";
    QTest::newRow("moeda nula") << Coluna(TipoColuna::Moeda) << nulo << "0,00";
    QTest::newRow("moeda invalida") << Coluna(TipoColuna::Moeda) << QVariant(QStringLiteral("abc")) << "0,00";

    QTest::newRow("data") << Coluna(TipoColuna::Data) << QVariant(Dia) << "05/12/2026";
    // In this mask the lower-case mm stands for the month, unlike Qt's own formats, where mm means
    // minutes.
    QTest::newRow("data curta") << Coluna(TipoColuna::Data, QStringLiteral("dd/mm/yy")) << QVariant(Dia) << "05/12/26";
    QTest::newRow("data de data e hora") << Coluna(TipoColuna::Data) << QVariant(QDateTime(Dia, QTime(23, 59)))
                                         << "05/12/2026";
    // A date held as text is parsed and its time dropped; text that is no date, such as "ontem",
    // gives an empty cell.
    QTest::newRow("data em texto") << Coluna(TipoColuna::Data) << QVariant(QStringLiteral("2026-12-05 10:00")) << "05/12/2026";
    QTest::newRow("data nula") << Coluna(TipoColuna::Data) << nulo << "";
    QTest::newRow("data invalida") << Coluna(TipoColuna::Data) << QVariant(QStringLiteral("ontem")) << "";

    // Seconds are cut, not rounded: 09:05:30 stays 09:05.
    QTest::newRow("hora") << Coluna(TipoColuna::Hora) << QVariant(QTime(9, 5, 30)) << "09:05";
    QTest::newRow("hora de data e hora") << Coluna(TipoColuna::Hora) << QVariant(QDateTime(Dia, QTime(18, 0))) << "18:00";
    QTest::newRow("hora nula") << Coluna(TipoColuna::Hora) << nulo << "";

    // The column has both a numeric mask and a formatter. The formatter wins, and it receives the
    // null itself instead of being skipped, which is why "?" is expected.
    ColunaGrade propria(QStringLiteral("BX"), QStringLiteral("TIPO"), 50, Qt::AlignCenter, QStringLiteral("#,##0.00"),
                        [](const QVariant& v) { return v.isNull() ? QStringLiteral("?") : QStringLiteral("<%1>").arg(v.toString()); });
    QTest::newRow("formatador") << propria << QVariant(QStringLiteral("S")) << "<S>";
    QTest::newRow("formatador de nulo") << propria << nulo << "?";
}

void TestModeloGrade::textoExibido()
{
    QFETCH(ColunaGrade, coluna);
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    // Called on the class, so the formatting needs neither a model nor loaded rows.
    QCOMPARE(ModeloGrade::TextoExibido(coluna, valor), texto);
}

// Loads four fields into a model with two columns, then checks access by field, by id and by view
// index, which must agree about the same rows.
void TestModeloGrade::carregaComParametrosNomeados()
{
    AmbienteTeste ambiente;
    InserirProdutos();
    ModeloGrade m;
    m.DefinirColunas({ColunaGrade(QStringLiteral("NOME"), QStringLiteral("Nome"), 100),
                      ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80, TipoColuna::Moeda)});
    // The spy starts after DefinirColunas, so it counts only the resets of the load. A single one
    // means the views refresh once, not per row.
    QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
    // "00" matches 001, 002 and 003, and the second parameter adds 104. Ordered by CODIGO, rows 0
    // to 3 therefore hold the ids 1, 2, 5 and 9. Parameter names are given without the colon.
    const int n = m.Carregar(Conexao(),
                             QStringLiteral("SELECT ID, CODIGO, NOME, VALOR FROM PRODUTOS "
                                            "WHERE CODIGO STARTING WITH :INICIO OR CODIGO = :OUTRO ORDER BY CODIGO"),
                             {{QStringLiteral("INICIO"), QStringLiteral("00")}, {QStringLiteral("OUTRO"), QStringLiteral("104")}});
    QCOMPARE(n, 4);
    QCOMPARE(reinicios.size(), 1);
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Fields no column shows are kept.
    QCOMPARE(m.Campos(), (QStringList{"ID", "CODIGO", "NOME", "VALOR"}));
    // Field names are matched without regard to case.
    QCOMPARE(m.Texto(0, QStringLiteral("codigo")), QStringLiteral("001"));
    QCOMPARE(m.Valor(2, QStringLiteral("ID")).toInt(), 5);
    QCOMPARE(m.IdDaLinha(3), 9);
    QCOMPARE(m.LinhaDoId(5), 2);
    // No row has id 4, and -1 says so; 0 would be a valid row.
    QCOMPARE(m.LinhaDoId(4), -1);
    // Row 4 is one past the end: reading it gives an invalid QVariant and must not fail.
    QVERIFY(!m.Valor(4, QStringLiteral("ID")).isValid());
    QCOMPARE(m.Texto(0, QStringLiteral("NOME")), QStringLiteral("SHAMPOO NEUTRO"));
    // What the grid shows.
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("SHAMPOO NEUTRO"));
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("25,90"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("0,00"));
    QCOMPARE(m.data(m.index(2, 1)).toString(), QStringLiteral("1.234.567,50"));
    // The display role gives formatted text, while the edit role gives the value as it was loaded.
    QCOMPARE(m.data(m.index(0, 1), Qt::EditRole), m.Valor(0, QStringLiteral("VALOR")));
    // Counts the columns shown, not the fields of the query: VALOR is field 3 but column 1, and
    // ID, loaded without a column, gives -1.
    QCOMPARE(m.ColunaDoCampo(QStringLiteral("valor")), 1);
    QCOMPARE(m.ColunaDoCampo(QStringLiteral("ID")), -1);

    // Without columns every field is one.
    ModeloGrade todos;
    // With no DefinirColunas the columns come from the query, and the field names serve as titles.
    todos.Carregar(Conexao(), QStringLiteral("SELECT ID, CODIGO FROM PRODUTOS WHERE ID = :ID"), {{QStringLiteral("ID"), 9}});
    QCOMPARE(todos.columnCount(), 2);
    QCOMPARE(todos.headerData(1, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
    QCOMPARE(todos.data(todos.index(0, 1)).toString(), QStringLiteral("104"));

    m.Limpar();
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.Linhas(), 0);
    // With no rows the id is 0, so a caller cannot take 0 for a real record.
    QCOMPARE(m.IdDaLinha(0), 0);
}

void TestModeloGrade::consultaFinalizadaAposCarregar()
{
    AmbienteTeste ambiente;
    InserirProdutos();
    // CURRENT_CONNECTION is the number MON$ATTACHMENT_ID holds, so the other connection can look
    // this one up.
    const int conexao = ValorNomeado(Conexao(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
    const QSqlDatabase outro = ambiente.Terminal(QStringLiteral("OUTRO"));

    // The probe sees a cursor left open ...
    {
        // The block ends the query's life, which closes its cursor. Seeing the count go from 1 to
        // 0 proves that the probe notices an open cursor; without that, the zero after the model's
        // load would prove nothing.
        QSqlQuery aberta = ExecutarNomeado(Conexao(), QStringLiteral("SELECT ID FROM PRODUTOS"));
        QVERIFY(aberta.next());
        QCOMPARE(ComandosAtivos(outro, conexao), 1);
    }
    QCOMPARE(ComandosAtivos(outro, conexao), 0);

    // ... and none behind the model's rows.
    ModeloGrade m;
    QCOMPARE(m.Carregar(Conexao(), QStringLiteral("SELECT ID, NOME FROM PRODUTOS ORDER BY ID")), 4);
    QCOMPARE(ComandosAtivos(outro, conexao), 0);
    // Besides the cursor, no transaction may stay open behind a grid that is merely being looked
    // at.
    QVERIFY(!TransacaoEmAndamento(Conexao()));
    // The other terminal changes the rows shown without waiting on them.
    QSqlQuery escrita(outro);
    QVERIFY(escrita.exec(QStringLiteral("UPDATE PRODUTOS SET NOME = 'OUTRO' WHERE ID = 1")));
    QCOMPARE(escrita.numRowsAffected(), 1);
    // The model answers from its own copy in memory, so the name changed by the other connection
    // appears only after another load.
    QCOMPARE(m.Texto(0, QStringLiteral("NOME")), QStringLiteral("SHAMPOO NEUTRO"));
}

void TestModeloGrade::falhaDeixaModeloVazio()
{
    AmbienteTeste ambiente;
    InserirProdutos();
    ModeloGrade m;
    m.DefinirColunas({ColunaGrade(QStringLiteral("NOME"), QString(), 100)});
    // A load that works comes first, so the failing one has rows and fields to clear.
    QCOMPARE(m.Carregar(Conexao(), QStringLiteral("SELECT ID, NOME FROM PRODUTOS")), 4);
    QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
    // The error reaches the caller as ErroBanco, and the model is still reset, exactly once, so
    // that no view keeps the old rows.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, m.Carregar(Conexao(), QStringLiteral("SELECT NADA FROM PRODUTOS")));
    QCOMPARE(reinicios.size(), 1);
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(m.Campos().isEmpty());
    // The rows and field names are gone but the column definition stays, so the same model can be
    // loaded again.
    QCOMPARE(m.columnCount(), 1);
}

// Filling matters only when room is left over. The test decides from the measured widths, not from
// the row's name, which case applies.
void TestModeloGrade::colunasNuncaCortadas_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<bool>("preencher");
    QTest::newRow("grade estreita") << 260 << false;
    QTest::newRow("grade larga") << 900 << false;
    QTest::newRow("grade larga preenchida") << 900 << true;
}

void TestModeloGrade::colunasNuncaCortadas()
{
    QFETCH(int, largura);
    QFETCH(bool, preencher);
    AmbienteTeste ambiente;
    InserirProdutos();

    // The view is declared before the model, so the model is destroyed first; Qt's views let go of
    // a model that is destroyed.
    QTableView grade;
    ModeloGrade m;
    // Designed too narrow for what they hold, except the name.
    QVERIFY(MostrarGrade(grade, m,
                         {ColunaGrade(QStringLiteral("ID"), QStringLiteral("CÓD."), 10, Qt::AlignLeft | Qt::AlignVCenter,
                                      QStringLiteral("000000")),
                          ColunaGrade(QStringLiteral("NOME"), QStringLiteral("NOME"), 300),
                          ColunaGrade(QStringLiteral("CODIGO"), QStringLiteral("REF."), 10, TipoColuna::Codigo),
                          ColunaGrade(QStringLiteral("ULTCOMPRA"), QStringLiteral("COMPRA"), 10, TipoColuna::Data),
                          ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VALOR"), 10, TipoColuna::Moeda)},
                         preencher, largura));
    // The date is a constant cast in the query, so every row has a value to measure in the date
    // column.
    const QString sql = QStringLiteral("SELECT ID, NOME, CODIGO, CAST('2026-12-25' AS DATE) AS ULTCOMPRA, VALOR "
                                       "FROM PRODUTOS WHERE ID >= :ID ORDER BY ID");
    m.Carregar(Conexao(), sql, {{QStringLiteral("ID"), 1}});

    const QFontMetrics fm = grade.fontMetrics();
    int fixas = 0;
    // Column 1, the name, is left out because it is the one that gives or takes room. The others
    // must exceed their widest text strictly, since a cell also needs a margin.
    for (int c : {0, 2, 3, 4}) {
        int maior = 0;
        for (int linha = 0; linha < m.Linhas(); ++linha)
            maior = qMax(maior, fm.horizontalAdvance(m.Texto(linha, c)));
        QVERIFY2(grade.columnWidth(c) > maior, qPrintable(QString::number(c)));
        fixas += grade.columnWidth(c);
    }
    QVERIFY(grade.columnWidth(0) > fm.horizontalAdvance(QStringLiteral("000000")));
    QVERIFY(grade.columnWidth(4) > fm.horizontalAdvance(QStringLiteral("1.234.567,50")));
    // The viewport is used because the frame, the row header and a vertical scroll bar take part
    // of the grid's width.
    const int espaco = grade.viewport()->width();
    const int nome = grade.columnWidth(1);
    // With 500 pixels of room and 350 in the fixed columns, 350 + 300 does not fit and the name
    // drops to 150, but never below its title plus 14. With 900, the name stays at 300 or, when
    // filling, becomes 550.
    if (fixas + 300 > espaco)
        QCOMPARE(nome, qMax(espaco - fixas, fm.horizontalAdvance(QStringLiteral("NOME")) + 14)); // the name gives way
    else if (preencher)
        QCOMPARE(nome, espaco - fixas); // the name takes the room left
    else
        QCOMPARE(nome, 300);

    // Another load measures again; a hidden column gives its room to the name.
    m.Carregar(Conexao(), sql, {{QStringLiteral("ID"), 9}});
    // Only id 9 is left, with 3,00, so the amount column must shrink below what 1.234.567,50
    // needed.
    QVERIFY(grade.columnWidth(4) > fm.horizontalAdvance(QStringLiteral("3,00")));
    QVERIFY(grade.columnWidth(4) < fm.horizontalAdvance(QStringLiteral("1.234.567,50")));
    // Checked only when filling, because otherwise the name may simply keep its designed width and
    // need none of the room set free.
    grade.setColumnHidden(2, true);
    if (preencher)
        QCOMPARE(grade.columnWidth(1), grade.viewport()->width() - grade.columnWidth(0) - grade.columnWidth(3)
                                           - grade.columnWidth(4));
}

void TestModeloGrade::listaLongaMedeOsExtremos()
{
    // A long list: its widest amount, its negative one and its masked
    // number stand in the middle, and still fit.
    QTableView grade;
    ModeloGrade m;
    m.DefinirColunas({ColunaGrade(QStringLiteral("NOME"), QStringLiteral("NOME"), 100),
                      ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("V"), 10, TipoColuna::Moeda),
                      ColunaGrade(QStringLiteral("SALDO"), QStringLiteral("S"), 10, TipoColuna::Moeda),
                      ColunaGrade(QStringLiteral("QUANT"), QStringLiteral("Q"), 10, TipoColuna::Numero,
                                  QStringLiteral("#,##0.###"))});
    grade.setModel(&m);
    DimensionarColunas(&grade);
    // Preencher fills the model without a database: Abrir names the fields, and each Adicionar
    // gives the values in that same order.
    m.Preencher([](LinhasLidas& d) {
        d.Abrir({QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("SALDO"), QStringLiteral("QUANT")});
        // The widest values sit at rows 1700, 2500 and 3100 of 5000, so measuring only the first
        // or last rows, or those on screen, would leave the columns too narrow.
        for (int i = 0; i < 5000; ++i)
            d.Adicionar({QStringLiteral("X"), i == 2500 ? QStringLiteral("1234567.5") : QStringLiteral("3"),
                         i == 3100 ? QStringLiteral("-98765.25") : QStringLiteral("10"),
                         i == 1700 ? QStringLiteral("123456.125") : QStringLiteral("1")});
    });
    const QFontMetrics fm = grade.fontMetrics();
    QVERIFY(grade.columnWidth(1) > fm.horizontalAdvance(QStringLiteral("1.234.567,50")));
    // The minus sign takes room too, so the most negative amount has to be measured along with the
    // largest.
    QVERIFY(grade.columnWidth(2) > fm.horizontalAdvance(QStringLiteral("-98.765,25")));
    QVERIFY(grade.columnWidth(3) > fm.horizontalAdvance(QStringLiteral("123.456,125")));
}

namespace {

// The room a text takes in a cell of the grid (its header's font for a title).
int Precisa(const QFont& fonte, const QStringList& textos)
{
    // Widths are compared as fractions and rounded up once at the end: 61.2 becomes 62 plus the
    // margin. Callers allow one pixel of difference for rounding.
    qreal maior = 0;
    for (const QString& t : textos)
        maior = qMax(maior, QFontMetricsF(fonte).horizontalAdvance(t));
    return qCeil(maior) + MargemCelula;
}

} // namespace

// The rows go from room to spare down to too little for the titles, with short and long texts in
// between, so that each way of sharing the width is reached.
void TestModeloGrade::textoRecebeOEspaco_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("cidades");
    QTest::addColumn<bool>("preencher");

    const QStringList curtos{QStringLiteral("ANA"), QStringLiteral("BIA")};
    const QStringList longos{QStringLiteral("MARIANA APARECIDA DOS SANTOS DE OLIVEIRA"), QStringLiteral("ANA")};
    const QStringList cidadesCurtas{QStringLiteral("SP"), QStringLiteral("RJ")};
    const QStringList cidadesLongas{QStringLiteral("SAO JOSE DOS CAMPOS"), QStringLiteral("RIBEIRAO PRETO")};
    QTest::newRow("tudo cabe, sobra repartida") << 900 << curtos << cidadesCurtas << true;
    QTest::newRow("tudo cabe, sem preencher") << 900 << curtos << cidadesCurtas << false;
    QTest::newRow("nome cortado, cidade curta inteira") << 420 << longos << cidadesCurtas << true;
    QTest::newRow("nome e cidade cortados") << 420 << longos << cidadesLongas << true;
    QTest::newRow("so os titulos cabem") << 150 << longos << cidadesLongas << true;
}

void TestModeloGrade::textoRecebeOEspaco()
{
    QFETCH(int, largura);
    QFETCH(QStringList, nomes);
    QFETCH(QStringList, cidades);
    QFETCH(bool, preencher);

    // A code column designed far wider than its codes, an amount column
    // designed too narrow, and two text columns designed 2 : 1.
    QTableView grade;
    ModeloGrade m;
    QVERIFY(MostrarGrade(grade, m,
                         {ColunaGrade(QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 200, TipoColuna::Codigo),
                          ColunaGrade(QStringLiteral("NOME"), QStringLiteral("NOME"), 200),
                          ColunaGrade(QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 100),
                          ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VALOR"), 10, TipoColuna::Moeda)},
                         preencher, largura));
    const QStringList codigos{QStringLiteral("12"), QStringLiteral("7891234567895")};
    // The field order in Abrir matches the column order here, but the columns find their values by
    // name.
    m.Preencher([&](LinhasLidas& d) {
        d.Abrir({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"), QStringLiteral("VALOR")});
        for (int i = 0; i < 2; ++i)
            d.Adicionar({codigos.at(i), nomes.at(i), cidades.at(i), i == 0 ? QStringLiteral("999999999.99")
                                                                            : QStringLiteral("3")});
    });

    const QFont fonte = grade.font();
    const QFont fonteTitulo = grade.horizontalHeader()->font();
    const int espaco = grade.viewport()->width();
    // Code and amount: as wide as their widest value, whatever their design.
    QVERIFY(qAbs(grade.columnWidth(0) - Precisa(fonte, codigos)) <= 1);
    QVERIFY(qAbs(grade.columnWidth(3) - Precisa(fonte, {QStringLiteral("999.999.999,99")})) <= 1);
    // What the code and amount columns leave is all that the two text columns may share.
    const int texto = espaco - grade.columnWidth(0) - grade.columnWidth(3);
    const int nome = grade.columnWidth(1), cidade = grade.columnWidth(2);
    const QFontMetrics fmTitulo(fonteTitulo);
    // Titles are measured with the header's font, which may differ from that of the cells. A title
    // is the least width of its column.
    const int tituloNome = fmTitulo.horizontalAdvance(QStringLiteral("NOME")) + MargemCelula;
    const int tituloCidade = fmTitulo.horizontalAdvance(QStringLiteral("CIDADE")) + MargemCelula;
    const int precisaNome = qMax(Precisa(fonte, nomes), tituloNome);
    const int precisaCidade = qMax(Precisa(fonte, cidades), tituloCidade);

    if (precisaNome + precisaCidade <= texto) {
        // Nothing cut: each text whole, the room left shared 2 : 1 (or,
        // without filling, each up to its designed width).
        QVERIFY(nome >= precisaNome - 1 && cidade >= precisaCidade - 1);
        if (preencher) {
            QCOMPARE(nome + cidade, texto);
            // A spare of 90 splits into 60 and 30, and 60 - 2 * 30 is 0. One pixel moved between
            // the columns, 59 and 31, changes the difference by 3, hence the tolerance.
            QVERIFY(qAbs((nome - precisaNome) - 2 * (cidade - precisaCidade)) <= 3);
        } else {
            // Without filling, the designed width is a minimum: a longer text widens the column,
            // and a shorter one leaves it at 200 or 100.
            QCOMPARE(nome, qMax(200, precisaNome));
            QCOMPARE(cidade, qMax(100, precisaCidade));
        }
    } else if (tituloNome + tituloCidade >= texto) {
        // Not even the titles fit: the titles are kept and the grid scrolls.
        QCOMPARE(nome, tituloNome);
        QCOMPARE(cidade, tituloCidade);
        // The header's length is the sum of the column widths, so exceeding the viewport means
        // there is something to scroll.
        QVERIFY(grade.horizontalHeader()->length() > espaco);
    } else {
        // Something is cut: the text columns fill the grid exactly, a column
        // is never wider than its widest text, one whose texts fit keeps
        // them whole, and the cut ones stand 2 : 1.
        QCOMPARE(nome + cidade, texto);
        QVERIFY(nome <= precisaNome + 1 && cidade <= precisaCidade + 1);
        // A column counts as cut only when it is more than one pixel short, so rounding alone does
        // not select a wrong branch.
        const bool nomeCortado = nome < precisaNome - 1, cidadeCortada = cidade < precisaCidade - 1;
        QVERIFY(nomeCortado || cidadeCortada);
        // When both are cut, 300 pixels split into about 200 and 100. When only one is cut, the
        // other keeps just what it needs and the cut one gets the rest.
        if (nomeCortado && cidadeCortada)
            QVERIFY(qAbs(nome - 2 * cidade) <= 3);
        else if (nomeCortado)
            QVERIFY(qAbs(cidade - precisaCidade) <= 1);
        else
            QVERIFY(qAbs(nome - precisaNome) <= 1);
    }
}

void TestModeloGrade::modeloQualquerDescrito()
{
    // A model of the screen's own, its rows added one by one and removed as
    // a screen refreshes them; the columns described through the header.
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto / serviço"), QStringLiteral("Ret.")});
    // The descriptions go onto the model before DimensionarColunas is called, since a plain
    // QStandardItemModel has no ColunaGrade list to take them from.
    DescreverColuna(&m, 0, TipoColuna::Codigo, 70);
    DescreverColuna(&m, 1, TipoColuna::Texto, 190);
    DescreverColuna(&m, 2, TipoColuna::Codigo, 40);
    QTableView grade;
    grade.setModel(&m);
    // Turned on so that DimensionarColunas has something to turn off: Qt would otherwise stretch
    // the last column to the edge and undo its measured width.
    grade.horizontalHeader()->setStretchLastSection(true);
    DimensionarColunas(&grade);
    QVERIFY(!grade.horizontalHeader()->stretchLastSection());
    grade.resize(500, 200);
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));

    // The items are created with new and belong to the model once appendRow takes them.
    const auto linha = [](const QString& codigo, const QString& nome) {
        return QList<QStandardItem*>{new QStandardItem(codigo), new QStandardItem(nome), new QStandardItem(QStringLiteral("N"))};
    };
    const QFont fonte = grade.font();
    const QFont fonteTitulo = grade.horizontalHeader()->font();
    const int espaco = grade.viewport()->width();
    m.appendRow(linha(QStringLiteral("SH01"), QStringLiteral("SHAMPOO")));
    m.appendRow(linha(QStringLiteral("7891234567895"), QStringLiteral("OLEO REPARADOR DE PONTAS")));
    // No events are processed between adding the rows and reading the widths, so the columns must
    // already be up to date when they are asked for.
    QVERIFY(qAbs(grade.columnWidth(0) - Precisa(fonte, {QStringLiteral("7891234567895")})) <= 1);
    // The flag is as wide as its title, the name takes the rest.
    QVERIFY(qAbs(grade.columnWidth(2) - (QFontMetrics(fonteTitulo).horizontalAdvance(QStringLiteral("Ret.")) + MargemCelula))
            <= 1);
    QCOMPARE(grade.columnWidth(0) + grade.columnWidth(1) + grade.columnWidth(2), espaco);

    // Refreshed with short codes only: the code column narrows again.
    m.removeRows(0, m.rowCount());
    // With the 13-digit code gone, the column needs only the wider of "SH01" and its title, so an
    // earlier maximum must not be remembered.
    m.appendRow(linha(QStringLiteral("SH01"), QStringLiteral("SHAMPOO")));
    QVERIFY(qAbs(grade.columnWidth(0) - qMax(Precisa(fonte, {QStringLiteral("SH01")}),
                                             QFontMetrics(fonteTitulo).horizontalAdvance(QStringLiteral("Código"))
                                                 + MargemCelula)) <= 1);
    QCOMPARE(grade.columnWidth(0) + grade.columnWidth(1) + grade.columnWidth(2), espaco);
}

QTEST_MAIN(TestModeloGrade)
#include "test_modelograde.moc"
