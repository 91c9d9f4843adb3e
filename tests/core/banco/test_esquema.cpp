// A new database, made as the program makes one, holds every table, column
// and generator the program uses, with types the screens can read and write.
#include "core/banco/banco.h"
#include "core/banco/driverfirebird.h"
#include "core/banco/esquema.h"
#include "core/banco/etapabanco.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>
#include <algorithm>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Column types as the program uses them:
//   int, smallint, date, time, blob (text blob),
//   text(n)  variable text of n characters; "text" alone: any size,
//   char(1)  a one-character flag, CHAR(1) or VARCHAR(1),
//   number   an amount or quantity: NUMERIC/DECIMAL with four decimals, or DOUBLE,
//   float    DOUBLE or FLOAT, or NUMERIC with four decimals (exact stock balances),
//   hash     the users' password column: text of at least 128 characters,
//   any      a column only ordered by; its type does not matter.
struct TipoBanco {
    // RDB$FIELD_TYPE, one of the codes in the enum below. It gives the storage only: INTEGER and
    // NUMERIC(9,4) can share a code, so the subtype and scale must be read with it.
    int tipo = 0;
    // For the exact numeric types, 1 is NUMERIC, 2 is DECIMAL and 0 is a plain integer. For a
    // blob, 1 means text.
    int subtipo = 0;
    // Zero or negative, as Firebird stores it: -4 means four decimals.
    int escala = 0;
    // Characters rather than bytes when the catalog gives a character length; see ColunasDoBanco
    // for the fallback.
    int caracteres = 0;
    // Used only to word a failure; no check compares it.
    int precisao = 0;
};

// Firebird's RDB$FIELD_TYPE codes.
enum : int {
    FbSmallint = 7,
    FbInteger = 8,
    FbFloat = 10,
    FbDate = 12,
    FbTime = 13,
    FbChar = 14,
    FbBigint = 16,
    FbDouble = 27,
    FbVarchar = 37,
    FbBlob = 261,
};

// Puts a column's type in SQL words for the failure message in tabela(). It plays no part in
// deciding whether a type is accepted.
QString Descrever(const TipoBanco& t)
{
    // Firebird keeps NUMERIC and DECIMAL in integer storage, so a scale or a subtype of 1 or 2 has
    // to be looked at before the type code. A BIGINT code with subtype 2, precision 15 and scale
    // -4 reads as DECIMAL(15,4), where the switch below would call it BIGINT.
    const bool exato = (t.tipo == FbSmallint || t.tipo == FbInteger || t.tipo == FbBigint)
                       && (t.subtipo == 1 || t.subtipo == 2 || t.escala != 0);
    if (exato)
        return QStringLiteral("%1(%2,%3)")
            .arg(t.subtipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(t.precisao)
            .arg(-t.escala);
    switch (t.tipo) {
    case FbSmallint: return QStringLiteral("SMALLINT");
    case FbInteger: return QStringLiteral("INTEGER");
    case FbBigint: return QStringLiteral("BIGINT");
    case FbFloat: return QStringLiteral("FLOAT");
    case FbDouble: return QStringLiteral("DOUBLE PRECISION");
    case FbDate: return QStringLiteral("DATE");
    case FbTime: return QStringLiteral("TIME");
    case FbChar: return QStringLiteral("CHAR(%1)").arg(t.caracteres);
    case FbVarchar: return QStringLiteral("VARCHAR(%1)").arg(t.caracteres);
    case FbBlob: return QStringLiteral("BLOB SUB_TYPE %1").arg(t.subtipo);
    // A type outside the enum still gets a readable message with its raw code.
    default: return QStringLiteral("tipo %1").arg(t.tipo);
    }
}

// The subtype and scale must both be zero, or a NUMERIC column held in the same storage would pass
// as an integer and its decimals would be lost on reading.
bool Inteiro(const TipoBanco& t, int tipo)
{
    return t.tipo == tipo && t.subtipo == 0 && t.escala == 0;
}

// The storage width and precision are left open, so NUMERIC(9,4) and DECIMAL(15,4) both pass, but
// the scale must be exactly -4: NUMERIC(15,2) fails.
bool QuatroDecimais(const TipoBanco& t)
{
    return (t.tipo == FbSmallint || t.tipo == FbInteger || t.tipo == FbBigint)
           && (t.subtipo == 1 || t.subtipo == 2) && t.escala == -4;
}

// Whether the column's type serves the program's type; empty when it does,
// otherwise what was expected.
QString Conferir(const QString& esperado, const TipoBanco& t)
{
    // Compiled once and kept, since this runs for every column of every table. The anchors make it
    // match only the whole word: "text(40)" captures 40, while "text" alone has its own branch
    // above the match.
    static const QRegularExpression texto(QStringLiteral("^text\\((\\d+)\\)$"));
    if (esperado == QLatin1String("any"))
        return {};
    if (esperado == QLatin1String("int"))
        return Inteiro(t, FbInteger) ? QString() : QStringLiteral("INTEGER");
    if (esperado == QLatin1String("smallint"))
        return Inteiro(t, FbSmallint) ? QString() : QStringLiteral("SMALLINT");
    if (esperado == QLatin1String("date"))
        return t.tipo == FbDate ? QString() : QStringLiteral("DATE");
    if (esperado == QLatin1String("time"))
        return t.tipo == FbTime ? QString() : QStringLiteral("TIME");
    // A blob of another subtype is refused, because only subtype 1 holds text.
    if (esperado == QLatin1String("blob"))
        return t.tipo == FbBlob && t.subtipo == 1 ? QString() : QStringLiteral("BLOB SUB_TYPE TEXT");
    if (esperado == QLatin1String("number"))
        return QuatroDecimais(t) || t.tipo == FbDouble ? QString()
                                                        : QStringLiteral("NUMERIC/DECIMAL(p,4) or DOUBLE PRECISION");
    if (esperado == QLatin1String("float"))
        return QuatroDecimais(t) || t.tipo == FbDouble || t.tipo == FbFloat
                   ? QString()
                   : QStringLiteral("DOUBLE PRECISION, FLOAT or NUMERIC(p,4)");
    // Both forms hold one character, so the padding of CHAR makes no difference here, as it would
    // in a wider column.
    if (esperado == QLatin1String("char(1)"))
        return (t.tipo == FbChar || t.tipo == FbVarchar) && t.caracteres == 1 ? QString()
                                                                              : QStringLiteral("CHAR(1) or VARCHAR(1)");
    // A minimum, unlike text(n): VARCHAR(200) passes, VARCHAR(100) does not.
    if (esperado == QLatin1String("hash"))
        return t.tipo == FbVarchar && t.caracteres >= 128 ? QString() : QStringLiteral("VARCHAR(128) or wider");
    if (esperado == QLatin1String("text"))
        return t.tipo == FbVarchar ? QString() : QStringLiteral("VARCHAR");
    // The width must be equal, not just sufficient: text(40) refuses VARCHAR(50) as well as
    // VARCHAR(30), and CHAR(40) too.
    const QRegularExpressionMatch m = texto.match(esperado);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return t.tipo == FbVarchar && t.caracteres == n ? QString() : QStringLiteral("VARCHAR(%1)").arg(n);
    }
    // A mistyped word in the table list ends here as a failure, so it cannot pass unnoticed as a
    // column that was never checked.
    return QStringLiteral("(unknown type word \"%1\" in the test)").arg(esperado);
}

// The columns of a table in the new database, by name.
QHash<QString, TipoBanco> ColunasDoBanco(const QString& tabela)
{
    QHash<QString, TipoBanco> colunas;
    // A column's type is not in RDB$RELATION_FIELDS: its RDB$FIELD_SOURCE names the row of
    // RDB$FIELDS that holds it, hence the join. Catalog names can come padded with blanks, so they
    // are trimmed before they are compared or returned.
    QSqlQuery q = Executar(
        QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_SCALE, "
                       "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, F.RDB$FIELD_PRECISION "
                       "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                       "WHERE TRIM(R.RDB$RELATION_NAME) = ?"),
        {tabela});
    while (q.next()) {
        TipoBanco t;
        t.tipo = q.value(1).toInt();
        t.subtipo = q.value(2).toInt();
        t.escala = q.value(3).toInt();
        // The byte length stands in when the catalog has no character length. The two differ in a
        // multi-byte character set, where VARCHAR(40) may take 160 bytes, so the character length
        // comes first.
        t.caracteres = q.value(4).isNull() ? q.value(5).toInt() : q.value(4).toInt();
        t.precisao = q.value(6).toInt();
        colunas.insert(q.value(0).toString().trimmed(), t);
    }
    // Ends the cursor before the caller runs its next statements on the same connection.
    q.finish();
    return colunas;
}

// "NAME type, NAME type, ..." → (name, type) pairs.
QList<QPair<QString, QString>> LerColunas(const QString& lista)
{
    QList<QPair<QString, QString>> colunas;
    // An empty list gives no pairs, which is how the GERAID row asks only for the table to exist.
    // Splitting at commas works because no type word contains one.
    for (const QString& item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        // The first space ends the name. Without one, indexOf gives -1 and both halves become the
        // whole item, so "ID" alone turns into the pair (ID, ID), and Conferir then reports it as
        // an unknown type word.
        const int espaco = t.indexOf(QLatin1Char(' '));
        colunas.append({t.left(espaco), t.mid(espaco + 1).trimmed()});
    }
    return colunas;
}

} // namespace

// The class holds no state: each test builds its own AmbienteTeste, and the tests on an older
// database add a BancoAnterior beside it, so a test can be run alone or moved without touching the
// others.
class TestEsquema : public QObject
{
    Q_OBJECT
private slots:
    void tabela_data();
    void tabela();
    void geraIdTemUmaLinha();
    void empresaTemUmaLinhaComNumeradorZero();
    void agendamentoNumeraSuasLinhas();
    void passagensDeInicioEncontramTodasAsColunas();
    void indicesDoEsquemaRecriadosNoInicio();
    void bancoDoEsquemaAnteriorRecebeOsIndicesNoInicio();
    void indiceRecusadoContadoAoUsuario();
};

// One row for each table. The row's tag is the table's name as tabela() looks it up, so it must be
// written in upper case, as the catalog stores it. Columns the database has beyond those listed
// are not reported.
void TestEsquema::tabela_data()
{
    QTest::addColumn<QString>("colunas");
    QTest::addColumn<QString>("gerador"); // empty: the table has none

    QTest::newRow("ACOMPANHA") << "ID int, CODIGO text(14), PRODUTO text(20), QUANT number" << "";
    QTest::newRow("AGENDA") << "ID int, DATA text(8), HORA text(5), ATENTENDE int, CODCLI int, NOMECLI text(30), "
                               "FONE text(18), SERVICO text(20), NOMEATEN text(20), OBS blob"
                            << "AGENDA";
    // No generator is listed although ID is an int the program does not supply; how it gets filled
    // is tested in agendamentoNumeraSuasLinhas.
    QTest::newRow("AGENDAMENTO") << "ID int, DATA date, HORA_INICIO time, HORA_FIM time, FUNCIONARIO_ID int, "
                                    "CLIENTE_ID int, CLIENTE_NOME text(40), SERVICO text, VALOR number, STATUS int, "
                                    "OBSERVACAO text"
                                 << "";
    // Only the column listed is checked; the table may hold others.
    QTest::newRow("ATENDIMENTO") << "FORMAPAGA_ID int" << "";
    QTest::newRow("CABMESA") << "ID int, VENDEDOR int, MESA int, CLIENTE int, VALOR number, STATUS int, DELIVERY number"
                             << "CABMESA";
    QTest::newRow("CAIXA") << "ID int, DATA date, HISTORICO text(30), DEBITO float, CREDITO float, DESP int, CONTA int"
                           << "";
    QTest::newRow("CENTROCUSTO") << "ID int, NOME text(30), TIPO int, CODIGO int" << "";
    QTest::newRow("CHEQUES") << "ID int, BANCO number, CHEQUE number, CONTA number, EMISSAO date, VENCIMENTO date, "
                                "BAIXA date, VALOR number, CODCLI int, NOMEEMITENTE text(30), JUROS number, "
                                "FATURA text(12), VENDEDOR int, TERMINAL int, CAIXA int"
                             << "CHEQUES";
    QTest::newRow("CLIENTES") << "ID int, CODIGO int, NOME text(40), ENDERECO text(50), CIDADE text(20), ESTADO text(2), "
                                 "CEP text(9), FONE text(18), FAX text(18), VEDEDOR int, SIMBAHIA text(1), "
                                 "ULTFATURA date, LIMITE number, CENDERECO text(50), CCIDADE text(20), CESTADO text(2), "
                                 "CCEP text(9), CNPJ text(18), ESTADUAL text(18), CCNPJ text(18), CESTADUAL text(18), "
                                 "OPERADOR text(20), CONSUMO char(1), BLOQUEIO char(1), OBS blob, REF text(50), "
                                 "NUMPEDIDO int, CAPITAL number, FUNDACAO date, FILIAIS int, CANCELADO int, TROCA int, "
                                 "NASC date, DEPEN1 text(40), DEPEN2 text(40), DEPEN3 text(40), DEPEN4 text(40), "
                                 "DEPEN5 text(40), RG text(14), EMAIL text(40), CPF text(14), MEMO blob"
                              << "CLIENTES";
    QTest::newRow("COMPPED") << "ID int, CODPED int, CODIGO text(14), QUANT number, CUSTO number, IPI int, ICM int" << "";
    QTest::newRow("COMPRAS") << "ID int, CODIGO int, FORNE int, DATA date, ENTREGA date, PRAZO text(15), OBS text(60)"
                             << "";
    QTest::newRow("CONTCAIXA") << "ID int, CAIXA int, NUMEDADOR int, FECHATEMPO char(1)" << "CONTCAIXA";
    QTest::newRow("CONTDATA") << "ID int, CAIXA int, DATA date, ABERTURA number" << "CONTDATA";
    QTest::newRow("COUVER") << "ID int, CODIGO int, NOME text(30), VALOR number, VALOR2 number" << "COUVER";
    // "any" still requires the column to exist; only its type is left open.
    QTest::newRow("COZINHA2") << "HORA any" << "";
    QTest::newRow("DELICAD") << "ID int, CODIGO int, NOME text(40), ENDERECO text(40), CIDADE text(20), ESTADO text(2), "
                                "FONE text(15)"
                             << "";
    QTest::newRow("DELIVERE") << "ID int, CODIGO int, DATA date, HORA text(8), VALOR number, MOTOBOY number, "
                                 "CLIENTE text(40), FONE text(20)"
                              << "";
    QTest::newRow("DESPLOJA") << "ID int, DATA date, HISTORICO text(40), VALOR number, CAIXA int" << "DESPLOJA";
    QTest::newRow("EMPRESA") << "EMPRESA text(40), ENDERECO text(40), CIDADE text(20), ESTADO text(2), CNPJ text(20), "
                                "IESTADUAL text(20), FAX text(20), NUMERADOR int, FISCAL char(1), CHAVE text(240), "
                                "DATAFATURA date, VENDA int, SCL1 int, SCL2 int, SCL3 int, SCL4 int, SCL5 int, "
                                "SCC1 int, SCC2 int, SCC3 int, SCC4 int, SCC5 int, CANHOTO char(1), "
                                "IMPSIMPLES char(1), CORBORDA text(12), CORFUNDO text(12), CORTITULO text(12), "
                                "CORMENU text(12), UID text(100), DIGITAL text(200)"
                             << "";
    QTest::newRow("ENTREGA") << "ID int, BAIRRO text(20), TAXA float" << "";
    QTest::newRow("ESTFIC") << "ID int, CODIGO text(14), DATA date, HISTORICO text(50), ENTRADA number, SAIDA number, "
                               "NFISCAL int, PEDIDO int, VENDEDOR int, VALOR number, CLIENTE int, CCUSTO int, CAIXA int, "
                               "COMANDA text(14), CODKIT text(15)"
                            << "ESTFIC";
    // The generator is written in mixed case on purpose of the check: unquoted in SQL, Fatura and
    // FATURA are the same name, and tabela() reads it in both spellings.
    QTest::newRow("FATURA") << "ID int, NOTA int, DATA date, CLIENTE text(50), VALOR number, VENDEDOR int, "
                               "CODCLIENTE int, COMANDA int, CAIXA int, TERMINAL int, GUIA int, BALCAO int, "
                               "DELYENTREGA int, DELYTAXA float"
                            << "Fatura";
    QTest::newRow("FORMAPAGA") << "ID int, NOME text(20), VALOR float, VALOR1 float, VALOR2 float, BX char(1), CD int"
                               << "FORMAPAGA";
    QTest::newRow("FORNECEDOR") << "ID int, CODIGO int, NOME text(40), ENDERECO text(40), CIDADE text(20), "
                                   "ESTADO text(2), CEP text(9), FONE text(18), FAX text(18), ESTADUAL text(18), "
                                   "OPERADOR text(20), CNPJ text(20)"
                                << "FORNECEDOR";
    QTest::newRow("GENERO") << "ID int, CODIGO int, GENERO text(20)" << "GENERO";
    // Only the table's existence is checked here. Its single row, which the generator reads depend
    // on, has a test of its own.
    QTest::newRow("GERAID") << "" << "";
    QTest::newRow("HISTORICO") << "ID int, DATA date, VALIDADE date, SERVICO text(30), FUNCIONARIO text(30), "
                                  "OBS1 text(30), OBS2 text(30), CLIENTE int"
                               << "HISTORICO";
    QTest::newRow("KITMASTER") << "ID int, CODIGO text(10), NOME text(30), VALOT number, COMISSAO number" << "KITMASTER";
    QTest::newRow("KITPROD") << "ID int, CODIGO text(10), CODPROD text(14), QUANT number" << "KITPROD";
    QTest::newRow("MESA") << "ID int, CODIGO text(14), QUANT number, VALOR number, MESA int, NOMEP text(24), FUNC int, "
                             "RETORNO char(1)"
                          << "MESA";
    QTest::newRow("PAGARQ") << "ID int, DUPLICATA text(15), CODIGO int, EMISSAO date, VENCIMENTO date, BAIXA date, "
                               "VALOR number, JUROS number, TIPO int, IMPRESSO char(1), NOME text(30), NFISCAL int, "
                               "TOTAL number, BANCO text(10)"
                            << "PAGARQ";
    QTest::newRow("PAGFIC") << "ID int, DUPLICATA text(15), CODIGO int, DATA date, VALOR number, DC char(1), "
                               "VENCIMENTO date, JUROS number"
                            << "PAGFIC";
    QTest::newRow("PRODUTOS") << "ID int, CODIGO text(14), NOME text(40), PESO number, CUBAGEM number, IPI number, "
                                 "CLAS text(4), CLASSE int, VALOR number, UNIDADE text(2), ESTOQUE number, CUSTO number, "
                                 "MEDIO number, FORNECEDOR int, MINIMO number, COMPOSICAO char(1), IMPFISCAL text(4), "
                                 "TIPO char(1), LOCACAO text(5), MEMO blob, ESTGERAL float, CONTROLE float, "
                                 "ENTRADA float, SAIDA float, TIPOPROD text(15), ESTOQUEATUAL float"
                              << "PRODUTOS";
    // SENHA is the one column with the hash word, so widening it is allowed, while every text(n)
    // column in this list must keep its exact width.
    QTest::newRow("QUIRVEL") << "ID int, NOME text(15), SENHA hash, MASTER char(1), RECEBER char(1), ESTOQUE char(1), "
                                "PAGAR char(1), CHAVE int"
                             << "QUIRVEL";
    QTest::newRow("RECARQ") << "ID int, DUPLICATA text(15), CODIGO int, EMISSAO date, VENCIMENTO date, BAIXA date, "
                               "VALOR number, JUROS number, TIPO int, IMPRESSO char(1), NOME text(50), NFISCAL int, "
                               "TOTAL number, BANCO text(10), VENDEDOR int, CAIXA int, CAIXABAIXA int, VALOR1 number, "
                               "VALOR2 number, VALOR3 number, TERMINAL int, GUIA int"
                            << "RECARQ";
    QTest::newRow("RECFIC") << "ID int, DUPLICATA text(15), CODIGO int, DATA date, VALOR number, DC char(1), "
                               "VENCIMENTO date, JUROS number"
                            << "RECFIC";
    QTest::newRow("SANGRIA") << "ID int, CAIXA int, VALOR float, DC char(1), HISTORICO text(25), TERMINAL int" << "";
    QTest::newRow("SERVICO") << "ID int, DATA date, TIPO int, CODIGO int, VALOR number, CONTROLE int, CLIENTE int, "
                                "CAIXA int, SERVICO text(14), COMISSAO number, SERVICONOME text(40), COMANDA text(14)"
                             << "SERVICO";
    QTest::newRow("TIPBAIXA") << "ID int, CODIGO int, NOME text(20)" << "TIPBAIXA";
    QTest::newRow("TIPOS") << "ID int, CODIGO int, NOME text(20), QUANT number, VALOR number" << "TIPOS";
    QTest::newRow("VALES") << "ID int, CODIGO int, DATA date, HISTORICO text(40), DEBITO number, CREDITO number"
                           << "VALES";
    QTest::newRow("VENDEDOR") << "ID int, CODIGO int, NOME text(30), ENDERECO text(30), CIDADE text(20), ESTADO text(2), "
                                 "CNPJ text(20), ESTADUAL text(20), CEP text(10), VALOR number, FONE text(14), "
                                 "ALUGUEL float, MATERIAIS blob, ADMISSAO date, SALARIO float, TIPOAGENDA smallint"
                              << "VENDEDOR";
}

// Runs once for each table: the table must exist, then its columns must fit, then its generator,
// if it has one, must count by one. A failed check ends the run for that table, so the later ones
// are not reached.
void TestEsquema::tabela()
{
    QFETCH(QString, colunas);
    QFETCH(QString, gerador);
    const QString tabela = QString::fromLatin1(QTest::currentDataTag());
    AmbienteTeste ambiente;

    // A table of the user's, not a view.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = ? "
                                       "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"),
                        {tabela})
                 .toInt(),
             1);

    // Read once for the whole table; the loop below then only looks names up in memory.
    const QHash<QString, TipoBanco> existentes = ColunasDoBanco(tabela);
    // Problems are gathered and reported together, so one run shows every column that is missing
    // or has the wrong type, not just the first.
    QStringList problemas;
    for (const auto& [coluna, tipo] : LerColunas(colunas)) {
        // The lookup is case-sensitive, so the names in the list must be in upper case like those
        // of the catalog.
        const auto achada = existentes.constFind(coluna);
        if (achada == existentes.constEnd()) {
            problemas << QStringLiteral("%1 is missing").arg(coluna);
            continue;
        }
        const QString esperado = Conferir(tipo, *achada);
        if (!esperado.isEmpty())
            problemas << QStringLiteral("%1 is %2, expected %3 (%4)").arg(coluna, Descrever(*achada), esperado, tipo);
    }
    // The joined text is the failure message, such as "NOME is VARCHAR(30), expected VARCHAR(40)
    // (text(40))".
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1String("; "))));

    if (gerador.isEmpty())
        return;
    // The catalog stores an unquoted name in upper case and the comparison is exact, so "Fatura"
    // has to be looked up as FATURA.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = ? "
                                       "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
                        {gerador.toUpper()})
                 .toInt(),
             1);
    // Both forms of the generator read in use; each gives the next number.
    QSqlQuery q = Executar(QStringLiteral("SELECT GEN_ID(%1,1) AS teste FROM GeraID").arg(gerador));
    // The generator's name is put into the SQL text because GEN_ID takes an identifier there,
    // which cannot be bound as a parameter.
    QVERIFY(q.next());
    const qint64 primeiro = q.value(0).toLongLong();
    // GEN_ID runs once for each row read, so a second row in GeraID would use up a number and
    // return two values. Exactly one row must come back.
    QVERIFY(!q.next());
    q.finish();
    QVERIFY(primeiro > 0);
    // Nothing else may draw from the generator between these reads. If the first gave 1, this
    // gives 2 and the upper-case spelling gives 3, which shows that both spellings reach the same
    // counter and that no number is skipped.
    QCOMPARE(ProximoId(gerador), primeiro + 1);
    QCOMPARE(ProximoId(gerador.toUpper()), primeiro + 2);
}

void TestEsquema::geraIdTemUmaLinha()
{
    AmbienteTeste ambiente;
    // With no row, the SELECT GEN_ID form used in tabela() would return no number; with two, it
    // would return two.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
}

void TestEsquema::empresaTemUmaLinhaComNumeradorZero()
{
    AmbienteTeste ambiente;
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
    const QVariant numerador = ValorUnico(QStringLiteral("SELECT FIRST 1 NUMERADOR FROM EMPRESA"));
    // Checked before the value, because a null QVariant also converts to 0 and would pass the
    // comparison below.
    QVERIFY(!numerador.isNull());
    QCOMPARE(numerador.toInt(), 0);
}

void TestEsquema::agendamentoNumeraSuasLinhas()
{
    AmbienteTeste ambiente;
    // ID is left out of the column list, so the database itself has to number the row.
    const QString inserir =
        QStringLiteral("INSERT INTO AGENDAMENTO (DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, CLIENTE_ID, CLIENTE_NOME, "
                       "SERVICO, VALOR, STATUS, OBSERVACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The value goes in as the text "45.5", and the database converts it to the column's type.
    Executar(inserir, {QDate(2026, 12, 17), QTime(9, 0), QTime(10, 0), 1, 5, QStringLiteral("ANA"),
                       QStringLiteral("CORTE"), QStringLiteral("45.5"), 0, QStringLiteral("PRIMEIRA VEZ")});
    // A walk-in client: no client, no value, no note.
    Executar(inserir, {QDate(2026, 12, 17), QTime(10, 0), QTime(10, 30), 1, QVariant(), QStringLiteral("AVULSO"),
                       QStringLiteral("ESCOVA"), QVariant(), 0, QVariant()});

    // The start times differ (9:00 and 10:00), so the order is fixed: ANA first, then AVULSO.
    QSqlQuery q = Executar(QStringLiteral("SELECT ID, CLIENTE_NOME, CLIENTE_ID FROM AGENDAMENTO ORDER BY HORA_INICIO"));
    QVERIFY(q.next());
    // A null ID would become 0 in toInt(), so it is ruled out first.
    QVERIFY(!q.value(0).isNull());
    const int primeiro = q.value(0).toInt();
    QCOMPARE(q.value(1).toString(), QStringLiteral("ANA"));
    QVERIFY(q.next());
    QVERIFY(!q.value(0).isNull());
    const int segundo = q.value(0).toInt();
    QCOMPARE(q.value(1).toString(), QStringLiteral("AVULSO"));
    // The missing client must stay null and not turn into client 0.
    QVERIFY(q.value(2).isNull());
    QVERIFY(!q.next());
    q.finish();
    QVERIFY(primeiro > 0);
    // Only different IDs are required; that the second is higher is not part of what is tested.
    QVERIFY(segundo != primeiro);
}

void TestEsquema::passagensDeInicioEncontramTodasAsColunas()
{
    AmbienteTeste ambiente;
    // Both passes must return 0 on a database just made from today's schema, and the second runs
    // on what the first left.
    QCOMPARE(Esquema::PrimeiraPassagem(Conexao()), 0);
    QCOMPARE(Esquema::SegundaPassagem(Conexao()), 0);
}

void TestEsquema::indicesDoEsquemaRecriadosNoInicio()
{
    AmbienteTeste ambiente;
    // Asks the catalog again at each call, so the same lambda serves before the drop, after it and
    // after the rebuild.
    const auto indices = [] {
        return ValorUnico("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_AGENDAMENTO_DATA'").toInt();
    };
    // A new database has them; the start-up step finds nothing to do.
    QCOMPARE(indices(), 1);
    QCOMPARE(Esquema::CriarIndices(Conexao()), 0);
    // An older database without them gets them at start-up.
    Executar(QStringLiteral("DROP INDEX IX_AGENDAMENTO_DATA"));
    QCOMPARE(indices(), 0);
    // The count returned covers whatever the call had to create, so this asks for at least one;
    // the next line checks that the dropped index is among them.
    QVERIFY(Esquema::CriarIndices(Conexao()) >= 1);
    QCOMPARE(indices(), 1);
    // One left inactive (a data wipe stopped while freeing its space) is
    // built again.
    const auto inativos = [] {
        // Counts inactive indexes of the whole database, not just the one switched off below. A
        // null flag means active, hence the COALESCE.
        return ValorUnico("SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$INDEX_INACTIVE, 0) = 1").toInt();
    };
    Executar(QStringLiteral("ALTER INDEX IX_ESTFIC_CODIGO_DATA INACTIVE"));
    QCOMPARE(inativos(), 1);
    // Exactly one: the others exist and are active, so an index that is rebuilt counts in the
    // result just like one that is created.
    QCOMPARE(Esquema::CriarIndices(Conexao()), 1);
    QCOMPARE(inativos(), 0);
    // Successful index work must not put any dialog in front of the user.
    QCOMPARE(ambiente.Dialogos->Registros().size(), 0);
}

namespace {

// The plain indexes a schema script creates.
QStringList IndicesDoScript(const QStringList& comandos)
{
    // Takes CREATE INDEX and CREATE DESCENDING INDEX and captures the name. CREATE UNIQUE INDEX
    // does not match, nor does a statement with anything before CREATE. For "CREATE DESCENDING
    // INDEX IX_A ON T (B)" it captures IX_A.
    static const QRegularExpression indice(QStringLiteral("^CREATE\\s+(?:DESCENDING\\s+)?INDEX\\s+(\\w+)"));
    QStringList nomes;
    for (const QString& c : comandos) {
        const QRegularExpressionMatch m = indice.match(c);
        if (m.hasMatch())
            nomes << m.captured(1);
    }
    return nomes;
}

// The IX_ prefix leaves out the indexes Firebird makes for keys and constraints. The result is
// sorted because the tests compare it with a sorted list of names from the script.
QStringList IndicesDoBanco(QSqlDatabase db)
{
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "AND RDB$INDEX_NAME STARTING WITH 'IX_' ORDER BY 1"));
}

// A database made by the schema of the previous version (dados/
// esquema_anterior.sql, as it was before the indexes of each slice of
// history), open under the name "anterior" for the life of the object.
class BancoAnterior
{
public:
    // A failure to open the script leaves FDb closed instead of stopping here, since a constructor
    // cannot fail a Qt test. The tests therefore check isOpen() before anything else.
    BancoAnterior()
    {
        QFile arquivo(QFINDTESTDATA("dados/esquema_anterior.sql"));
        if (!arquivo.open(QIODevice::ReadOnly))
            return;
        const QString caminho = FPasta.filePath(QStringLiteral("anterior.fdb"));
        // The file has to exist before it can be opened. The old script then runs statement by
        // statement on the new connection, in the script's order.
        Esquema::CriarBanco(caminho, QStringLiteral("SYSDBA"), QString());
        FDb = AbrirConexao(Nome, caminho, QString());
        if (FDb.isOpen())
            for (const QString& c : Esquema::Comandos(QString::fromUtf8(arquivo.readAll())))
                Executar(FDb, c);
    }
    ~BancoAnterior()
    {
        FDb.close();
        // removeDatabase wants no QSqlDatabase object still holding the connection, so the member
        // is replaced by an empty one after closing and before the name is removed.
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(Nome);
    }
    // Returned by reference so that a test keeps no copy of the handle, which would outlive its
    // use and hold the connection when the destructor removes it.
    QSqlDatabase& Db() { return FDb; }

private:
    // The connection name is fixed, so only one BancoAnterior may exist at a time.
    inline static const QString Nome = QStringLiteral("anterior");
    // Declared before FDb, so it is destroyed after it. The destructor has closed the database by
    // then, and the folder can be deleted with the file in it.
    QTemporaryDir FPasta;
    QSqlDatabase FDb;
};

// The step of the database calls named while each CREATE INDEX or ALTER
// INDEX was prepared, and whether the user could have stopped it.
class EtapasDosIndices
{
public:
    EtapasDosIndices()
    {
        // The callback keeps a pointer to this object, so it must be taken away before the object
        // goes; the destructor does that.
        ObservarPlanos([this](const QString& sql, const QString&) {
            // SELECTs are skipped so that queries which merely mention an index do not add a step.
            // The spaces around INDEX keep names such as RDB$INDICES from matching.
            if (sql.contains(QLatin1String(" INDEX ")) && !sql.startsWith(QLatin1String("SELECT")))
                FEtapas << EtapaBanco::Atual() + (EtapaBanco::CancelamentoPermitido() ? QStringLiteral(" (cancelável)") : QString());
        });
    }
    // An empty callback ends the observation, so the object must live only around the calls to be
    // recorded.
    ~EtapasDosIndices() { ObservarPlanos({}); }
    const QStringList& Etapas() const { return FEtapas; }

private:
    QStringList FEtapas;
};

} // namespace

// A database made by the schema of the previous version gets every index of
// today's schema at start-up, each named as a step the user may not stop,
// and no row changes.
void TestEsquema::bancoDoEsquemaAnteriorRecebeOsIndicesNoInicio()
{
    AmbienteTeste ambiente;
    BancoAnterior anterior;
    QSqlDatabase& db = anterior.Db();
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    // Taken before CriarIndices runs; the number of missing indexes is worked out from it.
    const QStringList antes = IndicesDoBanco(db);
    // Confirms that the old script really lacks newer indexes. If it were replaced by a current
    // one, the rest of the test would have nothing to prove.
    QVERIFY(!antes.contains(QStringLiteral("IX_SERVICO_CLIENTE_CAIXA")));
    QVERIFY(!antes.contains(QStringLiteral("IX_CLIENTES_NOME_CODIGO")));
    // A salon's rows, two clients of the same name among them.
    Executar(db, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 10, 'MARIA')"));
    Executar(db, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 11, 'MARIA')"));
    Executar(db, QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, CODCLIENTE, VALOR) VALUES (1, 5, 3, 10, 20)"));
    Executar(db, QStringLiteral("INSERT INTO SERVICO (ID, CLIENTE, CAIXA, VALOR) VALUES (1, 10, 3, 20)"));
    Executar(db, QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, CAIXA, VALOR) VALUES (1, 10, 3, 20)"));
    // Gives two rows: client 10 with note 5, service 1 and receivable 1, and client 11 with nulls
    // for all three. The left joins keep the client without movements in the comparison.
    const QString todas = QStringLiteral(
        "SELECT C.CODIGO, C.NOME, F.NOTA, S.ID, R.ID FROM CLIENTES C LEFT JOIN FATURA F ON F.CODCLIENTE = C.CODIGO "
        "LEFT JOIN SERVICO S ON S.CLIENTE = C.CODIGO LEFT JOIN RECARQ R ON R.CODIGO = C.CODIGO ORDER BY C.ID");
    const QStringList linhas = ApoioConsulta::Linhas(db, todas);

    const QStringList novos = IndicesDoScript(Esquema::Comandos());
    // How many of today's indexes the old database lacks. Worked out here from the script, so
    // adding an index to the schema needs no change in this test.
    const int faltavam = static_cast<int>(std::count_if(novos.cbegin(), novos.cend(),
                                                        [&](const QString& i) { return !antes.contains(i); }));
    // Keeps the test from passing with little or nothing to create.
    QVERIFY(faltavam >= 10);
    {
        // The inner scope ends the recording right after the comparison, before the queries
        // further down.
        EtapasDosIndices etapas;
        QCOMPARE(Esquema::CriarIndices(db), faltavam);
        QStringList esperadas;
        // With 12 missing, the steps run from "índice 1 de 12" to "índice 12 de 12", one for each
        // statement. A step the user could stop would carry the extra suffix and make the lists
        // differ.
        for (int i = 1; i <= faltavam; ++i)
            esperadas << QStringLiteral("Atualizando o banco de dados: índice %1 de %2…").arg(i).arg(faltavam);
        QCOMPARE(etapas.Etapas(), esperadas);
    }
    // The step's name must be cleared once the work ends, or later calls would still appear under
    // it.
    QCOMPARE(EtapaBanco::Atual(), QString());
    QStringList esperados = novos;
    esperados.sort();
    // Equality works both ways: no index of the script is missing, and no IX_ index remains that
    // the script does not have.
    QCOMPARE(IndicesDoBanco(db), esperados);
    QCOMPARE(ApoioConsulta::Linhas(db, todas), linhas);
    QCOMPARE(ambiente.Dialogos->Registros().size(), 0);
    // The next start-up finds nothing to do.
    QCOMPARE(Esquema::CriarIndices(db), 0);
}

// An older database whose column of an index was widened past what an
// index key holds: the index the database refuses is told to the user by
// its name and why, in Portuguese (the engine's text stays in the log); the
// others are created and the start-up goes on. The next start tries it
// again and tells it again.
void TestEsquema::indiceRecusadoContadoAoUsuario()
{
    AmbienteTeste ambiente;
    BancoAnterior anterior;
    QSqlDatabase& db = anterior.Db();
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    // The column is widened while its index does not exist yet, so the ALTER itself goes through
    // and the refusal comes only when CriarIndices tries to build the index.
    Executar(db, QStringLiteral("ALTER TABLE SERVICO ALTER COLUMN SERVICO TYPE VARCHAR(8000)"));
    Executar(db, QStringLiteral("INSERT INTO SERVICO (ID, SERVICO, CAIXA) VALUES (1, 'CORTE', 3)"));
    const QStringList antes = IndicesDoBanco(db);
    // The index must be absent at the start, or there would be no attempt to refuse.
    QVERIFY(!antes.contains(QStringLiteral("IX_SERVICO_SERVICO")));
    const QStringList novos = IndicesDoScript(Esquema::Comandos());
    const int faltavam = static_cast<int>(std::count_if(novos.cbegin(), novos.cend(),
                                                        [&](const QString& i) { return !antes.contains(i); }));

    // The result counts indexes created, not attempted: with 12 missing and one refused, it is 11.
    // The refusal does not stop the ones that come after it.
    QCOMPARE(Esquema::CriarIndices(db), faltavam - 1);
    QStringList esperados = novos;
    esperados.removeOne(QStringLiteral("IX_SERVICO_SERVICO"));
    esperados.sort();
    QCOMPARE(IndicesDoBanco(db), esperados);
    // The whole list is compared, so exactly one dialog may appear, and its text must name the
    // index, its table and the reason.
    QCOMPARE(ambiente.Dialogos->Textos(),
             QStringList{QStringLiteral(
                 "A atualização do banco de dados não conseguiu criar este índice:\n\n- IX_SERVICO_SERVICO (tabela "
                 "SERVICO): as colunas do índice são largas demais para a chave de um índice.\n\nO programa funciona "
                 "sem ele, mas as consultas que o usam podem ficar lentas. Na próxima abertura do programa a criação "
                 "será tentada de novo; os detalhes técnicos ficaram no registro do sistema.")});
    // The refused index must leave the row and its text as they were.
    QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT SERVICO FROM SERVICO")).toString(), QStringLiteral("CORTE"));

    // Forgets the first dialog, so the count below belongs to the second call alone.
    ambiente.Dialogos->Limpar();
    // Zero here does not mean that nothing was tried: the other indexes already exist, and the
    // refused one is tried again but not counted.
    QCOMPARE(Esquema::CriarIndices(db), 0);
    QCOMPARE(ambiente.Dialogos->Registros().size(), 1);
    QVERIFY(ambiente.Dialogos->Textos().first().contains(QStringLiteral("IX_SERVICO_SERVICO")));
}

// The include below brings in the code moc generates for the Q_OBJECT class; it is needed because
// the class is declared in a .cpp file and not in a header.
QTEST_MAIN(TestEsquema)
#include "test_esquema.moc"
