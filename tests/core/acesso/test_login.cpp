// The login window and the authorisation dialog, driven by typing and
// clicking, with the users table checked afterwards.
#include "core/banco/banco.h"
#include "core/acesso/formacessos.h"
#include "core/acesso/formprotecao.h"
#include "core/acesso/senha.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entraComNomeEmMinusculasEBrancos();
    void validacoesDeCamposVazios_data();
    void validacoesDeCamposVazios();
    void tresErrosDeixamAJanelaAbertaEQuartoEncerra();
    void erroDepoisAcertoEntra();
    void senhaAntigaEmTextoClaroEntraEViraHash();
    void chaveDaEmpresaRecebeTabelasDePreco_data();
    void chaveDaEmpresaRecebeTabelasDePreco();
    void escSaiSemLogin();
    void dadosDaEmpresaNaSessao();

    void autorizacao_data();
    void autorizacao();
    void autorizacaoErroDepoisEscZeraValores();
    void autorizacaoMostrarSenhaESessao();
    void erroDoBancoNosDialogos();
    void janelaCentralizadaComTituloLegivel();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestLogin::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    BancoTeste::CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("ROSA12"), QStringLiteral("S"), 63);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("CAIXA1"), QStringLiteral("N"), 1);
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("N"), 4);
}

void TestLogin::cleanup()
{
    FAmbiente.reset();
}

static void Digitar(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    QTest::keyClicks(edit, texto);
}

void TestLogin::entraComNomeEmMinusculasEBrancos()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("  maria "));
    QCOMPARE(login.EditNome->text(), QStringLiteral("  MARIA "));
    Digitar(login.EditSenha, QStringLiteral("rosa12"));
    QTest::keyClick(login.EditSenha, Qt::Key_Return);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    QCOMPARE(login.NomeOperador(), QStringLiteral("MARIA"));
    QCOMPARE(login.Gerente(), QStringLiteral("S"));
    QCOMPARE(DireitosUsuario, 63);
    QCOMPARE(DireitosAutorizador, 63);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestLogin::validacoesDeCamposVazios_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("sem nome") << "   " << "X" << "Informe o nome do usuário." << "EditNome";
    QTest::newRow("sem senha") << "MARIA" << "" << "Informe a senha." << "EditSenha";
}

void TestLogin::validacoesDeCamposVazios()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TFormProtecao login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Digitar(login.EditNome, nome);
    Digitar(login.EditSenha, senha);
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().texto, mensagem);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Informação"));
    QVERIFY(login.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(login.Tentativas(), 0);
}

void TestLogin::tresErrosDeixamAJanelaAbertaEQuartoEncerra()
{
    TFormProtecao login;
    login.show();
    for (int i = 1; i <= 3; ++i) {
        login.EditNome->clear();
        Digitar(login.EditNome, QStringLiteral("MARIA"));
        Digitar(login.EditSenha, QStringLiteral("ERRADA"));
        QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
        QVERIFY(login.isVisible());
        QVERIFY(login.EditSenha->text().isEmpty());
        QCOMPARE(login.Tentativas(), i);
        QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Usuário ou senha incorretos."));
        QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    }
    Digitar(login.EditSenha, QStringLiteral("ERRADA"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    QCOMPARE(FAmbiente->Dialogos->Textos().mid(3),
             QStringList({QStringLiteral("Usuário ou senha incorretos."), QStringLiteral("Número de tentativas esgotado.")}));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
}

void TestLogin::erroDepoisAcertoEntra()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("JOAO"));
    Digitar(login.EditSenha, QStringLiteral("XX"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.Tentativas(), 1);
    Digitar(login.EditSenha, QStringLiteral("caixa1"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.Tentativas(), 0);
    QCOMPARE(login.Gerente(), QStringLiteral("N"));
    QCOMPARE(DireitosUsuario, 1);
}

void TestLogin::senhaAntigaEmTextoClaroEntraEViraHash()
{
    // A row as an older version left it: password in clear text.
    Executar(QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, CHAVE) VALUES (GEN_ID(QUIRVEL,1), 'VELHO', 'abc12 ', 'S', 3)"));
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("velho"));
    Digitar(login.EditSenha, QStringLiteral("ABC12"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    const QString armazenada = ValorUnico(QStringLiteral("SELECT SENHA FROM QUIRVEL WHERE NOME = 'VELHO'")).toString();
    QVERIFY(SenhaProtegida(armazenada));
    QVERIFY(!armazenada.contains(QStringLiteral("ABC12")));
    QVERIFY(ConferirSenha(QStringLiteral("abc12"), armazenada));
    // No password is ever kept in clear.
    const QString maria = ValorUnico(QStringLiteral("SELECT SENHA FROM QUIRVEL WHERE NOME = 'MARIA'")).toString();
    QVERIFY(SenhaProtegida(maria));
}

void TestLogin::chaveDaEmpresaRecebeTabelasDePreco_data()
{
    QTest::addColumn<QVariant>("chave");
    QTest::addColumn<QString>("esperada");
    const QString padrao = QStringLiteral("Varejo       Atacado      Promocao     ");
    QTest::newRow("nula") << QVariant() << padrao;
    QTest::newRow("brancos") << QVariant(QStringLiteral("      ")) << padrao;
    QTest::newRow("preenchida") << QVariant(QStringLiteral("Salao        Noiva        Promo        ")) << "Salao        Noiva        Promo        ";
}

void TestLogin::chaveDaEmpresaRecebeTabelasDePreco()
{
    QFETCH(QVariant, chave);
    QFETCH(QString, esperada);
    Executar(QStringLiteral("UPDATE EMPRESA SET CHAVE = ?"), {chave});
    TFormProtecao login;
    Digitar(login.EditNome, QStringLiteral("ANA"));
    Digitar(login.EditSenha, QStringLiteral("ANA"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CHAVE FROM EMPRESA")).toString(), esperada);
    QCOMPARE(esperada.size(), 39);
}

void TestLogin::escSaiSemLogin()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("MARIA"));
    QTest::keyClick(login.EditNome, Qt::Key_Escape);
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestLogin::dadosDaEmpresaNaSessao()
{
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = '  Salão Bela Flor ', CNPJ = '12.345.678/0001-90', "
                            "IESTADUAL = 'ISENTO', FAX = '(11) 5555-1234', FISCAL = 'N'"));
    TFormProtecao login;
    QCOMPARE(EmpresaNome, QStringLiteral("Salão Bela Flor"));
    QCOMPARE(EmpresaCNPJ, QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(EmpresaIE, QStringLiteral("ISENTO"));
    QCOMPARE(EmpresaFone, QStringLiteral("(11) 5555-1234"));
    QCOMPARE(EmpresaFiscal, QStringLiteral("N"));
}

void TestLogin::autorizacao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("autorizado");
    QTest::addColumn<QString>("gerente");
    QTest::addColumn<int>("direitos");
    QTest::addColumn<QString>("erro");
    QTest::newRow("gerente") << "maria" << "rosa12" << true << "S" << 63 << "";
    QTest::newRow("caixa com bit 1") << "JOAO" << "CAIXA1" << true << "N" << 1 << "";
    QTest::newRow("senha errada") << "JOAO" << "OUTRA" << false << "N" << 0
                                  << "Usuário ou senha incorretos. Verifique os dados e tente novamente.";
    QTest::newRow("sem nome") << "" << "X" << false << "N" << 0 << "Informe o nome do usuário.";
    QTest::newRow("sem senha") << "JOAO" << "" << false << "N" << 0 << "Informe a senha.";
}

void TestLogin::autorizacao()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(bool, autorizado);
    QFETCH(QString, gerente);
    QFETCH(int, direitos);
    QFETCH(QString, erro);
    AutorizadorGerente = QStringLiteral("S");
    DireitosAutorizador = 99;
    QString erroVisto;
    bool visivelDepois = false;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, nome);
        Digitar(f.EditSenha, senha);
        QTest::keyClick(f.EditSenha, Qt::Key_Return);
        erroVisto = f.lblErro->isVisible() ? f.lblErro->text() : QString();
        visivelDepois = f.isVisible();
        if (f.isVisible())
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    });
    QCOMPARE(TFormAcessos::Executar(), autorizado);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().classe, QStringLiteral("TFormAcessos"));
    QCOMPARE(AutorizadorGerente, gerente);
    QCOMPARE(DireitosAutorizador, direitos);
    QCOMPARE(erroVisto, erro);
    QCOMPARE(visivelDepois, !autorizado);
}

void TestLogin::autorizacaoErroDepoisEscZeraValores()
{
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, QStringLiteral("MARIA"));
        Digitar(f.EditSenha, QStringLiteral("NAO"));
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        [&] { QVERIFY(f.EditSenha->text().isEmpty()); }();
        QTest::keyClick(f.EditNome, Qt::Key_Escape);
        return f.result();
    });
    QVERIFY(!TFormAcessos::Executar());
    QCOMPARE(AutorizadorGerente, QStringLiteral("N"));
    QCOMPARE(DireitosAutorizador, 0);
}

void TestLogin::autorizacaoMostrarSenhaESessao()
{
    OperadorAtual = QStringLiteral(" JOAO ");
    TFormAcessos f;
    f.show();
    QCOMPARE(f.lblSessao->text(), QStringLiteral("Sessão atual: JOAO"));
    Digitar(f.EditSenha, QStringLiteral("abc"));
    QCOMPARE(f.EditSenha->echoMode(), QLineEdit::Password);
    QTest::mouseClick(f.chkMostrarSenha, Qt::LeftButton, {}, QPoint(5, f.chkMostrarSenha->height() / 2));
    QCOMPARE(f.EditSenha->echoMode(), QLineEdit::Normal);
    QCOMPARE(f.EditSenha->text(), QStringLiteral("ABC"));
    QCOMPARE(f.EditSenha->cursorPosition(), 3);
    f.close();
    OperadorAtual.clear();
    TFormAcessos g;
    g.show();
    QCOMPARE(g.lblSessao->text(), QStringLiteral("Sessão atual não identificada"));
}

void TestLogin::erroDoBancoNosDialogos()
{
    // The users table cannot be read: both dialogs say so and stay usable;
    // nothing counts as a failed attempt and no rights are granted.
    Executar(QStringLiteral("ALTER TABLE QUIRVEL ALTER COLUMN SENHA TO SENHA_ANTIGA"));
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("MARIA"));
    Digitar(login.EditSenha, QStringLiteral("ROSA12"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QVERIFY2(FAmbiente->Dialogos->Registros().first().texto.startsWith(QStringLiteral("Erro ao entrar no sistema: ")),
             qPrintable(FAmbiente->Dialogos->Registros().first().texto));
    QVERIFY(login.isVisible());
    QVERIFY(login.SpeedButton2->isEnabled());
    QCOMPARE(login.Tentativas(), 0);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    QVERIFY(!QApplication::overrideCursor());
    login.close();

    AutorizadorGerente = QStringLiteral("S");
    DireitosAutorizador = 99;
    QString erroVisto;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, QStringLiteral("MARIA"));
        Digitar(f.EditSenha, QStringLiteral("ROSA12"));
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        erroVisto = f.lblErro->text();
        [&] { QVERIFY(f.isVisible() && f.btnAutorizar->isEnabled()); }();
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    });
    QVERIFY(!TFormAcessos::Executar());
    QCOMPARE(erroVisto, QStringLiteral("Não foi possível validar o acesso. Verifique a conexão com o banco."));
    QCOMPARE(AutorizadorGerente, QStringLiteral("N"));
    QCOMPARE(DireitosAutorizador, 0);
}

void TestLogin::janelaCentralizadaComTituloLegivel()
{
    // Shown before the main window, the login centres itself on the screen;
    // its prompt is larger than the labels even under a pixel-sized font.
    QWidget dono;
    QFont fonte;
    fonte.setPixelSize(13);
    dono.setFont(fonte);
    TFormProtecao login(&dono);
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    const QRect area = login.screen()->availableGeometry();
    QVERIFY(qAbs(login.frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(login.frameGeometry().center().y() - area.center().y()) <= 1);
    QVERIFY2(login.Label1->fontInfo().pixelSize() > login.lblUsuario->fontInfo().pixelSize(),
             qPrintable(QString::number(login.Label1->fontInfo().pixelSize())));
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
