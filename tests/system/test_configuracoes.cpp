// The settings screens of the core: company data, network settings and
// appearance, each driven by typing and clicking, checking the EMPRESA row,
// the session values, the network settings file and the theme values.
#include "core/aplicacao/telasnucleo.h"
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/base/caminhos.h"
#include "system/comandos.h"
#include "core/ui/coresjanela.h"
#include "system/formconfcor.h"
#include "system/formempresa.h"
#include "system/formprincipal.h"
#include "system/formsetuprede.h"
#include "system/ribbon.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;

namespace {

// Opens one settings screen at a time on a fresh environment, works its controls and then compares
// what was stored with what was entered. The helpers read the EMPRESA row and the network file
// directly, so a screen that only looks right does not pass. Answers to message boxes are queued
// in FDialogos before the click or key that raises them, and the texts shown are read back from
// it. Ending the program is replaced by a counter, which lets the tests save network settings and
// go on. The session and theme values are globals, so cleanup puts them back between tests.
QStringList Empresa()
{
    // The columns of a row are joined with bars, and an empty text leaves nothing between two of
    // them: "salao bela vida|||SP|||(19) 3333-4444" has empty ENDERECO, CIDADE, CNPJ and
    // IESTADUAL. The screen's telephone field is stored in FAX, the last column.
    return ApoioConsulta::Linhas(QStringLiteral("SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX FROM EMPRESA"));
}

// Gives border, background, title and menu accent, in that order. A NULL column reads as "null",
// so "null|null|null|null" means that the row exists and no colour has been saved in it.
QStringList Cores()
{
    return ApoioConsulta::Linhas(QStringLiteral("SELECT CORBORDA, CORFUNDO, CORTITULO, CORMENU FROM EMPRESA"));
}

// Loads the file anew on each call, so the result is what is on disk at that moment. The first
// line is the address and the second is the mode, "1" for the server and "0" for a terminal.
QStringList LinhasRede()
{
    ArquivoLinhas a(ConfiguracaoRede::Arquivo());
    a.Carregar();
    return a.Linhas();
}

// A radio button is clicked on its indicator (its centre may lie past its text).
void ClicarOpcao(QRadioButton* opcao) { QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(8, opcao->height() / 2)); }

// Writes raw bytes under a name chosen by the caller, so a test controls the spaces, the line ends
// and the letter case of the file name. The folder is made first because opening a QFile for
// writing does not create it. The file is closed when the function returns, so the content is
// complete before a screen reads it.
void EscreverRede(const QString& nome, const QByteArray& conteudo)
{
    QDir().mkpath(Caminhos::Fixo(QStringLiteral("C:\\Quirvel\\salao\\")));
    QFile f(Caminhos::Fixo(QStringLiteral("C:\\Quirvel\\salao\\")) + QLatin1Char('/') + nome);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
}

} // namespace

class TestConfiguracoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Company data
    void empresaVaziaInsere();
    void empresaAtualizaESessao();
    void empresaUf_data();
    void empresaUf();
    void empresaSairPergunta();
    void empresaErroDeBancoMantemTela();

    // Network settings
    void redeSemArquivoServidor();
    void redeLeituraDoArquivo_data();
    void redeLeituraDoArquivo();
    void redeEnderecos_data();
    void redeEnderecos();
    void redeAlternaModoGuardaEndereco();
    void redeProximoInicioUsaEndereco();
    void redeVoltarNaoGrava();

    // Appearance
    void aparenciaLaranjaAmarelo();
    void aparenciaColunasEmBranco();
    void aparenciaCorPersonalizadaECancelar();
    void aparenciaSemLinhaDeEmpresa();
    void aparenciaOutraOperacao();
    void ribbonAbreTelas();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente and valid only between init and cleanup. FAmbiente owns the object.
    RegistroDialogos* FDialogos = nullptr;
    int FEncerramentos = 0;
};

void TestConfiguracoes::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    FEncerramentos = 0;
    // The hook is static, so it applies to the screens opened by clicking the ribbon as well as to
    // those built in a test. It counts requests to end the program instead of ending the test run.
    TFormSetupRede::EncerrarPrograma = [this] { ++FEncerramentos; };
    ReiniciarCoresJanela();
}

// The globals outlive the environment and must be put back by hand. empresaAtualizaESessao leaves
// EmpresaNome as "studio novo", and empresaErroDeBancoMantemTela later expects it to be empty.
void TestConfiguracoes::cleanup()
{
    FAmbiente.reset();
    ReiniciarSessao();
    ReiniciarCoresJanela();
}

// ---------------------------------------------------------------------------
// Company data
// ---------------------------------------------------------------------------
void TestConfiguracoes::empresaVaziaInsere()
{
    // A new test database already has an EMPRESA row, so it is removed to make the screen insert
    // one instead of updating.
    Executar(QStringLiteral("DELETE FROM EMPRESA"));
    TFormEmpresa tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Novo cadastro"));
    QVERIFY(!tela.btnSalvar->isEnabled());
    QTest::keyClicks(tela.edEmpresa, QStringLiteral("Salao Bela VIDA"));
    QCOMPARE(tela.edEmpresa->text(), QStringLiteral("salao bela vida")); // typed letters turn to lower case
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Alterações não salvas"));
    QTest::keyClicks(tela.edEstado, QStringLiteral("SP"));
    QCOMPARE(tela.edEstado->text(), QStringLiteral("sp"));
    QTest::keyClicks(tela.edTelefone, QStringLiteral("(19) 3333-4444"));
    // Saves with Ctrl+S and not with the button, so the shortcut is covered here. The state typed
    // as "sp" must come back as "SP" both in the row and in the field.
    QTest::keyClick(tela.edTelefone, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Empresa(), QStringList{QStringLiteral("salao bela vida|||SP|||(19) 3333-4444")});
    QCOMPARE(tela.edEstado->text(), QStringLiteral("SP"));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Dados da empresa salvos com sucesso.")});
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Cadastro atualizado"));
    QVERIFY(!tela.Alterado());
}

void TestConfiguracoes::empresaAtualizaESessao()
{
    DiaSalao().Padrao();
    TFormEmpresa tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.edEmpresa->text(), QStringLiteral("SALAO BELEZA PURA"));
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Cadastro atualizado"));
    // The spaces at both ends must be gone from the stored name and from the session's copy.
    Digitar(tela.edEmpresa, QStringLiteral("  studio novo  "));
    Digitar(tela.edCNPJ, QStringLiteral("11.222.333/0001-44"));
    Digitar(tela.edIEstadual, QStringLiteral("987"));
    Digitar(tela.edTelefone, QStringLiteral("(19) 99999-0000"));
    Clicar(tela.btnSalvar);
    // Still one row, so the save updated the existing one. The session values below must change at
    // once, without a new login.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
    QCOMPARE(Empresa().first().section(QLatin1Char('|'), 0, 0), QStringLiteral("studio novo"));
    QCOMPARE(EmpresaNome, QStringLiteral("studio novo"));
    QCOMPARE(EmpresaCNPJ, QStringLiteral("11.222.333/0001-44"));
    QCOMPARE(EmpresaIE, QStringLiteral("987"));
    QCOMPARE(EmpresaFone, QStringLiteral("(19) 99999-0000"));
    // The sale numbering and the other columns are left alone.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 122);
}

// In the first row the name is only spaces and the state is valid, so the name alone can cause the
// refusal. An empty state is accepted, while a single letter is not. An empty "foco" marks the row
// that is expected to save.
void TestConfiguracoes::empresaUf_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("foco");
    QTest::newRow("sem nome") << "   " << "sp" << "Informe o nome da empresa." << "edEmpresa";
    QTest::newRow("uma letra") << "salao" << "s" << "Informe a UF com duas letras." << "edEstado";
    QTest::newRow("uf vazia") << "salao" << "" << "Dados da empresa salvos com sucesso." << "";
}

void TestConfiguracoes::empresaUf()
{
    QFETCH(QString, nome);
    QFETCH(QString, uf);
    QFETCH(QString, aviso);
    QFETCH(QString, foco);
    TFormEmpresa tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.edEmpresa, nome);
    Digitar(tela.edEstado, uf);
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{aviso});
    if (!foco.isEmpty()) {
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QVERIFY(tela.Alterado());
    } else {
        // A NULL column also turns into an empty string here, so this check accepts either form of
        // an empty state.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT ESTADO FROM EMPRESA")).toString(), QString());
    }
}

// Takes one screen through three ways out in turn: Esc answered with Cancel keeps it open,
// reloading answered with No drops the typed city, and Esc with nothing changed closes it. The
// order matters, because the last step needs the unchanged state that the reload leaves behind.
void TestConfiguracoes::empresaSairPergunta()
{
    TFormEmpresa tela;
    PassosDialogos::Mostrar(tela);
    QTest::keyClicks(tela.edCidade, QStringLiteral("campinas"));
    FDialogos->ResponderCaixa(QMessageBox::Cancel);
    QTest::keyClick(tela.edCidade, Qt::Key_Escape);
    QCOMPARE(FDialogos->Textos(),
             QStringList{QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de sair?")});
    QVERIFY(tela.isVisible());
    // "Recarregar" with "Não" reads the row again, without the change.
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(tela.btnRecarregar);
    QCOMPARE(tela.edCidade->text(), QString());
    QVERIFY(!tela.Alterado());
    // Without changes, Esc closes at once.
    FDialogos->Limpar();
    QTest::keyClick(tela.edCidade, Qt::Key_Escape);
    QVERIFY(tela.isHidden());
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestConfiguracoes::empresaErroDeBancoMantemTela()
{
    DiaSalao().Padrao();
    TFormEmpresa tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.edEmpresa, QStringLiteral("nome novo"));
    // The database refuses the row.
    Executar(QStringLiteral("ALTER TABLE EMPRESA ADD CONSTRAINT CK_EMPRESA_NOME CHECK (EMPRESA <> 'nome novo')"));
    // The new name passes the screen's own checks and fails only in the database. After that the
    // typed text must still be there to try again, the row must keep its old name, and EmpresaNome
    // must stay empty because the session follows only a successful save.
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("QMessageBox"));
    QVERIFY(tela.isVisible());
    QVERIFY(tela.Alterado());
    QCOMPARE(tela.edEmpresa->text(), QStringLiteral("nome novo"));
    QCOMPARE(Empresa().first().section(QLatin1Char('|'), 0, 0), QStringLiteral("SALAO BELEZA PURA"));
    QCOMPARE(EmpresaNome, QString());
}

// ---------------------------------------------------------------------------
// Network settings
// ---------------------------------------------------------------------------
void TestConfiguracoes::redeSemArquivoServidor()
{
    // With no settings file the screen starts as the server, with the local address fixed and its
    // field disabled. redeLeituraDoArquivo_data shows the contrast: a file that exists but is
    // empty is read as a terminal without an address.
    TFormSetupRede tela;
    PassosDialogos::Mostrar(tela);
    QVERIFY(tela.rbServidor->isChecked());
    QCOMPARE(tela.edtServerIP->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!tela.edtServerIP->isEnabled());
    QCOMPARE(tela.lblInfoTitulo->text(), QStringLiteral("Computador servidor"));
    QVERIFY(tela.btnSave->hasFocus());
    Clicar(tela.btnSave);
    QCOMPARE(LinhasRede(), (QStringList{"127.0.0.1", "1"}));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Configuração de rede salva com sucesso.\nO sistema será "
                                                             "encerrado para aplicar a nova configuração.")});
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(FEncerramentos, 1);
}

void TestConfiguracoes::redeLeituraDoArquivo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<QString>("endereco");
    QTest::newRow("vazio") << "SetupRede.ini" << QByteArray() << false << "";
    QTest::newRow("uma linha") << "SetupRede.ini" << QByteArray(" 192.168.0.9 \n") << false << "192.168.0.9";
    QTest::newRow("servidor") << "SetupRede.Ini" << QByteArray("127.0.0.1\n 1 \n") << true << "127.0.0.1";
    QTest::newRow("terminal") << "SETUPREDE.INI" << QByteArray("10.0.0.2\n0\n") << false << "10.0.0.2";
}

void TestConfiguracoes::redeLeituraDoArquivo()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, servidor);
    QFETCH(QString, endereco);
    EscreverRede(nome, conteudo);
    TFormSetupRede tela;
    QCOMPARE(tela.rbServidor->isChecked(), servidor);
    QCOMPARE(tela.edtServerIP->text(), servidor ? QStringLiteral("127.0.0.1") : endereco);
    if (!servidor) {
        QCOMPARE(tela.lblInfoTitulo->text(), QStringLiteral("Computador terminal"));
        QCOMPARE(tela.lblDica->text(), QStringLiteral("Exemplo: 192.168.1.10"));
    }
}

void TestConfiguracoes::redeEnderecos_data()
{
    const QString invalido = QStringLiteral("O endereço informado não é um IPv4 válido.\nUse quatro números entre 0 e 255, "
                                            "por exemplo: 192.168.1.10.");
    const QString proprio = QStringLiteral("Esse endereço aponta para o próprio terminal.\nInforme o IPv4 do computador "
                                           "servidor na rede local.");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("zeros a esquerda") << "192.168.001.010" << "" << "192.168.1.10";
    QTest::newRow("tres partes") << "192.168.1" << invalido << "";
    QTest::newRow("cinco partes") << "192.168.1.10.5" << invalido << "";
    QTest::newRow("256") << "192.168.1.256" << invalido << "";
    QTest::newRow("parte vazia") << "192..1.1" << invalido << "";
    QTest::newRow("zeros a esquerda longos") << "10.0.0.0005" << "" << "10.0.0.5";
    QTest::newRow("so zeros") << "10.000000.0.1" << "" << "10.0.0.1";
    QTest::newRow("256 com zeros") << "10.0.0.000256" << invalido << "";
    QTest::newRow("local com zero") << "0127.0.0.1" << proprio << "";
    QTest::newRow("zero com zeros") << "00.000.0.0000" << proprio << "";
    QTest::newRow("local") << "127.0.0.1" << proprio << "";
    QTest::newRow("local 127.1.1.1") << "127.1.1.1" << proprio << "";
    QTest::newRow("zero") << "0.0.0.0" << proprio << "";
    QTest::newRow("difusao") << "255.255.255.255" << proprio << "";
    QTest::newRow("vazio") << "" << "Informe o endereço IPv4 do computador servidor." << "";
}

void TestConfiguracoes::redeEnderecos()
{
    QFETCH(QString, digitado);
    QFETCH(QString, aviso);
    QFETCH(QString, gravado);
    // Starts from a terminal's file, so the address field is enabled and the lines on disk are
    // known. A refused address must leave exactly these two lines.
    EscreverRede(QStringLiteral("SetupRede.ini"), "10.0.0.2\n0\n");
    TFormSetupRede tela;
    PassosDialogos::Mostrar(tela);
    tela.edtServerIP->selectAll();
    QTest::keyClick(tela.edtServerIP, Qt::Key_Backspace);
    QTest::keyClicks(tela.edtServerIP, digitado + QStringLiteral("x")); // letters are not taken
    QCOMPARE(tela.edtServerIP->text(), digitado);
    Clicar(tela.btnSave);
    if (aviso.isEmpty()) {
        QCOMPARE(LinhasRede(), (QStringList{gravado, "0"}));
        QCOMPARE(tela.edtServerIP->text(), gravado);
        QCOMPARE(FEncerramentos, 1);
    } else {
        QCOMPARE(FDialogos->Textos(), QStringList{aviso});
        QCOMPARE(LinhasRede(), (QStringList{"10.0.0.2", "0"})); // nothing written
        QVERIFY(tela.edtServerIP->hasFocus());
        // The whole refused text stays selected, so typing replaces it. In the "vazio" row both
        // sides are empty.
        QCOMPARE(tela.edtServerIP->selectedText(), tela.edtServerIP->text());
        QCOMPARE(FEncerramentos, 0);
        QVERIFY(tela.isVisible());
    }
}

void TestConfiguracoes::redeAlternaModoGuardaEndereco()
{
    EscreverRede(QStringLiteral("SetupRede.ini"), "10.0.0.2\n0\n");
    TFormSetupRede tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.edtServerIP, QStringLiteral("192.168.5.5"));
    ClicarOpcao(tela.rbServidor);
    QCOMPARE(tela.edtServerIP->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!tela.edtServerIP->isEnabled());
    ClicarOpcao(tela.rbTerminal);
    QCOMPARE(tela.edtServerIP->text(), QStringLiteral("192.168.5.5"));
    QVERIFY(tela.edtServerIP->hasFocus());
}

// The settings screen writes the file and TLOGON reads it, so this test guards the format they
// share. A change to the lines on one side alone would make the next start connect to the wrong
// place. The colon in the last check shows that the address ends there in the connection text.
void TestConfiguracoes::redeProximoInicioUsaEndereco()
{
    TFormSetupRede tela;
    PassosDialogos::Mostrar(tela);
    ClicarOpcao(tela.rbTerminal);
    Digitar(tela.edtServerIP, QStringLiteral("192.168.0.50"));
    Clicar(tela.btnSave);
    // The connection module's reading of the same file at the next start.
    QCOMPARE(TLOGON::EnderecoServidor(), QStringLiteral("192.168.0.50"));
    QVERIFY(TLOGON::TextoBanco(TLOGON::EnderecoServidor()).startsWith(QStringLiteral("192.168.0.50:")));
}

// The environment starts without a settings file, so its absence afterwards proves that leaving by
// this button wrote nothing, although the mode and the address had been changed.
void TestConfiguracoes::redeVoltarNaoGrava()
{
    TFormSetupRede tela;
    PassosDialogos::Mostrar(tela);
    ClicarOpcao(tela.rbTerminal);
    Digitar(tela.edtServerIP, QStringLiteral("192.168.0.50"));
    Clicar(tela.btnCancel);
    QCOMPARE(tela.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(ConfiguracaoRede::Arquivo()));
    QCOMPARE(FEncerramentos, 0);
}

// ---------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------
void TestConfiguracoes::aparenciaLaranjaAmarelo()
{
    DiaSalao().Padrao();
    TFormConfCor tela;
    PassosDialogos::Mostrar(tela);
    // Colours are kept as one number with blue in the high byte and red in the low one. 9726208 is
    // 0x946900, so red is 0x00, green 0x69 = 105 and blue 0x94 = 148, as the label shows.
    QCOMPARE(tela.CorSelecionada(), 9726208);
    QCOMPARE(tela.lblCorValor->text(), QStringLiteral("$00946900  •  RGB(0, 105, 148)"));
    QVERIFY(!tela.btnSalvar->isEnabled());
    QTest::mouseClick(tela.pnlCores.at(4), Qt::LeftButton); // "Laranja Queimado"
    QCOMPARE(tela.CorSelecionada(), 27887);
    tela.cbMenu->setCurrentIndex(4); // "Amarelo"
    QVERIFY(tela.btnSalvar->isEnabled());
    Clicar(tela.btnSalvar);
    // The background is derived from the chosen colour and not picked by the user, so the expected
    // value comes from the same ClarearCor call. The chosen 27887 itself is stored twice, as
    // border and as title. The button shades below are derived in the same way, darker and lighter
    // by 18.
    const int clara = ClarearCor(27887, 80);
    QCOMPARE(Cores(), QStringList{QStringLiteral("27887|%1|27887|4").arg(clara)});
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("As cores do sistema foram atualizadas com sucesso.")});
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(TemaCorBorda, 27887);
    QCOMPARE(TemaCorTitulo, 27887);
    QCOMPARE(TemaCorFundo, clara);
    QCOMPARE(TemaDestaqueMenu, QStringLiteral("4"));
    QCOMPARE(CorFormTop, QStringLiteral("27887"));
    QCOMPARE(CorBotao1, QStringLiteral("27887"));
    QCOMPARE(CorForm, QString::number(clara));
    QCOMPARE(CorCard, QStringLiteral("16777215"));
    QCOMPARE(CorBotao2, QString::number(EscurecerCor(27887, 18)));
    QCOMPARE(CorBotao3, QString::number(ClarearCor(27887, 18)));
    QCOMPARE(CorBotaoFont, QStringLiteral("clWhite"));
}

void TestConfiguracoes::aparenciaColunasEmBranco()
{
    // A blank title colour must give the default 9726208, and the stored accent "7" must show as
    // "Azul". Neither may count as an edit, or the screen would ask about unsaved changes that the
    // user did not make.
    Executar(QStringLiteral("UPDATE EMPRESA SET CORTITULO = '  ', CORMENU = '7'"));
    TFormConfCor tela;
    QCOMPARE(tela.CorSelecionada(), 9726208);
    QCOMPARE(tela.cbMenu->currentText(), QStringLiteral("Azul"));
    QVERIFY(!tela.Alterado());
}

void TestConfiguracoes::aparenciaCorPersonalizadaECancelar()
{
    TFormConfCor tela;
    PassosDialogos::Mostrar(tela);
    FDialogos->Depois([](QDialog& d) {
        auto* cor = PassosDialogos::Esperado<QColorDialog>(d);
        cor->setCurrentColor(QColor(0x12, 0x34, 0x56));
        cor->accept();
        return int(QDialog::Accepted);
    });
    Clicar(tela.btnCorPersonalizada);
    // The bytes are reversed against QColor's order: red 0x12, green 0x34 and blue 0x56 become
    // 0x563412. Exchanging red and blue by mistake would give 0x123456 here.
    QCOMPARE(tela.CorSelecionada(), 0x563412);
    QCOMPARE(tela.lblCorValor->text(), QStringLiteral("$00563412  •  RGB(18, 52, 86)"));
    // Answering No keeps the screen and the chosen colour. Esc then asks the same question as the
    // button, and only Yes closes the screen, with the stored colours still NULL.
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(tela.btnCancelar);
    QCOMPARE(FDialogos->Registros().last().texto,
             QStringLiteral("Existem alterações de cor que ainda não foram salvas. Deseja descartá-las?"));
    QVERIFY(tela.isVisible());
    QCOMPARE(tela.CorSelecionada(), 0x563412);
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::keyClick(tela.cbMenu, Qt::Key_Escape);
    QVERIFY(tela.isHidden());
    QCOMPARE(Cores(), QStringList{QStringLiteral("null|null|null|null")});
}

void TestConfiguracoes::aparenciaSemLinhaDeEmpresa()
{
    Executar(QStringLiteral("DELETE FROM EMPRESA"));
    TFormConfCor tela;
    PassosDialogos::Mostrar(tela);
    QTest::mouseClick(tela.pnlCores.at(1), Qt::LeftButton);
    Clicar(tela.btnSalvar);
    // Nothing to update; the theme is applied for this run all the same.
    QVERIFY(Cores().isEmpty());
    // The second swatch is 8951296, or 0x889600, which is RGB(0, 150, 136). The save must not
    // insert a row that was missing.
    QCOMPARE(TemaCorTitulo, 8951296);
    QCOMPARE(tela.result(), int(QDialog::Accepted));
}

void TestConfiguracoes::aparenciaOutraOperacao()
{
    const int antes = TemaCorTitulo;
    TFormConfCor tela;
    PassosDialogos::Mostrar(tela);
    QTest::mouseClick(tela.pnlCores.at(2), Qt::LeftButton);
    // The click happens while a transaction is already open on the connection that the screen
    // uses. The screen must refuse and change neither the row nor the theme in memory, which is
    // why the title colour was copied beforehand.
    DentroDeTransacao(Conexao(), [&] { Clicar(tela.btnSalvar); });
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar as cores.\nExiste outra operação em "
                                                             "andamento. Finalize-a antes de salvar o tema.")});
    QVERIFY(tela.isVisible());
    QCOMPARE(TemaCorTitulo, antes);
    QCOMPARE(Cores(), QStringList{QStringLiteral("null|null|null|null")});
}

void TestConfiguracoes::ribbonAbreTelas()
{
    // Registers the core's screens before the buttons are clicked, so that the commands can open
    // them by class name.
    RegistrarTelasNucleo();
    DiaSalao().Padrao();
    UsuarioGerente = QStringLiteral("S");
    OperadorAtual = QStringLiteral("GERENTE");
    TFormPrincipal principal;
    principal.LembrarBackup = false;
    const auto botao = [&](const char* tela) {
        for (const ComandoRibbon& c : ComandosRibbon())
            if (c.tela == QLatin1String(tela))
                return principal.BotaoComando(c.aba, c.legenda);
        // The cast gives both return statements the type QToolButton*. A bare nullptr has a type
        // of its own, and the lambda's return type could not be deduced.
        return static_cast<QToolButton*>(nullptr);
    };
    for (const char* tela : {"TFormEmpresa", "TFormSetupRede", "TFormConfCor"}) {
        FDialogos->Limpar();
        QToolButton* b = botao(tela);
        QVERIFY2(b, tela);
        b->click();
        // Only the first record is compared, because it is the window the button opened. Dialogs
        // that follow from it do not affect the check.
        QCOMPARE(FDialogos->Registros().first().classe, QString::fromLatin1(tela));
    }
    // After the appearance screen the ribbon takes the stored accent again.
    FDialogos->Depois([](QDialog& d) {
        auto* tela = PassosDialogos::Esperado<TFormConfCor>(d);
        tela->cbMenu->setCurrentIndex(1);
        tela->btnSalvarClick();
        return tela->result();
    });
    botao("TFormConfCor")->click();
    QCOMPARE(TemaDestaqueMenu, QStringLiteral("1"));
    // The main window was open before the change, so this shows that its ribbon is updated in
    // place: index 1 is stored as "1" and appears as the green accent.
    QCOMPARE(principal.dxRibbon->DestaqueAtual(), TRibbon::Verde);
}

// One TestConfiguracoes object serves the whole run, so its fields keep their values from test to
// test unless init sets them again.
QTEST_MAIN(TestConfiguracoes)
#include "test_configuracoes.moc"
