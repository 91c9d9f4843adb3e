// The program's database driver: exact decimals both ways, the column types
// the schema uses, rows read forward and back, parameters, texts of every
// length, the engine's errors in Portuguese, and a silent server that does
// not freeze start-up.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/banco/driverfirebird.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TestDriverFirebird : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Before servidorMudoNaoTravaAEntrada, which leaves the connection closed.
    void planoDoComando_data();
    void planoDoComando();
    void planosObservados();
    void decimaisExatos_data();
    void decimaisExatos();
    void tiposDeColuna();
    void leituraParaTrasENomes();
    void parametrosNomeadosERetorno();
    void textosDeTodosOsTamanhos_data();
    void textosDeTodosOsTamanhos();
    void errosDoMotorEmPortugues_data();
    void errosDoMotorEmPortugues();
    void transacaoDeEscritaEInstantaneo();
    void esperaDeBloqueioTermina();
    void servidorMudoNaoTravaAEntrada();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestDriverFirebird::initTestCase()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    Executar(QStringLiteral("CREATE TABLE T_DEC (ID INTEGER NOT NULL PRIMARY KEY, V NUMERIC(18,4), "
                            "P NUMERIC(9,2), D DOUBLE PRECISION)"));
    Executar(QStringLiteral("CREATE TABLE T_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, "
                            "B BIGINT, F FLOAT, C CHAR(3), V VARCHAR(20), M BLOB SUB_TYPE TEXT, "
                            "DT DATE, HR TIME, TS TIMESTAMP)"));
    Executar(QStringLiteral("CREATE TABLE T_TEXTO (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), "
                            "M BLOB SUB_TYPE TEXT)"));
}

void TestDriverFirebird::cleanupTestCase() { FAmbiente.reset(); }

void TestDriverFirebird::planoDoComando_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("plano");
    QTest::newRow("tabela inteira") << "SELECT ID FROM T_DEC" << "PLAN (T_DEC NATURAL)";
    QTest::newRow("pela chave") << "SELECT V FROM T_DEC D WHERE D.ID = ?" << "PLAN (D INDEX (RDB$PRIMARY%1))";
    QTest::newRow("na ordem da chave") << "SELECT FIRST 3 ID FROM T_DEC ORDER BY ID" << "PLAN (T_DEC ORDER RDB$PRIMARY%1)";
    QTest::newRow("sem tabela") << "SELECT 1 FROM RDB$DATABASE" << "PLAN (RDB$DATABASE NATURAL)";
    QTest::newRow("alteração") << "UPDATE T_DEC SET V = 1 WHERE ID = ?" << "PLAN (T_DEC INDEX (RDB$PRIMARY%1))";
}

// The engine's plan of a prepared statement, as isql's SET PLAN shows it.
void TestDriverFirebird::planoDoComando()
{
    QFETCH(QString, sql);
    QFETCH(QString, plano);
    const QString chave = ValorUnico(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                                    "WHERE RDB$RELATION_NAME = 'T_DEC' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"))
                              .toString();
    QSqlQuery q(Conexao());
    QVERIFY(q.prepare(sql));
    QCOMPARE(PlanoConsulta(q), QString(plano).replace(QStringLiteral("RDB$PRIMARY%1"), chave));
    // Not this driver's statement, or none: no plan.
    QCOMPARE(PlanoConsulta(QSqlQuery()), QString());
}

// Every statement prepared while an observer is set reaches it with its
// plan; once it is removed, none.
void TestDriverFirebird::planosObservados()
{
    QStringList vistos;
    ObservarPlanos([&](const QString& sql, const QString& plano) { vistos << sql + QStringLiteral(" => ") + plano; });
    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM T_DEC WHERE ID > ?"), {0});
    ObservarPlanos({});
    ValorUnico(QStringLiteral("SELECT COUNT(*) FROM T_DEC"));
    QCOMPARE(vistos.size(), 1);
    QVERIFY2(vistos.at(0).startsWith(QStringLiteral("SELECT COUNT(*) FROM T_DEC WHERE ID > ? => PLAN (T_DEC INDEX (RDB$PRIMARY")),
             qPrintable(vistos.at(0)));
}

void TestDriverFirebird::decimaisExatos_data()
{
    QTest::addColumn<QString>("valor"); // as the program writes it
    QTest::addColumn<QString>("lido");  // as the driver hands it over
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("cem mil") << "100000" << "100000";
    QTest::newRow("um milhao e meio") << "1500000" << "1500000";
    QTest::newRow("um decimilesimo") << "0.0001" << "0.0001";
    QTest::newRow("cinco decimilesimos") << "0.0005" << "0.0005";
    QTest::newRow("negativo") << "-80" << "-80";
    QTest::newRow("doze digitos") << "123456789012.3456" << "123456789012.3456";
    QTest::newRow("maior NUMERIC(18,4)") << "922337203685477.5807" << "922337203685477.5807";
    QTest::newRow("menor NUMERIC(18,4)") << "-922337203685477.5807" << "-922337203685477.5807";
    QTest::newRow("centavos") << "2500.75" << "2500.75";
    QTest::newRow("nulo") << "" << "";
}

void TestDriverFirebird::decimaisExatos()
{
    QFETCH(QString, valor);
    QFETCH(QString, lido);
    const bool nulo = valor.isEmpty();
    const Dinheiro d = Dinheiro::DeTexto(valor);
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    // Bound from the money type, from its text and from a plain string.
    ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (1, :V)"),
                             {{QStringLiteral("V"), nulo ? QVariant() : QVariant::fromValue(d)}});
    ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (2, :V)"),
                             {{QStringLiteral("V"), nulo ? TextoNulo() : d.ParaVariant()}});
    ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (3, :V)"),
                             {{QStringLiteral("V"), nulo ? TextoNulo() : QVariant(valor)}});
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT ID, V FROM T_DEC ORDER BY ID"));
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        const QVariant v = q.value(1);
        QCOMPARE(v.isNull(), nulo);
        if (!nulo) {
            QCOMPARE(v.toString(), lido);
            bool ok = false;
            QCOMPARE(Dinheiro::DeVariant(v, &ok), d);
            QVERIFY(ok);
        }
    }
    QCOMPARE(linhas, 3);
    // Summed in SQL, read exactly.
    if (!nulo && !valor.startsWith(QLatin1Char('-')) && d < Dinheiro::DeTexto(u"300000000000000")) {
        const QVariant soma = ValorNomeado(Conexao(), QStringLiteral("SELECT SUM(V) FROM T_DEC"));
        QCOMPARE(Dinheiro::DeVariant(soma), d * 3);
    }
    // Found by an equal value bound from the money type.
    if (!nulo)
        QCOMPARE(ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM T_DEC WHERE V = :V"),
                              {{QStringLiteral("V"), QVariant::fromValue(d)}})
                     .toInt(),
                 3);
}

void TestDriverFirebird::tiposDeColuna()
{
    Executar(QStringLiteral("DELETE FROM T_TIPOS"));
    const QString longo = QString(20000, QLatin1Char('x')) + QStringLiteral(" ção");
    Executar(QStringLiteral("INSERT INTO T_TIPOS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {1, -32768, 2147483647, Q_INT64_C(9007199254740993), 1.5, QStringLiteral("é"),
              QStringLiteral("Salão Açaí"), longo, QDate(2026, 2, 28), QTime(23, 59, 58, 120),
              QDateTime(QDate(1999, 12, 31), QTime(8, 5, 0))});
    Executar(QStringLiteral("INSERT INTO T_TIPOS (ID) VALUES (2)"));
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT S, I, B, F, C, V, M, DT, HR, TS FROM T_TIPOS "
                                                            "ORDER BY ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), -32768);
    QCOMPARE(q.value(1).toInt(), 2147483647);
    QCOMPARE(q.value(2).toLongLong(), Q_INT64_C(9007199254740993));
    QCOMPARE(q.value(3).toDouble(), 1.5);
    QCOMPARE(q.value(4).toString(), QStringLiteral("é  ")); // CHAR(3): three characters
    QCOMPARE(q.value(5).toString(), QStringLiteral("Salão Açaí"));
    QCOMPARE(q.value(6).toString(), longo);
    QCOMPARE(q.value(7).toDate(), QDate(2026, 2, 28));
    QCOMPARE(q.value(8).toTime(), QTime(23, 59, 58, 120));
    QCOMPARE(q.value(9).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(8, 5, 0)));
    QVERIFY(q.next());
    for (int i = 0; i < 10; ++i)
        QVERIFY2(q.value(i).isNull(), qPrintable(QString::number(i)));
    QVERIFY(!q.next());
    // A text for a date parameter, and a date for a text one.
    QCOMPARE(ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM T_TIPOS WHERE DT = :D"),
                          {{QStringLiteral("D"), QStringLiteral("2026-02-28")}})
                 .toInt(),
             1);
    // Rows changed.
    QCOMPARE(AlteradasNomeado(Conexao(), QStringLiteral("UPDATE T_TIPOS SET S = 1")), 2);
    QCOMPARE(AlteradasNomeado(Conexao(), QStringLiteral("DELETE FROM T_TIPOS WHERE ID = 99")), 0);
}

void TestDriverFirebird::leituraParaTrasENomes()
{
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    for (int i = 1; i <= 5; ++i)
        Executar(QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (?, ?)"), {i, i * 10});
    QSqlQuery q(Conexao());
    QVERIFY(q.exec(QStringLiteral("SELECT ID AS CODIGO, V FROM T_DEC ORDER BY ID")));
    QCOMPARE(q.record().fieldName(0), QStringLiteral("CODIGO"));
    QCOMPARE(q.record().indexOf(QStringLiteral("V")), 1);
    QVERIFY(q.last());
    QCOMPARE(q.value(0).toInt(), 5);
    QVERIFY(q.first());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.seek(3));
    QCOMPARE(q.value(QStringLiteral("V")).toString(), QStringLiteral("40"));
    QVERIFY(q.previous());
    QCOMPARE(q.value(0).toInt(), 3);
    q.finish();
    // Read forward only, a second execution of the same statement.
    QSqlQuery f(Conexao());
    f.setForwardOnly(true);
    QVERIFY(f.prepare(QStringLiteral("SELECT ID FROM T_DEC WHERE ID > ? ORDER BY ID")));
    for (int desde : {0, 3}) {
        f.bindValue(0, desde);
        QVERIFY(f.exec());
        QList<int> ids;
        while (f.next())
            ids << f.value(0).toInt();
        QCOMPARE(ids.size(), 5 - desde);
        QCOMPARE(ids.first(), desde + 1);
    }
}

void TestDriverFirebird::parametrosNomeadosERetorno()
{
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    // One name twice.
    ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("INSERT INTO T_DEC (ID, V, P) VALUES (:N, :N, :N)"),
                             {{QStringLiteral("N"), 7}});
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT ID, V, P FROM T_DEC")), QStringList{"7|7|7"});
    // RETURNING hands its row over.
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("UPDATE T_DEC SET V = V + :D WHERE ID = 7 RETURNING V"),
                                  {{QStringLiteral("D"), Dinheiro::DeTexto(u"0.0001").ParaVariant()}});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("7.0001"));
    QCOMPARE(q.numRowsAffected(), 1);
    q.finish();
    // Generators.
    const int a = ProximoId(QStringLiteral("CLIENTES"));
    QCOMPARE(ProximoId(QStringLiteral("CLIENTES")), a + 1);
}

namespace {

// How a statement with a text parameter ends.
enum class Fim {
    Linhas,     // it runs; `linhas` rows match (or are written)
    Truncado,   // the engine refuses a text longer than the type it expects
    Recusado,   // the driver refuses a text longer than a parameter carries
};

// A text of exactly `bytes` bytes in UTF-8: ASCII "A"s, or two-byte "Ç"s
// (and one "A" when the count is odd).
QString TextoDeBytes(int bytes, bool multibyte)
{
    if (!multibyte)
        return QString(bytes, QLatin1Char('A'));
    return QString(bytes / 2, QChar(0x00C7)) + (bytes % 2 ? QStringLiteral("A") : QString());
}

} // namespace

void TestDriverFirebird::textosDeTodosOsTamanhos_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("fim");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("escrita");

    // The rows compared with: V holds 20 "A"s (row 1) and 20 "Ç"s (row 2),
    // the column's whole length.
    const int coluna = 20;
    // The placeholder typed like the column beside it (bare), and typed by
    // the statement itself as the widest text a parameter can hold in UTF-8.
    const QString proprio = QStringLiteral("CAST(:T AS VARCHAR(8191))");
    const struct {
        const char* nome;
        QString operador;
    } comparacoes[] = {
        {"igual", QStringLiteral("=")},
        {"like", QStringLiteral("LIKE")},
        {"containing", QStringLiteral("CONTAINING")},
        {"starting with", QStringLiteral("STARTING WITH")},
    };
    for (const bool multibyte : {false, true}) {
        const char* escrita = multibyte ? "utf8" : "ascii";
        // Sizes in bytes; in UTF-8 the column's length and one more are
        // counted in characters (two bytes each).
        const int porCaractere = multibyte ? 2 : 1;
        const QList<int> tamanhos{0, 1, coluna * porCaractere, (coluna + 1) * porCaractere, 100, 32767, 32768, 40000};
        for (const int bytes : tamanhos) {
            const QString texto = TextoDeBytes(bytes, multibyte);
            const int caracteres = static_cast<int>(texto.toUcs4().size());
            const bool longoDemais = bytes > 32767;
            // The rows a text that fits finds: the empty text is contained
            // in (and starts) both rows; "A" starts and is contained in row
            // 1 only; the whole column's text equals its own row only.
            for (const auto& c : comparacoes) {
                const bool contem = c.operador == QLatin1String("CONTAINING") || c.operador == QLatin1String("STARTING WITH");
                int achadas = 0;
                if (caracteres == 0)
                    achadas = contem ? 2 : 0;
                else if (caracteres == 1)
                    achadas = contem ? 1 : 0;
                else if (caracteres == coluna)
                    achadas = 1;
                for (const bool tipado : {false, true}) {
                    const QString sql = QStringLiteral("SELECT COUNT(*) FROM T_TEXTO WHERE V %1 %2")
                                            .arg(c.operador, tipado ? proprio : QStringLiteral(":T"));
                    Fim fim = Fim::Linhas;
                    if (longoDemais)
                        fim = Fim::Recusado;
                    else if (caracteres > (tipado ? 8191 : coluna))
                        fim = Fim::Truncado;
                    QTest::addRow("%s %d bytes %s %s", escrita, bytes, c.nome, tipado ? "tipado" : "como a coluna")
                        << sql << texto << int(fim) << (caracteres > coluna ? 0 : achadas) << false;
                }
            }
            // Written into the VARCHAR(20): whole, or refused with nothing
            // written; into the BLOB: always whole.
            const Fim varchar = longoDemais ? Fim::Recusado : caracteres > coluna ? Fim::Truncado : Fim::Linhas;
            QTest::addRow("%s %d bytes insert varchar", escrita, bytes)
                << QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (3, :T)") << texto << int(varchar) << 1 << true;
            QTest::addRow("%s %d bytes insert blob", escrita, bytes)
                << QStringLiteral("INSERT INTO T_TEXTO (ID, M) VALUES (3, :T)") << texto << int(Fim::Linhas) << 1 << true;
        }
    }
}

void TestDriverFirebird::textosDeTodosOsTamanhos()
{
    QFETCH(QString, sql);
    QFETCH(QString, texto);
    QFETCH(int, fim);
    QFETCH(int, linhas);
    QFETCH(bool, escrita);
    Executar(QStringLiteral("DELETE FROM T_TEXTO"));
    Executar(QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (1, ?)"), {QString(20, QLatin1Char('A'))});
    Executar(QStringLiteral("INSERT INTO T_TEXTO (ID, V) VALUES (2, ?)"), {QString(20, QChar(0x00C7))});
    const QVariantMap parametros{{QStringLiteral("T"), texto}};
    try {
        if (escrita) {
            QCOMPARE(AlteradasNomeado(Conexao(), sql, parametros), linhas);
            const QString lido = ValorNomeado(Conexao(), QStringLiteral("SELECT COALESCE(V, M) FROM T_TEXTO WHERE ID = 3")).toString();
            QCOMPARE(lido.size(), texto.size());
            QVERIFY(lido == texto);
        } else {
            QCOMPARE(ValorNomeado(Conexao(), sql, parametros).toInt(), linhas);
        }
        QCOMPARE(fim, int(Fim::Linhas));
    } catch (const ErroBanco& e) {
        QVERIFY2(fim != int(Fim::Linhas), qPrintable(e.Mensagem()));
        QCOMPARE(int(e.TipoErro()), int(ErroBanco::Tipo::TextoLongo));
        if (fim == int(Fim::Recusado)) {
            // The driver's own words, with the size: nothing reached the engine.
            QVERIFY2(e.Mensagem().startsWith(QStringLiteral("O texto informado tem %1 bytes")
                                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                          .toString(qlonglong(texto.toUtf8().size())))),
                     qPrintable(e.Mensagem()));
        } else {
            QVERIFY2(e.Mensagem().startsWith(QStringLiteral("Um texto informado é mais longo do que o banco de dados aceita")),
                     qPrintable(e.Mensagem()));
            QVERIFY2(e.Mensagem().contains(QStringLiteral("Detalhe: ")) && e.Mensagem().contains(QStringLiteral("truncation")),
                     qPrintable(e.Mensagem()));
        }
    }
    // Nothing written by a refused insert; the rows compared with are intact.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM T_TEXTO")).toInt(), fim == int(Fim::Linhas) && escrita ? 3 : 2);
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT ID, CHAR_LENGTH(V) FROM T_TEXTO WHERE ID < 3 ORDER BY ID")),
             (QStringList{"1|20", "2|20"}));
}

void TestDriverFirebird::errosDoMotorEmPortugues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("detalhe");
    QTest::newRow("chave repetida") << "INSERT INTO T_DEC (ID) VALUES (1)" << int(ErroBanco::Tipo::Unica)
                                    << "Já existe um registro com este valor" << "violation of PRIMARY or UNIQUE KEY";
    QTest::newRow("estouro") << "INSERT INTO T_DEC (ID, P) VALUES (2, 99999999999)" << int(ErroBanco::Tipo::Estouro)
                             << "Um valor numérico ficou fora do limite" << "overflow";
    QTest::newRow("tabela desconhecida") << "SELECT * FROM NAO_EXISTE" << int(ErroBanco::Tipo::Outro)
                                         << "Dynamic SQL Error" << "NAO_EXISTE";
}

void TestDriverFirebird::errosDoMotorEmPortugues()
{
    QFETCH(QString, sql);
    QFETCH(int, tipo);
    QFETCH(QString, inicio);
    QFETCH(QString, detalhe);
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    Executar(QStringLiteral("INSERT INTO T_DEC (ID) VALUES (1)"));
    try {
        ExecutarNomeadoSemLinhas(Conexao(), sql);
        QFAIL("sem erro");
    } catch (const ErroBanco& e) {
        QCOMPARE(int(e.TipoErro()), tipo);
        QVERIFY2(e.Mensagem().startsWith(inicio), qPrintable(e.Mensagem()));
        QVERIFY2(e.Mensagem().contains(detalhe, Qt::CaseInsensitive), qPrintable(e.Mensagem()));
    }
    // Nothing was written.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM T_DEC")).toInt(), 1);
}

void TestDriverFirebird::transacaoDeEscritaEInstantaneo()
{
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    Executar(QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (1, 10)"));
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("outro"));
    // A write of the other terminal commits between the two reads of a
    // snapshot: the second read does not see it.
    QString antes, depois;
    LerInstantaneo(Conexao(), [&] {
        antes = ValorNomeado(Conexao(), QStringLiteral("SELECT SUM(V) FROM T_DEC")).toString();
        Escrever(outro, PoliticaJuntar(), [](ComandosEscrita& c) {
            c.Rodar(QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (2, 5)"));
        });
        depois = ValorNomeado(Conexao(), QStringLiteral("SELECT SUM(V) FROM T_DEC")).toString();
    });
    QCOMPARE(antes, QStringLiteral("10"));
    QCOMPARE(depois, QStringLiteral("10"));
    QCOMPARE(ValorNomeado(Conexao(), QStringLiteral("SELECT SUM(V) FROM T_DEC")).toString(), QStringLiteral("15"));
    // A write reads what others committed after it began (read committed).
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
        QCOMPARE(c.Valor(QStringLiteral("SELECT COUNT(*) FROM T_DEC")).toInt(), 2);
        Executar(outro, QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (3, 1)"));
        QCOMPARE(c.Valor(QStringLiteral("SELECT COUNT(*) FROM T_DEC")).toInt(), 3);
    });
    QVERIFY(!DriverDe(Conexao().driver())->EmTransacao());
}

void TestDriverFirebird::esperaDeBloqueioTermina()
{
    {
        QFile conf(Caminhos::ArquivoInstalacao());
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("espera_bloqueio=2\n");
    }
    Executar(QStringLiteral("DELETE FROM T_DEC"));
    Executar(QStringLiteral("INSERT INTO T_DEC (ID, V) VALUES (1, 10)"));
    QSqlDatabase segura = FAmbiente->Terminal(QStringLiteral("segura"));
    QSqlDatabase espera = FAmbiente->Terminal(QStringLiteral("espera"));
    QCOMPARE(DriverDe(espera.driver())->EsperaBloqueio(), 2);
    // One terminal holds the row and does not end its transaction (a frozen
    // machine); the other's write gives up after the lock time-out, at once
    // and without running again.
    int execucoes = 0;
    ErroBanco::Tipo tipo = ErroBanco::Tipo::Outro;
    QString mensagem;
    DentroDeTransacao(segura, [&] {
        Executar(segura, QStringLiteral("UPDATE T_DEC SET V = 11 WHERE ID = 1"));
        PoliticaEscrita politica = PoliticaJuntar();
        politica.tentativas = 5;
        try {
            Escrever(espera, politica, [&](ComandosEscrita& c) {
                ++execucoes;
                c.Rodar(QStringLiteral("UPDATE T_DEC SET V = 12 WHERE ID = 1"));
            });
        } catch (const ErroBanco& e) {
            tipo = e.TipoErro();
            mensagem = e.Mensagem();
        }
    });
    QCOMPARE(int(tipo), int(ErroBanco::Tipo::TempoEsgotado));
    QVERIFY2(mensagem.startsWith(TextoTempoBloqueio()), qPrintable(mensagem));
    QCOMPARE(execucoes, 1);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT V FROM T_DEC")).toString(), QStringLiteral("10"));
    QFile::remove(Caminhos::ArquivoInstalacao());
}

void TestDriverFirebird::servidorMudoNaoTravaAEntrada()
{
    // A server that accepts the connection and never answers: a listening
    // socket nobody reads (the system completes the connection).
    const int mudo = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(mudo >= 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::bind(mudo, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0);
    QVERIFY(::listen(mudo, 4) == 0);
    socklen_t tamanho = sizeof endereco;
    QVERIFY(::getsockname(mudo, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0);
    const int porta = ntohs(endereco.sin_port);
    const auto fechar = qScopeGuard([mudo] { ::close(mudo); });
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    {
        QFile conf(Caminhos::ArquivoInstalacao());
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("espera_conexao=2\n");
    }
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    rede.DefinirLinha(1, QStringLiteral("127.0.0.1/%1").arg(porta));
    QVERIFY(rede.Salvar());
    TLOGON logon;
    QString enderecoMostrado;
    QElapsedTimer relogio;
    relogio.start();
    logon.DecidirConexaoLocal = [&](const QString& endereco) {
        enderecoMostrado = endereco;
        return false; // "Abortar"
    };
    QVERIFY(!logon.DataModuleCreate());
    // TFormErro came within seconds, not after minutes.
    QCOMPARE(enderecoMostrado, QStringLiteral("127.0.0.1/%1").arg(porta));
    QVERIFY2(relogio.elapsed() < 15000, qPrintable(QString::number(relogio.elapsed())));
    QVERIFY(logon.Abortado());
    QVERIFY(!logon.Conectado());
}

QTEST_MAIN(TestDriverFirebird)
#include "test_driverfirebird.moc"
