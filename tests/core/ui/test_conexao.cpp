// Choosing the database from the network settings, falling back to the
// local file through TFormErro, and the named scratch queries.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/base/caminhos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/ui/formerro.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QtTest>

// Qt Test runs a slot once per row of the table that its namesake ending in _data fills. The tests
// that connect write the set-up files first and then call TLOGON::DataModuleCreate, because the
// address and the user are read from those files. A false result from it has two meanings, and
// Abortado() tells them apart: the user gave up, or the connection simply did not open.
class TestConexao : public QObject
{
    Q_OBJECT
private slots:
    void enderecoDoArquivoDeRede_data();
    void enderecoDoArquivoDeRede();
    void servidorForaDoArTentaArquivoLocal_data();
    void servidorForaDoArTentaArquivoLocal();
    void arquivoLocalSemServidorNaoMostraJanela();
    void arquivoLocalComOUsuarioDoPrograma_data();
    void arquivoLocalComOUsuarioDoPrograma();
    void executarConsultaEscolhePeloNome();
    void transacaoDesfazEmErroEConfirma();
    void conflitosDoBanco_data();
    void conflitosDoBanco();
};

// The address comes from the first line of the file. A missing file or an empty first line gives
// the loopback address, while an empty result means the local file is opened with no server in
// front of it.
void TestConexao::enderecoDoArquivoDeRede_data()
{
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("endereco");
    QTest::newRow("sem arquivo") << false << QByteArray() << "127.0.0.1";
    QTest::newRow("vazio") << true << QByteArray() << "127.0.0.1";
    QTest::newRow("linha vazia") << true << QByteArray("\r\n1\r\n") << "127.0.0.1";
    QTest::newRow("servidor da rede") << true << QByteArray("192.168.0.10\r\n0\r\n") << "192.168.0.10";
    QTest::newRow("oito caracteres") << true << QByteArray("10.0.0.1\n") << "10.0.0.1";
    QTest::newRow("sete caracteres") << true << QByteArray("1.1.1.1\n") << "";
    // Nine characters, so it is the leading letter and not the length that refuses it.
    QTest::newRow("comeca com letra") << true << QByteArray("servidor1\n") << "";
    // Blanks are kept as they stand: neither trimmed nor taken as a reason to refuse the line.
    QTest::newRow("brancos em volta") << true << QByteArray("  10.0.0.20  \n") << "  10.0.0.20  ";
    // The explicit length is needed: the data starts with a zero byte, where a constructor without
    // a length would stop and give an empty array, repeating the "vazio" row.
    QTest::newRow("binario") << true << QByteArray("\x00\x01\x02\xff", 4) << "127.0.0.1";
    // A single line of 100000 digits with no line end. It starts with a digit and is long enough,
    // yet the loopback address is expected instead.
    QTest::newRow("linha enorme") << true << QByteArray(100000, '1') << "127.0.0.1";
}

// Only strings are compared here, so no connection is opened.
void TestConexao::enderecoDoArquivoDeRede()
{
    QFETCH(bool, existe);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, endereco);
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    const QDir pasta(ambiente.Raiz());
    // Without this block the folder has no settings file, which is what the first row tests.
    if (existe) {
        // Written as Windows did, in another case.
        QFile f(pasta.filePath(QStringLiteral("salao/SetupRede.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed, and its buffer written out, when f leaves this block;
        // EnderecoServidor() below must find the content on disk.
        f.write(conteudo);
    }
    QCOMPARE(TLOGON::EnderecoServidor(), endereco);
    const QString banco = pasta.path() + QStringLiteral("/salao/QIRVSALAOF26.FDB");
    QCOMPARE(TLOGON::TextoBanco(endereco), endereco.isEmpty() ? banco : endereco + QLatin1Char(':') + banco);
}

// One row for each button of the error form. The button decides whether start-up goes on with the
// local file.
void TestConexao::servidorForaDoArTentaArquivoLocal_data()
{
    QTest::addColumn<bool>("conectar");
    QTest::newRow("Conectar") << true;
    QTest::newRow("Abortar") << false;
}

void TestConexao::servidorForaDoArTentaArquivoLocal()
{
    QFETCH(bool, conectar);
    AmbienteTeste ambiente; // provides the local file
    // Nothing listens on this port of the loopback.
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    rede.DefinirLinhas({QStringLiteral("127.0.0.1/3999"), QStringLiteral("0")});
    QVERIFY(rede.Salvar());
    RegistroDialogos& dialogos = *ambiente.Dialogos;
    QString rotulo;
    // The answer has to be registered before DataModuleCreate(), which shows the form and returns
    // only after it is closed. The cast is unchecked, so it relies on the one dialog of this test
    // being a TFormErro.
    dialogos.Depois([&](QDialog& d) {
        auto& f = static_cast<TFormErro&>(d);
        // The label is copied here because the form is at hand only inside this function.
        rotulo = f.Label2->text();
        QTest::mouseClick(conectar ? f.btnConectar : f.btnAbortar, Qt::LeftButton);
        // The click has already closed the form with its own result, which is handed back as the
        // outcome of the dialog.
        return f.result();
    });
    TLOGON logon;
    const bool ok = logon.DataModuleCreate();
    // Exactly one dialog: the failed server is reported once, and the local file then opens
    // without a second message.
    QCOMPARE(dialogos.Registros().size(), 1);
    QCOMPARE(dialogos.Registros().first().titulo, QStringLiteral(".: Problema da Conexão :."));
    QCOMPARE(rotulo, QStringLiteral("IP do servidor : 127.0.0.1/3999"));
    QCOMPARE(ok, conectar);
    QCOMPARE(logon.Abortado(), !conectar);
    // After Abortar there is no new connection to check, so the queries belong to the other row
    // only.
    if (conectar) {
        QCOMPARE(logon.BancoAtual(), Caminhos::BancoLocal());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
    }
}

// A first line of "servidor" begins with a letter, so the address is empty and the local file is
// tried directly. With no server there is no failure to ask about, hence no dialog even though the
// file is absent.
void TestConexao::arquivoLocalSemServidorNaoMostraJanela()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    rede.DefinirLinhas({QStringLiteral("servidor"), QStringLiteral("1")});
    QVERIFY(rede.Salvar());
    RegistroDialogos& dialogos = *ambiente.Dialogos;
    TLOGON logon;
    QVERIFY(!logon.DataModuleCreate()); // no file there: goes on without a connection
    // The false result above comes from the missing file, not from a choice of the user, so it
    // must not count as giving up.
    QVERIFY(!logon.Abortado());
    QVERIFY(dialogos.Registros().isEmpty());
    QCOMPARE(ServidorBanco, QString());
    // The chosen path is kept even though the connection did not open.
    QCOMPARE(logon.BancoAtual(), Caminhos::BancoLocal());
}

// The same connection with and without the grants, to show that the rights come from the set-up
// and not from opening the file locally.
void TestConexao::arquivoLocalComOUsuarioDoPrograma_data()
{
    QTest::addColumn<bool>("concedido");
    QTest::newRow("com os direitos da instalação") << true;
    QTest::newRow("banco sem direitos para ele") << false;
}

void TestConexao::arquivoLocalComOUsuarioDoPrograma()
{
    // The server is down and the user chooses the local file: the embedded
    // engine checks no password, but it is the program's own user that
    // connects, with the rights the set-up granted it and no others.
    QFETCH(bool, concedido);
    AmbienteTeste ambiente; // the local file, SYSDBA's
    // The grants go through the environment's own connection, so they must be made before the
    // TLOGON below connects as the restricted user.
    if (concedido)
        Esquema::ConcederPermissoes(Conexao(), QStringLiteral("PROGRAMA_LOCAL"));
    {
        // The block closes the file before DataModuleCreate() needs the user name from it.
        QFile conf(Caminhos::ArquivoInstalacao());
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("usuario_banco=PROGRAMA_LOCAL\nsenha_banco=nao-conferida\n");
    }
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    rede.DefinirLinhas({QStringLiteral("127.0.0.1/3999"), QStringLiteral("0")});
    QVERIFY(rede.Salvar());
    TLOGON logon;
    // Takes the place of the error form: answering true accepts the local file, so no dialog has
    // to be scripted. It must be set before DataModuleCreate().
    logon.DecidirConexaoLocal = [](const QString&) { return true; };
    QVERIFY(logon.DataModuleCreate());
    QCOMPARE(logon.BancoAtual(), Caminhos::BancoLocal());
    // Asks the engine itself who is connected, which shows that the name in the file was used and
    // not SYSDBA.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(),
             QStringLiteral("PROGRAMA_LOCAL"));
    // Without grants the connection still opens; it is the first read of a table that fails. The
    // rest of the test needs the rights, so this row ends here.
    if (!concedido) {
        QVERIFY_THROWS_EXCEPTION(ErroBanco, ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")));
        return;
    }
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
    // Draws the ID from the generator as well, so the insert needs rights on both the table and
    // the generator.
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), 1, 'ANA')"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM CLIENTES")).toString(), QStringLiteral("ANA"));
    // The start-up upgrade runs as this user too.
    Executar(QStringLiteral("ALTER TABLE CLIENTES ADD COLUNA_NOVA INTEGER"));
    QVERIFY(Esquema::ColunaExiste(Conexao(), QStringLiteral("CLIENTES"), QStringLiteral("COLUNA_NOVA")));
}

// A query is found by its name without regard to case, and the third argument decides whether it
// is opened, executed or only prepared.
void TestConexao::executarConsultaEscolhePeloNome()
{
    AmbienteTeste ambiente;
    TLOGON& logon = ambiente.Banco->Logon();
    logon.ExecutarConsulta(QStringLiteral("empresa"), QStringLiteral("select first 1 numerador from empresa"), QStringLiteral("open"));
    QSqlQuery& empresa = logon.Consulta(QStringLiteral("EMPRESA"));
    // isValid() is true only when the query stands on a record, so "open" already moves to the
    // first row and value(0) can be read without calling next().
    QVERIFY(empresa.isValid());
    QCOMPARE(empresa.value(0).toInt(), 0);
    // Addresses are compared because two names may lead to one query object. Running "historico"
    // therefore replaces whatever "ATUALIZA" held, while "pesquisa" has an object of its own.
    QVERIFY(&logon.Consulta(QStringLiteral("historico")) == &logon.Consulta(QStringLiteral("ATUALIZA")));
    QVERIFY(&logon.Consulta(QStringLiteral("pesquisa")) != &logon.Consulta(QStringLiteral("ATUALIZA")));
    logon.ExecutarConsulta(QStringLiteral("historico"), QStringLiteral("update empresa set numerador = 5"), QStringLiteral("exec"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 5);
    // Any other mode only prepares.
    logon.ExecutarConsulta(QStringLiteral("x"), QStringLiteral("update empresa set numerador = 9"), QStringLiteral("preparar"));
    // Still 5: the update to 9 was prepared and never run.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 5);
    QVERIFY_THROWS_EXCEPTION(ErroBanco, logon.ExecutarConsulta(QStringLiteral("pesquisa"), QStringLiteral("select * from naoexiste"), QStringLiteral("open")));
}

// NUMERADOR starts at 0. The failed block must leave it at 0, and the successful one must leave it
// at 8.
void TestConexao::transacaoDesfazEmErroEConfirma()
{
    AmbienteTeste ambiente;
    try {
        DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
            QVERIFY(TransacaoEmAndamento());
            Executar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 7"));
            Executar(QStringLiteral("INSERT INTO NAOEXISTE VALUES (1)"));
        });
        // Reached only if the insert into the unknown table raised nothing.
        QFAIL("devia falhar");
    } catch (const ErroBanco&) {
    }
    // The exception must both end the transaction and undo the update to 7 that had succeeded
    // before it.
    QVERIFY(!TransacaoEmAndamento());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 0);
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        Executar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 8"));
        // Joins the running one.
        DentroDeTransacao(Conexao(), [&](const TransacaoAberta& interna) { QVERIFY(!interna.Propria()); });
    });
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 8);
}

void TestConexao::conflitosDoBanco_data()
{
    // What the engine reports when another connection holds or changed the
    // row: these, and only these, count as a conflict between terminals.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("conflito");
    // The user reads a Portuguese text first; the engine's text follows as
    // detail (empty: the engine's text as it stands).
    QTest::addColumn<QString>("portugues");
    const QString conflito = QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo.");
    // The code and the text go together into a QSqlError; both can matter, as the rows below with
    // the same code or with no code show.
    QTest::newRow("update conflict") << "-913" << "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 51" << true << conflito;
    QTest::newRow("lock conflict") << "-901" << "lock conflict on no wait transaction\nAcquire lock for relation (CONTCAIXA) failed" << true << conflito;
    // Same code as the row above but another sentence, so the text has to be examined too. It also
    // contains "deadlock", and the time-out wording must still win.
    QTest::newRow("lock time-out") << "-901" << "lock time-out on wait transaction\ndeadlock" << true
                                   << "Os dados estão em uso por outro terminal há mais tempo que o limite de espera.";
    // With no code at all, the text alone must be enough to recognise the conflict.
    QTest::newRow("sem codigo") << "" << "Unable to execute query: update conflicts with concurrent update" << true << conflito;
    QTest::newRow("tabela desconhecida") << "-204" << "Dynamic SQL Error\nTable unknown\nXYZ" << false << "";
    QTest::newRow("chave duplicada") << "-803" << "violation of PRIMARY or UNIQUE KEY constraint \"UQ_CLIENTES\"" << false
                                     << "Já existe um registro com este valor, que não pode se repetir.";
    QTest::newRow("estouro") << "-802" << "arithmetic exception, numeric overflow, or string truncation\nnumeric value is out of range" << false
                             << "Um valor numérico ficou fora do limite permitido.";
}

void TestConexao::conflitosDoBanco()
{
    QFETCH(QString, codigo);
    QFETCH(QString, texto);
    QFETCH(bool, conflito);
    QFETCH(QString, portugues);
    // The same text is given as driver text and as database text, yet the message must end with it
    // just once after "Detalhe: ".
    const ErroBanco e = ErroBanco::De(QSqlError(texto, texto, QSqlError::StatementError, codigo));
    QCOMPARE(e.Conflito(), conflito);
    if (portugues.isEmpty())
        QCOMPARE(e.Mensagem(), texto);
    else {
        QVERIFY2(e.Mensagem().startsWith(portugues), qPrintable(e.Mensagem()));
        QVERIFY(e.Mensagem().endsWith(QStringLiteral("Detalhe: ") + texto));
    }
    // The row without a code expects 0, since toInt() of an empty string gives 0.
    QCOMPARE(e.CodigoNativo(), codigo.toInt());
}

// Supplies main() and the application object that must exist before any widget, such as the error
// form. The moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestConexao)
#include "test_conexao.moc"
