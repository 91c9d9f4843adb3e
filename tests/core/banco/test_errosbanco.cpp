// Every engine error a user can meet reaches the user in Portuguese, chosen
// by the engine's error code, with the engine's own text only as a detail
// line, and a failure of the network in Portuguese alone: first the table
// of codes, then the errors the engine really raises here (keys, checks,
// overflows, truncation) and a server nobody answers.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QSqlError>
#include <QtTest>

#include <arpa/inet.h>
#include <ibase.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using T = ErroBanco::Tipo;

// These texts are written out here and compared whole with what the program produces, so rewording
// a message in the program needs the same change here. The lost-connection and lock time-out texts
// come from the program's own functions instead.
const QString Conflito = QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo. Tente novamente.");
const QString Estouro = QStringLiteral("Um valor numérico ficou fora do limite permitido.");
const QString Unica = QStringLiteral("Já existe um registro com este valor, que não pode se repetir.");
// Used alone for the network codes in codigos(). servidorInacessivel() expects it followed by a
// line with the server's address.
const QString Inacessivel = QStringLiteral("Não foi possível alcançar o servidor do banco de dados. Verifique se este "
                                           "computador está conectado à rede e se o servidor está ligado; a operação "
                                           "não foi gravada.");
const QString Desligado = QStringLiteral("O banco de dados está fechado para manutenção. Aguarde o fim da manutenção e "
                                         "tente novamente; a operação não foi gravada.");
const QString Longo = QStringLiteral("Um texto informado é mais longo do que o banco de dados aceita neste campo.");
const QString Restricao = QStringLiteral("Um valor informado não é aceito pelas regras do banco de dados.");
// Shares the type Restricao with the text above; only the wording tells an invalid field from a
// failed CHECK.
const QString CampoInvalido = QStringLiteral("Um campo obrigatório ficou vazio ou recebeu um valor que o banco de dados "
                                             "não aceita.");
// This text and the next belong to the two precise foreign key codes. The bare isc_foreign_key has
// a more general wording, given in its own row of codigos_data().
const QString ReferenciaAusente = QStringLiteral("O registro ligado a este não existe mais (pode ter sido excluído em "
                                                 "outro terminal).");
const QString ReferenciasPresentes = QStringLiteral("Este registro está ligado a outros registros e não pode ser "
                                                    "excluído nem alterado.");

// A failure of the network: told without the engine's words.
bool Rede(int tipo)
{
    // Takes an int because the data tables carry the enum that way. BancoDesligado is left out on
    // purpose: a database closed for maintenance still shows the engine's detail line.
    return tipo == int(T::ConexaoPerdida) || tipo == int(T::ServidorInacessivel) || tipo == int(T::SemResposta)
           || tipo == int(T::ResultadoIncerto);
}

} // namespace

// Qt Test runs each slot once for every row of the _data slot with the same name. The tests down
// to textoProprioDoDriver() build their QSqlError by hand and need no server; errosDoMotor()
// provokes real errors in a database, and servidorInacessivel() makes a real connection attempt.
class TestErrosBanco : public QObject
{
    Q_OBJECT
private slots:
    void codigos_data();
    void codigos();
    void precedencia_data();
    void precedencia();
    void conexaoPerdidaNaoEServidorInacessivel();
    void abandonadaOuIncerta_data();
    void abandonadaOuIncerta();
    void textoProprioDoDriver();
    void errosDoMotor_data();
    void errosDoMotor();
    void servidorInacessivel();
};

void TestErrosBanco::codigos_data()
{
    // The value streamed into a row must have exactly its column's type, or Qt Test stops with an
    // assertion. That is why the rows below cast each code to qint64 and each enum to int.
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    // On its own the general network code means an unreachable server. precedencia_data() shows it
    // giving way when a more precise code comes with it.
    QTest::newRow("isc_network_error") << qint64(isc_network_error) << int(T::ServidorInacessivel) << Inacessivel;
    QTest::newRow("isc_net_connect_err") << qint64(isc_net_connect_err) << int(T::ServidorInacessivel) << Inacessivel;
    QTest::newRow("isc_net_lookup_err") << qint64(isc_net_lookup_err) << int(T::ServidorInacessivel) << Inacessivel;
    QTest::newRow("isc_connect_reject") << qint64(isc_connect_reject) << int(T::ServidorInacessivel) << Inacessivel;
    QTest::newRow("isc_net_read_err") << qint64(isc_net_read_err) << int(T::ConexaoPerdida) << TextoConexaoPerdida();
    QTest::newRow("isc_net_write_err") << qint64(isc_net_write_err) << int(T::ConexaoPerdida) << TextoConexaoPerdida();
    QTest::newRow("isc_conn_lost") << qint64(isc_conn_lost) << int(T::ConexaoPerdida) << TextoConexaoPerdida();
    QTest::newRow("isc_lost_db_connection") << qint64(isc_lost_db_connection) << int(T::ConexaoPerdida)
                                            << TextoConexaoPerdida();
    // The end of this one attachment counts as a lost connection, while the two codes below speak
    // of the whole database being shut down and get a type and text of their own.
    QTest::newRow("isc_att_shutdown") << qint64(isc_att_shutdown) << int(T::ConexaoPerdida) << TextoConexaoPerdida();
    QTest::newRow("isc_shutdown") << qint64(isc_shutdown) << int(T::BancoDesligado) << Desligado;
    QTest::newRow("isc_shutinprog") << qint64(isc_shutinprog) << int(T::BancoDesligado) << Desligado;
    // Kept apart from the three conflict codes that follow: a lock wait that ran out has its own
    // type and text.
    QTest::newRow("isc_lock_timeout") << qint64(isc_lock_timeout) << int(T::TempoEsgotado) << TextoTempoBloqueio();
    QTest::newRow("isc_update_conflict") << qint64(isc_update_conflict) << int(T::Conflito) << Conflito;
    QTest::newRow("isc_deadlock") << qint64(isc_deadlock) << int(T::Conflito) << Conflito;
    QTest::newRow("isc_lock_conflict") << qint64(isc_lock_conflict) << int(T::Conflito) << Conflito;
    QTest::newRow("isc_unique_key_violation") << qint64(isc_unique_key_violation) << int(T::Unica) << Unica;
    QTest::newRow("isc_no_dup") << qint64(isc_no_dup) << int(T::Unica) << Unica;
    QTest::newRow("isc_foreign_key") << qint64(isc_foreign_key) << int(T::ChaveEstrangeira)
                                     << QStringLiteral("A operação desfaria a ligação entre registros que dependem um "
                                                       "do outro.");
    QTest::newRow("isc_foreign_key_target_doesnt_exist") << qint64(isc_foreign_key_target_doesnt_exist)
                                                         << int(T::ChaveEstrangeira) << ReferenciaAusente;
    QTest::newRow("isc_foreign_key_references_present") << qint64(isc_foreign_key_references_present)
                                                        << int(T::ChaveEstrangeira) << ReferenciasPresentes;
    QTest::newRow("isc_check_constraint") << qint64(isc_check_constraint) << int(T::Restricao) << Restricao;
    QTest::newRow("isc_not_valid") << qint64(isc_not_valid) << int(T::Restricao) << CampoInvalido;
    QTest::newRow("isc_not_valid_for") << qint64(isc_not_valid_for) << int(T::Restricao) << CampoInvalido;
    QTest::newRow("isc_arith_except") << qint64(isc_arith_except) << int(T::Estouro) << Estouro;
    QTest::newRow("isc_numeric_out_of_range") << qint64(isc_numeric_out_of_range) << int(T::Estouro) << Estouro;
    QTest::newRow("isc_exception_integer_overflow") << qint64(isc_exception_integer_overflow) << int(T::Estouro)
                                                    << Estouro;
    QTest::newRow("isc_exception_float_overflow") << qint64(isc_exception_float_overflow) << int(T::Estouro) << Estouro;
    // Division by zero has the type Estouro like the overflows above, so a caller that looks at
    // the type alone cannot tell them apart; only the text differs.
    QTest::newRow("isc_exception_integer_divide_by_zero")
        << qint64(isc_exception_integer_divide_by_zero) << int(T::Estouro)
        << QStringLiteral("Um cálculo com os valores informados resultou numa divisão por zero.");
    QTest::newRow("isc_string_truncation") << qint64(isc_string_truncation) << int(T::TextoLongo) << Longo;
    QTest::newRow("isc_trunc_limits") << qint64(isc_trunc_limits) << int(T::TextoLongo) << Longo;
    // The type Outro does not mean that there is no Portuguese text: this row and the next have
    // one, and only the last row of the table goes without.
    QTest::newRow("isc_login") << qint64(isc_login) << int(T::Outro)
                               << QStringLiteral("O servidor do banco de dados não aceitou o usuário e a senha desta "
                                                 "instalação.");
    QTest::newRow("isc_io_error") << qint64(isc_io_error) << int(T::Outro)
                                  << QStringLiteral("Não foi possível abrir o arquivo do banco de dados.");
    QTest::newRow("isc_cancelled") << qint64(isc_cancelled) << int(T::Cancelada)
                                   << QStringLiteral("A consulta foi cancelada. Nenhum dado foi alterado.");
    // A general code that says nothing about the cause. With no text of its own, codigos() expects
    // the engine's words as the whole message.
    QTest::newRow("isc_dsql_error sozinho") << qint64(isc_dsql_error) << int(T::Outro) << QString();
}

void TestErrosBanco::codigos()
{
    QFETCH(qint64, codigo);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    // The classification is checked first by itself and then through ErroBanco::De, so a failure
    // shows whether the table of codes or the building of the message is wrong.
    const ClasseErroMotor classe = ClasseDoCodigoMotor(codigo);
    QCOMPARE(int(classe.tipo), tipo);
    QCOMPARE(classe.texto, texto);
    // As the driver hands it over: the Portuguese text, the engine's after it.
    const QString motor = QStringLiteral("engine words\nsecond line");
    // The number given first to CodigoNativoMotor must come back from CodigoNativo() unchanged,
    // while the codes in the list decide the type. The driver's general sentence appears in none
    // of the messages expected below.
    const ErroBanco e = ErroBanco::De(QSqlError(QStringLiteral("Não foi possível executar o comando."), motor,
                                                QSqlError::StatementError, CodigoNativoMotor(-999, {codigo})));
    QCOMPARE(int(e.TipoErro()), tipo);
    QCOMPARE(e.CodigoNativo(), -999);
    // Three outcomes. isc_dsql_error has no text, so the engine's words stand alone; isc_conn_lost
    // is a network failure, so its text stands alone; isc_no_dup gives the text of Unica, a blank
    // line, then "Detalhe: engine words" and the second line.
    QCOMPARE(e.Mensagem(), texto.isEmpty() ? motor : Rede(tipo) ? texto : texto + QStringLiteral("\n\nDetalhe: ") + motor);
}

void TestErrosBanco::precedencia_data()
{
    // Position in the list does not decide. isc_network_error loses to isc_net_read_err when it
    // comes first and to isc_shutdown when it comes second.
    QTest::addColumn<QList<qint64>>("codigos");
    QTest::addColumn<int>("tipo");
    // The codes as the engine sends them together: the most telling speaks.
    QTest::newRow("texto truncado") << QList<qint64>{isc_dsql_error, isc_arith_except, isc_string_truncation, isc_trunc_limits}
                                    << int(T::TextoLongo);
    // Either code alone gives Estouro, so this row checks that the pair keeps the type the two
    // share.
    QTest::newRow("estouro numerico") << QList<qint64>{isc_arith_except, isc_numeric_out_of_range} << int(T::Estouro);
    QTest::newRow("servidor caiu na conversa") << QList<qint64>{isc_network_error, isc_net_read_err} << int(T::ConexaoPerdida);
    QTest::newRow("servidor nao responde") << QList<qint64>{isc_network_error, isc_net_connect_err}
                                           << int(T::ServidorInacessivel);
    // The only row here with a network code whose message must still end with the detail, because
    // its type is not one that Rede() accepts.
    QTest::newRow("banco desligado") << QList<qint64>{isc_shutdown, isc_network_error} << int(T::BancoDesligado);
    // The other two codes would each give Conflito; the time-out has to win over both of them.
    QTest::newRow("espera esgotada") << QList<qint64>{isc_lock_timeout, isc_deadlock, isc_update_conflict}
                                     << int(T::TempoEsgotado);
    QTest::newRow("conflito") << QList<qint64>{isc_deadlock, isc_update_conflict} << int(T::Conflito);
    QTest::newRow("chave unica") << QList<qint64>{isc_unique_key_violation, isc_no_dup} << int(T::Unica);
    // Only the type is compared here. That the precise text wins over the general foreign key text
    // is checked by errosDoMotor() with the real engine.
    QTest::newRow("chave estrangeira ausente")
        << QList<qint64>{isc_foreign_key, isc_foreign_key_target_doesnt_exist} << int(T::ChaveEstrangeira);
}

void TestErrosBanco::precedencia()
{
    QFETCH(QList<qint64>, codigos);
    QFETCH(int, tipo);
    // The driver's text is left null, so the type can come only from the codes. The short engine
    // text "x" is easy to find at the end of the message.
    const ErroBanco e = ErroBanco::De(QSqlError(QString(), QStringLiteral("x"), QSqlError::StatementError,
                                                CodigoNativoMotor(-1, codigos)));
    QCOMPARE(int(e.TipoErro()), tipo);
    // The detail line must be there for the other types and missing for the network ones. The next
    // check is stricter for the network: the word may not appear anywhere in the message.
    QCOMPARE(e.Mensagem().endsWith(QStringLiteral("\n\nDetalhe: x")), !Rede(tipo));
    QVERIFY(!e.Mensagem().contains(QLatin1String("Detalhe")) || !Rede(tipo));
}

void TestErrosBanco::conexaoPerdidaNaoEServidorInacessivel()
{
    // The driver marks a connection lost in the middle of the work: the
    // network error it carries is no unreachable server then.
    const ErroBanco e = ErroBanco::De(QSqlError(TextoConexaoPerdida(), QStringLiteral("Unable to complete network request"),
                                                QSqlError::ConnectionError, CodigoNativoMotor(-902, {isc_network_error})));
    // In codigos() this same code gives ServidorInacessivel, so here the driver's text is what
    // changes the type.
    QCOMPARE(int(e.TipoErro()), int(T::ConexaoPerdida));
    // The engine's English sentence must not follow, not even as a detail.
    QCOMPARE(e.Mensagem(), TextoConexaoPerdida());
}

void TestErrosBanco::abandonadaOuIncerta_data()
{
    // The driver's text is the input that matters: ErroBanco::De has to recognise the case by it,
    // before looking at the code.
    QTest::addColumn<QString>("driver");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<int>("tipo");
    // A call the driver abandoned (the server did not answer in time), and a
    // commit whose answer it never received: whatever network code the
    // aborted call came back with.
    QTest::newRow("sem resposta, rede") << TextoServidorSemResposta() << qint64(isc_network_error) << int(T::SemResposta);
    QTest::newRow("sem resposta, leitura") << TextoServidorSemResposta() << qint64(isc_net_read_err) << int(T::SemResposta);
    // The code alone would give ConexaoPerdida. The uncertain result must survive as its own type,
    // since the commit may or may not have taken effect.
    QTest::newRow("incerta, leitura") << TextoResultadoIncerto() << qint64(isc_net_read_err) << int(T::ResultadoIncerto);
    QTest::newRow("incerta, conexão") << TextoResultadoIncerto() << qint64(isc_conn_lost) << int(T::ResultadoIncerto);
    // A read outside a write (a list being refreshed): the screen could not
    // be brought up to date, nothing was being written.
    QTest::newRow("sem resposta, tela") << TextoServidorSemRespostaLeitura() << qint64(isc_net_read_err)
                                        << int(T::SemResposta);
    // The code alone already gives this type; what the row guards is the wording, which must stay
    // the one for reads and not become TextoConexaoPerdida(). In the next row the code alone would
    // give ServidorInacessivel, so the type depends on the text too.
    QTest::newRow("perdida, tela") << TextoConexaoPerdidaLeitura() << qint64(isc_net_read_err) << int(T::ConexaoPerdida);
    QTest::newRow("perdida, rede") << TextoConexaoPerdidaLeitura() << qint64(isc_network_error) << int(T::ConexaoPerdida);
}

void TestErrosBanco::abandonadaOuIncerta()
{
    QFETCH(QString, driver);
    QFETCH(qint64, codigo);
    QFETCH(int, tipo);
    // The first number and the engine's sentence are the same for all rows, so differences in the
    // outcome come from the driver's text and the code.
    const ErroBanco e = ErroBanco::De(QSqlError(driver, QStringLiteral("Error reading data from the connection."),
                                                QSqlError::ConnectionError, CodigoNativoMotor(-902, {codigo})));
    QCOMPARE(int(e.TipoErro()), tipo);
    // In Portuguese only: the engine's English goes to the log.
    QCOMPARE(e.Mensagem(), driver);
    // Both flags must agree with the type; in the two rows of a lost connection both are false.
    QCOMPARE(e.SemResposta(), tipo == int(T::SemResposta));
    QCOMPARE(e.ResultadoIncerto(), tipo == int(T::ResultadoIncerto));
}

void TestErrosBanco::textoProprioDoDriver()
{
    // A refusal of the driver itself carries no engine text: it stands alone.
    const QString proprio = QStringLiteral("O texto informado tem 40.000 bytes.");
    // The engine's text is null, so no detail line may be added. The codes still decide the type:
    // truncation wins over the arithmetic error, as in precedencia_data().
    const ErroBanco e = ErroBanco::De(QSqlError(proprio, QString(), QSqlError::StatementError,
                                                CodigoNativoMotor(-802, {isc_arith_except, isc_string_truncation})));
    QCOMPARE(int(e.TipoErro()), int(T::TextoLongo));
    QCOMPARE(e.Mensagem(), proprio);
}

void TestErrosBanco::errosDoMotor_data()
{
    // The statements count on what errosDoMotor() inserts first: parent 1 named 'A' and child 1
    // pointing to it. The last column is a piece of the engine's own message, to show that the
    // intended rule was the one broken.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("detalhe");
    // ID 1 is taken but the name 'B' is free, so only the primary key can refuse it. The next row
    // turns this round: ID 5 is free and the name 'A' is taken, and the detail must name the
    // constraint.
    QTest::newRow("chave unica") << "INSERT INTO T_PAI (ID, NOME) VALUES (1, 'B')" << int(T::Unica) << Unica
                                 << "violation of PRIMARY or UNIQUE KEY";
    QTest::newRow("indice unico") << "INSERT INTO T_PAI (ID, NOME) VALUES (5, 'A')" << int(T::Unica) << Unica
                                  << "UQ_T_PAI_NOME";
    // No parent 99 exists. The row after it breaks the same foreign key from the other side,
    // deleting parent 1 while child 1 still refers to it, and must get the other text.
    QTest::newRow("referencia ausente") << "INSERT INTO T_FILHO (ID, PAI) VALUES (2, 99)" << int(T::ChaveEstrangeira)
                                        << ReferenciaAusente << "FOREIGN KEY";
    QTest::newRow("referencias presentes") << "DELETE FROM T_PAI WHERE ID = 1" << int(T::ChaveEstrangeira)
                                           << ReferenciasPresentes << "FOREIGN KEY";
    QTest::newRow("check") << "INSERT INTO T_PAI (ID, NOME, QTD) VALUES (6, 'C', -1)" << int(T::Restricao) << Restricao
                           << "CHECK";
    // NOME is NOT NULL and has no default, so leaving it out is enough; the detail has to name the
    // column.
    QTest::newRow("campo obrigatorio") << "INSERT INTO T_PAI (ID) VALUES (7)" << int(T::Restricao) << CampoInvalido
                                       << "NOME";
    // NUMERIC(9,2) is kept as a 32-bit integer scaled by 100, so it ends near 21 million, far
    // below this value of eleven digits.
    QTest::newRow("estouro numerico") << "INSERT INTO T_PAI (ID, NOME, VALOR) VALUES (8, 'D', 99999999999)"
                                      << int(T::Estouro) << Estouro << "out of range";
    // The number is the largest BIGINT, so the addition itself overflows before anything is stored
    // in VALOR. This reaches another engine message than the row above, with the same type and
    // text.
    QTest::newRow("estouro de inteiro")
        << "UPDATE T_PAI SET VALOR = CAST(9223372036854775807 AS BIGINT) + 1 WHERE ID = 1" << int(T::Estouro) << Estouro
        << "overflow";
    QTest::newRow("divisao por zero") << "UPDATE T_PAI SET QTD = 1 / 0 WHERE ID = 1" << int(T::Estouro)
                                      << QStringLiteral("Um cálculo com os valores informados resultou numa divisão por zero.")
                                      << "divide by zero";
    // The name has 20 characters and the column takes 10.
    QTest::newRow("texto longo") << "INSERT INTO T_PAI (ID, NOME) VALUES (9, 'UM NOME LONGO DEMAIS')" << int(T::TextoLongo)
                                 << Longo << "string right truncation";
}

void TestErrosBanco::errosDoMotor()
{
    QFETCH(QString, sql);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QString, detalhe);
    // The tables are created without being dropped first, so every row needs an environment of its
    // own with a new database.
    AmbienteTeste ambiente;
    Executar(QStringLiteral("CREATE TABLE T_PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL, "
                            "QTD INTEGER CHECK (QTD >= 0), VALOR NUMERIC(9,2), CONSTRAINT UQ_T_PAI_NOME UNIQUE (NOME))"));
    // T_PAI has to exist before this table can refer to it, and for the same reason the parent row
    // is inserted before the child.
    Executar(QStringLiteral("CREATE TABLE T_FILHO (ID INTEGER NOT NULL PRIMARY KEY, "
                            "PAI INTEGER REFERENCES T_PAI (ID))"));
    Executar(QStringLiteral("INSERT INTO T_PAI (ID, NOME) VALUES (1, 'A')"));
    Executar(QStringLiteral("INSERT INTO T_FILHO (ID, PAI) VALUES (1, 1)"));
    // Taken after the set-up and compared at the end: a refused INSERT, UPDATE or DELETE must
    // leave the parent table exactly as it was.
    const QStringList antes = ApoioConsulta::Instantaneo(QStringLiteral("T_PAI"));
    try {
        // The error is expected from the execution itself. finish() releases the statement if it
        // runs after all, and QFAIL then records the failure and leaves the function.
        ExecutarNomeado(Conexao(), sql).finish();
        QFAIL("sem erro");
    } catch (const ErroBanco& e) {
        QCOMPARE(int(e.TipoErro()), tipo);
        // Including the separator in the comparison proves that the Portuguese text is complete
        // and that the engine's words come only after it.
        QVERIFY2(e.Mensagem().startsWith(texto + QStringLiteral("\n\nDetalhe: ")), qPrintable(e.Mensagem()));
        QVERIFY2(e.Mensagem().contains(detalhe, Qt::CaseInsensitive), qPrintable(e.Mensagem()));
    }
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("T_PAI")), antes);
    // The snapshot covers only T_PAI, so the child table is checked by its count: neither the
    // refused child nor a cascading delete may change it.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM T_FILHO")).toInt(), 1);
}

void TestErrosBanco::servidorInacessivel()
{
    // A port where nobody listens: the connection is refused at once.
    int porta = 0;
    {
        // The socket is bound only to obtain a port number. listen() is never called, and the
        // socket is closed at the end of this block, before the connection is tried.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(s >= 0);
        sockaddr_in endereco{};
        // The port stays zero from the initialisation, which asks the system to choose a free one.
        // Only after bind() can getsockname() tell which it was.
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0);
        socklen_t tamanho = sizeof endereco;
        QVERIFY(::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0);
        // The port is held in network byte order and must be converted before it is written as a
        // number in the connection string.
        porta = ntohs(endereco.sin_port);
        ::close(s);
    }
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    TLOGON logon;
    try {
        // Firebird's form is host/port:path. The file in the path plays no part, because the
        // connection fails before a database could be opened.
        logon.ConectarDireto(QStringLiteral("127.0.0.1/%1:/tmp/NAO_EXISTE.FDB").arg(porta));
        QFAIL("conectou");
    } catch (const ErroBanco& e) {
        QCOMPARE(int(e.TipoErro()), int(T::ServidorInacessivel));
        // Of the engine's words only the server's address is kept.
        QCOMPARE(e.Mensagem(), Inacessivel + QStringLiteral("\n\nServidor: 127.0.0.1"));
    }
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(TestErrosBanco)
#include "test_errosbanco.moc"
