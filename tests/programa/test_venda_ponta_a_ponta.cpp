// A whole sale as a counter user lives it: the real start-up logs in a user
// who is not a manager, the counter screen is the program; the cash
// register is opened from it, a ticket is opened, a product, a service and a
// composition are added, the payment screen takes two payment forms, and
// the receipt goes to the preview. Then every row the sale wrote, and the
// receipt line by line against one written by hand.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/acesso/formacessos.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/base/sessao.h"
#include "counter/caixa.h"
#include "counter/formabrfec.h"
#include "counter/formbalcao.h"
#include "counter/formfeccom.h"
#include "counter/formsetcom.h"
#include "counter/formvisao.h"
#include "programa.h"
#include "registrations/buscas.h"
#include "support/apoioconsulta.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// The environment's clock starts on this day, so the dates in the rows, on the register's label
// and on the receipt can be compared with fixed text.
const QDate Hoje(2026, 12, 17);

// Every row of a query as "a|b|c": dates as dd/MM/yyyy, the rest as
// ApoioConsulta::TextoExato.
QStringList Linhas(const QString& sql) { return ApoioConsulta::Linhas(sql, {}, ApoioConsulta::TextoComData); }

void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }


// A label, `brancos` blanks and a value: a receipt line written by hand.
QString L(const char* rotulo, int brancos, const char* valor)
{
    // Value lines add up to 42 columns: "TOTAL R$" takes 8, the blanks 28 and "136,80" 6. The
    // literals are read as Latin-1, so they have to stay plain ASCII.
    return QString::fromLatin1(rotulo) + QString(brancos, QLatin1Char(' ')) + QString::fromLatin1(valor);
}

// The blanks are half of what the text leaves free in 42 columns, rounded down: "SALAO BELA FLOR"
// has 15 characters, 27 are free, so 13 go in front. Nothing is padded after the text.
QString C(int brancos, const char* texto) { return QString(brancos, QLatin1Char(' ')) + QString::fromLatin1(texto); }

} // namespace


// The sale runs inside modal windows, so its steps are handlers queued on the recorder before the
// action that opens each window. They nest: the counter's handler queues those for the register,
// the searches and the payment, and the payment's handler queues the one for the preview. What
// must outlive the windows is copied to locals of the test and compared once they have closed.
class TestVendaPontaAPonta : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void vendaCompletaPeloBalcao();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente, so it is valid only between init() and cleanup().
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
};

void TestVendaPontaAPonta::init()
{
    // The receipt's date line shows the 10:35 of this time and leaves the seconds out.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 35, 20)));
    FDialogos = FAmbiente->Dialogos.get();
}

void TestVendaPontaAPonta::cleanup()
{
    FAmbiente.reset();
}

void TestVendaPontaAPonta::vendaCompletaPeloBalcao()
{
    // The salon's registers.
    DiaSalao()
        .Empresa(QStringLiteral("SALAO BELA FLOR"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                 QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"))
        .Numerador(41)
        .Cliente(5, QStringLiteral("MARIA DA SILVA"))
        .Profissional(1, QStringLiteral("RECEPCAO"))
        .Profissional(3, QStringLiteral("CARLA"))
        .Produto(QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), "25.9", 10, QStringLiteral("Vendas"))
        .Produto(QStringLiteral("S10"), QStringLiteral("CORTE FEMININO"), 50, 0, QStringLiteral("Vendas"))
        .Composicao(QStringLiteral("12"), QStringLiteral("MANICURE COMPLETA"), 35)
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .FormaPagamento(5, QStringLiteral("A PRAZO"), QStringLiteral("N"));
    BancoTeste::CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("ROSA"), QStringLiteral("S"), 63);
    // The "N" is the value UsuarioGerente must hold after the login. JOAO makes the sale; MARIA,
    // created with "S", takes no part in it.
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("CAIXA"), QStringLiteral("N"), 1);
    // Receipts go to the preview.
    ArquivoLinhas setup(Caminhos::Salao(QStringLiteral("setup.INI")));
    // A single default line is replaced by its index. The list must already have an index 15,
    // since QStringList does not grow on assignment.
    QStringList linhasSetup = PadroesSetupCupom();
    linhasSetup[15] = QStringLiteral("Visualizar");
    setup.DefinirLinhas(linhasSetup);
    QVERIFY(setup.Salvar());

    // Filled while the preview is open. If the preview never opens, the list stays empty and the
    // size check at the end fails.
    QStringList cupom;
    QString tituloCupom;
    // A failed check inside a handler leaves only that lambda, so this flag, set as the last step
    // at the counter, tells the test that the whole path was taken.
    bool balcaoPercorrido = false;

    // Typed in lower case while the user was created as JOAO and CAIXA, so the login is expected
    // to accept that too.
    FDialogos->Depois(Entrar(QStringLiteral("joao"), QStringLiteral("caixa")));
    FDialogos->Depois([&](QDialog& d) {
        auto* pf = Esperado<TFormBalcao>(d);
        if (!pf)
            return 0;
        TFormBalcao& f = *pf;
        // QCOMPARE and QVERIFY return without a value, so they need a void lambda inside a handler
        // that returns int. After a failed check the code below still closes the counter;
        // otherwise its modal loop would have nothing to end it.
        [&] {
            Mostrar(f);
            QCOMPARE(f.lblEmpresa->text(), QStringLiteral("SALAO BELA FLOR"));
            QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA FECHADO"));

            // The cash register, opened by the cashier's own authorisation.
            FDialogos->Depois(Autorizar(QStringLiteral("JOAO"), QStringLiteral("CAIXA")));
            FDialogos->Depois([](QDialog& d) {
                auto* t = Esperado<TFormAbrFec>(d);
                if (!t)
                    return 0;
                Digitar(t->edValor, QStringLiteral("100"));
                QTest::mouseClick(t->btnAbrir, Qt::LeftButton); // "Sim", then "aberto com sucesso"
                QTest::mouseClick(t->SpeedButton1, Qt::LeftButton);
                // Rejects only when the button has not closed the window already, so the modal
                // loop ends either way.
                if (t->isVisible())
                    t->reject();
                return t->result();
            });
            QTest::mouseClick(f.btnCaixa, Qt::LeftButton);
            // The first register ever opened gets number 1, shown with seven digits; CONTCAIXA is
            // compared with the same 1 further down.
            QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA 0000001  |  17/12/26"));

            // A new ticket for Maria, with Carla.
            FDialogos->Depois(Escolher(QStringLiteral("MARIA"), QStringLiteral("5")));
            // Handlers are used in the order they were queued: the client search takes the first,
            // the search for the professional this one.
            FDialogos->Depois(Escolher(QStringLiteral("CARL"), QStringLiteral("3")));
            Digitar(f.edAtendimento, QStringLiteral("N"));
            Enter(f.edAtendimento);
            QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("0001"));
            QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("MARIA DA SILVA"));

            // Two shampoos.
            Digitar(f.edCodigo, QStringLiteral("001"));
            Enter(f.edCodigo);
            Digitar(f.edQuantidade, QStringLiteral("2"));
            Enter(f.edQuantidade);
            // The price is accepted as the product filled it in, so this item is worth 2 x 25,90 =
            // 51,80.
            Enter(f.edPreco);
            // A haircut by the receptionist.
            Digitar(f.edCodigo, QStringLiteral("S10"));
            Enter(f.edCodigo);
            // Replaces Carla for this item alone: the haircut's SERVICO row carries code 1, and
            // the manicure added after it is back to 3.
            Digitar(f.edProfissional, QStringLiteral("1"));
            // F4 adds the item without a stop at quantity or price, so it goes in as 1 x 50,00.
            QTest::keyClick(f.edProfissional, Qt::Key_F4);
            // A manicure, found with F3 (the calendar opens as well).
            FDialogos->Depois(Escolher(QStringLiteral("MANI"), QStringLiteral("12"), true));
            f.activateWindow();
            // Keyboard focus needs an active window, so the activation is waited for before the
            // box is focused and F3 is pressed.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.edCodigo->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), f.edCodigo);
            QTest::keyClick(f.edCodigo, Qt::Key_F3);
            // The search puts an asterisk before the code of a composition, here the one
            // registered as 12.
            QCOMPARE(f.edCodigo->text(), QStringLiteral("*12"));
            QTest::keyClick(f.edCodigo, Qt::Key_F4);
            QCOMPARE(f.qItens->rowCount(), 3);
            // 51,80 + 50,00 + 35,00.
            QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 136,80"));

            // Payment: 100,00 in cash and 50,00 on account, fee 10%: the
            // account keeps its 50,00 and the change comes off the cash.
            FDialogos->Depois([&](QDialog& d) {
                auto* p = Esperado<TFormFecCom>(d);
                if (!p)
                    return 0;
                [&] {
                    Mostrar(*p);
                    // The number is the ticket's; the client's own code is 5.
                    QCOMPARE(p->Label24->text(), QStringLiteral("1 - MARIA DA SILVA"));
                    QCOMPARE(p->ComboBox1->currentText(), QStringLiteral("01 DINHEIRO"));
                    // The fee lowers the SERVICO values and not the amount due: the shampoos go in
                    // there as 46,62 while the total stays at 136,80.
                    Digitar(p->Edit6, QStringLiteral("10"));
                    Digitar(p->Edit3, QStringLiteral("100"));
                    p->ComboBox2->setFocus();
                    // findText gives -1 for a text that is not in the list, which would clear the
                    // choice, so form 5 has to be listed exactly like this.
                    p->ComboBox2->setCurrentIndex(p->ComboBox2->findText(QStringLiteral("05 A PRAZO")));
                    Digitar(p->Edit4, QStringLiteral("50"));
                    p->Edit5->setFocus();
                    // Brings the label up to date with both amounts: 150,00 received against
                    // 136,80 leaves 13,20 of change.
                    p->AtualizarTotais();
                    QCOMPARE(p->Label7->text(), QStringLiteral("Troco"));
                    // The preview opens during the click on BitBtn1, so its handler is queued
                    // first. Lines and title are copied out while the window still exists.
                    FDialogos->Depois([&](QDialog& v) {
                        if (auto* visao = Esperado<TFormVisao>(v)) {
                            cupom = visao->Linhas();
                            tituloCupom = visao->windowTitle();
                        }
                        v.reject();
                        return v.result();
                    });
                    QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
                }();
                if (p->isVisible())
                    p->reject();
                return p->result();
            });
            // Returns only after the payment and the preview have closed, so the checks below see
            // the counter as the sale left it.
            QTest::keyClick(f.edCodigo, Qt::Key_F6);

            // Back at the counter: the ticket is gone.
            QCOMPARE(f.qAtendimentos->rowCount(), 0);
            QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("Nenhum"));
            QTest::mouseClick(f.btnSair, Qt::LeftButton);
            balcaoPercorrido = true;
        }();
        if (f.isVisible())
            f.reject();
        return f.result();
    });

    RegistrarTodasTelas();
    {
        // The inner block destroys the main window before the recorded windows and the rows are
        // compared.
        TFormPrincipal principal;
        QVERIFY(principal.Inicializar());
        QCOMPARE(UsuarioGerente, QStringLiteral("N"));
        QVERIFY(!principal.Exibir()); // the counter was the program
        QVERIFY(!principal.isVisible());
        QVERIFY(!principal.LembrarBackup);
        principal.close();
    }
    QVERIFY(balcaoPercorrido);

    // The windows and messages, in order; the F3 calendar somewhere after
    // the product search, and never a backup reminder.
    QStringList classes;
    for (const auto& r : FDialogos->Registros())
        if (r.classe != QLatin1String("TFormCalender"))
            classes << r.classe;
    QCOMPARE(classes, (QStringList{"TFormProtecao", "TFormBalcao", "TFormAcessos", "TFormAbrFec", "QMessageBox", "QMessageBox",
                                   "TFormBusca", "TFormBuscaVend", "TFormLcPro", "TFormFecCom", "TFormVisao"}));
    int calendarios = 0;
    for (const auto& r : FDialogos->Registros()) {
        // The comparison adds 1 or 0, which counts the calendars wherever they came in the
        // sequence.
        calendarios += r.classe == QLatin1String("TFormCalender");
        QVERIFY(!r.texto.contains(QStringLiteral("backup")));
    }
    QCOMPARE(calendarios, 1);

    // The rows of the sale.
    QCOMPARE(Linhas(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), QStringList{"42"});
    QCOMPARE(Linhas(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")), QStringList{"1"});
    QCOMPARE(Linhas(QStringLiteral("SELECT CAIXA, DATA, ABERTURA FROM CONTDATA")), QStringList{"1|17/12/2026|100"});
    QCOMPARE(Linhas(QStringLiteral("SELECT NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA FROM FATURA")),
             QStringList{"42|1|17/12/2026|MARIA DA SILVA|136.8|3|1"});
    // Each payment form has its row, numbered by form and sale. Cash is stored less the change,
    // 100 - 13,20 = 86,80, and settled on the same day; the account row keeps its 50 and a null
    // BAIXA.
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA, BAIXA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, NFISCAL, CAIXA, VALOR "
                                   "FROM RECARQ ORDER BY ID")),
             (QStringList{"01-000042|17/12/2026|5|MARIA DA SILVA|17/12/2026|17/12/2026|3|42|1|86.8",
                          "05-000042|null|5|MARIA DA SILVA|17/12/2026|17/12/2026|3|42|1|50"}));
    // Each item has a row, less the 10% fee: 51,80 gives 46,62, 50 gives 45 and 35 gives 31,50.
    // CODIGO is the professional who did the item.
    QCOMPARE(Linhas(QStringLiteral("SELECT DATA, TIPO, CAIXA, VALOR, COMANDA, CLIENTE, CODIGO, SERVICONOME, CONTROLE "
                                   "FROM SERVICO ORDER BY ID")),
             (QStringList{"17/12/2026|1|1|46.62|1|5|3|SHAMPOO NEUTRO|42", "17/12/2026|1|1|45|1|5|1|CORTE FEMININO|42",
                          "17/12/2026|1|1|31.5|1|5|3|MANICURE COMPLETA|42"}));
    // VALOR is the unit price and SAIDA the quantity, so the shampoos read 2 and 25.9. The
    // composition leaves no row here.
    QCOMPARE(Linhas(QStringLiteral("SELECT DATA, HISTORICO, SAIDA, NFISCAL, VENDEDOR, VALOR, COMANDA, CAIXA, CLIENTE, CODIGO "
                                   "FROM ESTFIC ORDER BY ID")),
             (QStringList{"17/12/2026|Cli: 5 Valor: 25,90|2|42|3|25.9|1|1|5|001",
                          "17/12/2026|Cli: 5 Valor: 50,00|1|42|3|50|1|1|5|S10"}));
    // The shampoo goes from 10 to 8. The haircut starts at 0 and ends at -1, so an empty stock
    // does not stop a sale.
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY ID")), (QStringList{"001|8", "S10|-1"}));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), QStringList{"0"});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA")), QStringList{"0"});

    // The receipt, written by hand: 42 columns, centred headings, values on
    // the right; the sale's date with the time of day.
    const QString dupla(42, QLatin1Char('='));
    const QString simples(42, QLatin1Char('-'));
    const QStringList esperado{
        C(13, "SALAO BELA FLOR"),
        C(11, "RUA DAS FLORES, 100"),
        C(14, "CAMPINAS - SP"),
        C(9, "CNPJ: 12.345.678/0001-90"),
        dupla,
        C(14, "CUPOM DE VENDA"),
        simples,
        QStringLiteral("Venda: 000042   Comanda: 1"),
        QStringLiteral("Data: 17/12/2026  10:35"),
        QStringLiteral("Caixa: 1"),
        QStringLiteral("Cliente: MARIA DA SILVA"),
        QStringLiteral("Profissional: CARLA"),
        simples,
        QStringLiteral("DESCRICAO"),
        L("QTD x UNIT.", 18, "TOTAL"),
        simples,
        QStringLiteral("SHAMPOO NEUTRO"),
        L("2 x 25,90", 28, "51,80"),
        QStringLiteral("CORTE FEMININO"),
        L("1 x 50,00", 28, "50,00"),
        QStringLiteral("MANICURE COMPLETA"),
        L("1 x 35,00", 28, "35,00"),
        simples,
        L("TOTAL R$", 28, "136,80"),
        simples,
        QStringLiteral("PAGAMENTOS"),
        L("DINHEIRO", 29, "86,80"),
        L("A PRAZO", 30, "50,00"),
        L("Recebido R$", 25, "150,00"),
        L("Troco R$", 29, "13,20"),
        dupla,
        C(8, "Obrigado pela preferencia!"),
        C(8, "Documento sem valor fiscal"),
        QString(),
        QString(),
    };
    QCOMPARE(tituloCupom, QStringLiteral("Cupom de venda 000042"));
    // Has to hold before the loop, which reads both lists with the same index.
    QCOMPARE(cupom.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        QVERIFY2(cupom.at(i).size() <= 42, qPrintable(cupom.at(i)));
        QCOMPARE(cupom.at(i), esperado.at(i));
    }
}

QTEST_MAIN(TestVendaPontaAPonta)
#include "test_venda_ponta_a_ponta.moc"
