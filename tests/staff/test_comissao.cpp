// Commissions and the professionals' accounts: the service query (product by
// the line's code, name only for older rows, payment kind), each line's base
// and commission, the report's lines and totals; the account's entries in
// VALES, the balance colours and the receipt.
#include "core/banco/banco.h"
#include "core/ui/modelograde.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"
#include "core/base/sessao.h"
#include "staff/comissao.h"
#include "staff/formcomissao.h"
#include "staff/formdebcrefunc.h"
#include "core/cadastro/formvercaixa.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QApplication>
#include <QtTest>

using ApoioCadastro::Clicar;
using ApoioCadastro::D;
using ApoioCadastro::Digitar;
using ApoioConsulta::Linhas;

namespace {

// The one date of the fixture rows and of the test clock set in init(), so an entry saved by a
// form gets the same 17/12/2026 as the rows inserted here.
const QDate Dia(2026, 12, 17);

// Inserts one service line for client 10. The professional goes into CODIGO and the product's code
// into SERVICO; an invalid QVariant for `codigo` or `comissao` is stored as NULL. COMANDA is the
// control number less 100, so 123 gives "23".
void Servico(int controle, int caixa, int profissional, const char* valor, const QVariant& codigo, const QString& nome,
             int tipo = 1, const QVariant& comissao = {})
{
    // The values are bound by position in the order of the columns, not of the function's
    // parameters, so a new column needs its value at the same place in the list.
    Executar("INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, COMISSAO, "
             "SERVICONOME, COMANDA) VALUES (GEN_ID(SERVICO, 1), ?, ?, ?, ?, ?, 10, ?, ?, ?, ?, ?)",
             {Dia, tipo, profissional, QString::fromLatin1(valor), controle, caixa,
              codigo.isValid() ? codigo : TextoNulo(), comissao.isValid() ? comissao : TextoNulo(), nome,
              QString::number(controle - 100)});
}

// Inserts a receivable title for client 10. It belongs to a service line when `nota` equals the
// line's CONTROLE and the cash register is the same; the start of `duplicata` tells the kind of
// payment.
void Titulo(const QString& duplicata, int nota, int caixa, const char* valor)
{
    Executar("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VALOR, NFISCAL, CAIXA) VALUES (GEN_ID(RECARQ, 1), ?, "
             "10, ?, ?, ?, ?)",
             {duplicata, Dia, QString::fromLatin1(valor), nota, caixa});
}

// Adds an entry to a professional's account. A null pointer leaves that side NULL, so each fixture
// entry is either a debit or a credit.
void Vale(int codigo, const char* debito, const char* credito, const QDate& data = Dia)
{
    Executar("INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (GEN_ID(VALES, 1), ?, ?, "
             "'Adiantamento', ?, ?)",
             {codigo, data, debito ? QVariant(QString::fromLatin1(debito)) : TextoNulo(),
              credito ? QVariant(QString::fromLatin1(credito)) : TextoNulo()});
}

// Professional 3 (ANA PAULA) in cash register 7.
void Fixtura()
{
    DiaSalao().Padrao().Produto(QStringLiteral("HIDR"), QStringLiteral("HIDRATACAO PROFUNDA COM QUERATINA"), 90);
    // PESO is the product's commission percentage: consulta() reads it back as PRODUTO_COMISSAO,
    // 40 for CORTE and 10 for HIDR. These updates change nothing unless the products are already
    // there, so they come after the inserts.
    Executar("UPDATE PRODUTOS SET PESO = 40, CUSTO = 12 WHERE CODIGO = 'CORTE'");
    Executar("UPDATE PRODUTOS SET PESO = 10, CUSTO = 20 WHERE CODIGO = 'HIDR'");
    Executar("UPDATE VENDEDOR SET ALUGUEL = 150 WHERE CODIGO = 3");
    Servico(123, 7, 3, "100", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));      // card
    Servico(124, 7, 3, "100", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));      // cash
    // Type 7 keeps its value in the gross and base totals but earns no commission.
    Servico(125, 7, 3, "100", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 7);   // held
    // The name cut at 24 characters: found by its code.
    Servico(126, 7, 3, "90", QStringLiteral("HIDR"), QStringLiteral("HIDRATACAO PROFUNDA COM "));
    // An older row without the code: found by its name.
    Servico(127, 7, 3, "80", QVariant(), QStringLiteral("CORTE FEMININO"));
    // A line whose titles are in another cash register.
    Servico(128, 7, 3, "50", QStringLiteral("XX"), QStringLiteral("SEM PRODUTO"), 1, "5");
    Servico(129, 8, 3, "70", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));       // other cash
    Servico(130, 7, 4, "60", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));       // other professional
    // A 02 title makes the line a card payment; the 01 title of value 0 beside it does not turn it
    // into cash.
    Titulo(QStringLiteral("02-000123"), 123, 7, "100");
    Titulo(QStringLiteral("01-000123"), 123, 7, "0");
    Titulo(QStringLiteral("01-000124"), 124, 7, "100");
    Titulo(QStringLiteral("01-000125"), 125, 7, "100");
    Titulo(QStringLiteral("AB-MANUAL"), 126, 7, "90");
    Titulo(QStringLiteral("05-000126"), 126, 7, "90");
    Titulo(QStringLiteral("01-000127"), 127, 7, "80");
    Titulo(QStringLiteral("01-000128"), 128, 6, "50");
    // Together the two entries leave 50 - 20 = 30,00 owed, the figure expected in the report's
    // Vales and in the account's opening balance.
    Vale(3, "50", nullptr);
    Vale(3, nullptr, "20");
}

// The report's text, saved from the preview.
RegistroDialogos::Passo TextoDaPrevia(QString& texto, QTemporaryDir& pasta)
{
    // The step keeps references to `texto` and `pasta`, so both must outlive the dialog. It has to
    // be queued before the click that opens the preview. If another kind of dialog comes up,
    // `texto` stays as it was and the caller's check on its content fails.
    return [&texto, &pasta](QDialog& d) {
        auto* p = PassosDialogos::Esperado<TFormPreviaRelatorio>(d);
        if (!p)
            return 0;
        const QString arquivo = pasta.filePath(QStringLiteral("relatorio.txt"));
        p->Salvar(SalvarTexto, arquivo);
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        texto = QString::fromUtf8(f.readAll());
        return 0;
    };
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so the tests
// share no rows or dialogs and can run in any order.
class TestComissao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linhas_data();
    void linhas();
    void consulta();
    void pagamentos();
    void relatorioPelaTela();
    void filtrosDaTela();
    void semServicos();
    void codigoDeSeisDigitos();
    void valesLancamentos();
    void valesChecagens();
    void valesValorDigitadoSobreZero_data();
    void valesValorDigitadoSobreZero();
    void valesRecibo();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Points into FAmbiente, which owns it: valid from init() until cleanup() resets the
    // environment.
    RegistroDialogos* FDialogos = nullptr;
};

void TestComissao::init()
{
    // The environment comes first: FDialogos is taken from it, and the fixture's rows are written
    // once it is in place.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Dia, QTime(10, 0)), QStringLiteral("GERENTE"));
    FDialogos = FAmbiente->Dialogos.get();
    Fixtura();
}

void TestComissao::cleanup() { FAmbiente.reset(); }

// All rows use 40%. Card: 100 less 3.5% is 96.5, and 40% of that is 38.6. The lower-case "c"
// counts as card too, and a fee of 150% stops the base at 0 instead of -50. Without a payment kind
// no fee is taken: 50 gives 20. The 0.0625 row gives 0.025, so the result is not cut to cents.
void TestComissao::linhas_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("bx");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("comissao");
    QTest::newRow("cartao") << "100" << 1 << "C" << "3.5" << "96.5" << "38.6";
    QTest::newRow("dinheiro") << "100" << 1 << "S" << "3.5" << "100" << "40";
    QTest::newRow("retida") << "100" << 7 << "S" << "3.5" << "100" << "0";
    QTest::newRow("taxa acima de 100") << "100" << 1 << "c" << "150" << "0" << "0";
    QTest::newRow("empate par") << "0.0625" << 1 << "" << "0" << "0.0625" << "0.025";
    QTest::newRow("nao vinculado") << "50" << 1 << "" << "3.5" << "50" << "20";
}

void TestComissao::linhas()
{
    QFETCH(QString, valor);
    QFETCH(int, tipo);
    QFETCH(QString, bx);
    QFETCH(QString, taxa);
    QFETCH(QString, base);
    QFETCH(QString, comissao);
    // usarComissaoServico is left at its default here, and the 40 expected below depends on that
    // default being off.
    Comissao::Parametros p;
    p.percentual = D("40");
    p.taxaCartao = Dinheiro::DeTexto(taxa);
    const Comissao::Linha l = Comissao::CalcularLinha(Dinheiro::DeTexto(valor), tipo, bx, D("10"), p);
    QCOMPARE(l.base, Dinheiro::DeTexto(base));
    QCOMPARE(l.comissao, Dinheiro::DeTexto(comissao));
    QCOMPARE(l.percentual, D("40"));
    // With the flag on, the 10 passed as the service's own rate replaces the 40 of the parameters.
    // Only the percentage is compared, because the amounts in the data rows were worked out at
    // 40%.
    p.usarComissaoServico = true;
    QCOMPARE(Comissao::CalcularLinha(Dinheiro::DeTexto(valor), tipo, bx, D("10"), p).percentual, D("10"));
}

void TestComissao::consulta()
{
    DadosRelatorio d;
    // The filter is first register, last register, professional and payment kind.
    Comissao::CarregarServicos(Conexao(), {7, 7, 3, Comissao::Pagamento::Todos}, d);
    QStringList linhas;
    for (int r = 0; r < d.Quantidade(); ++r)
        linhas << QStringList{d.Valor(r, QStringLiteral("CONTROLE")).toString(),
                              Dinheiro::DeVariant(d.Valor(r, QStringLiteral("CUSTO"))).Formatar(u"0.##"),
                              Dinheiro::DeVariant(d.Valor(r, QStringLiteral("PRODUTO_COMISSAO"))).Formatar(u"0.##"),
                              d.Valor(r, QStringLiteral("PAGAMENTO_BX")).toString().trimmed(),
                              d.Valor(r, QStringLiteral("CLIENTE_NOME")).toString().trimmed()}
                      .join(QLatin1Char('|'));
    QCOMPARE(linhas, (QStringList{"123|12|40|C|MARIA DA SILVA", "124|12|40|S|MARIA DA SILVA",
                                  "125|12|40|S|MARIA DA SILVA", "126|20|10||MARIA DA SILVA",
                                  "127|12|40|S|MARIA DA SILVA", "128|0|5||MARIA DA SILVA"}));
}

void TestComissao::pagamentos()
{
    const auto controles = [](Comissao::Pagamento p) {
        DadosRelatorio d;
        Comissao::CarregarServicos(Conexao(), {0, 99, 3, p}, d);
        QStringList r;
        for (int i = 0; i < d.Quantidade(); ++i)
            r << d.Valor(i, QStringLiteral("CONTROLE")).toString();
        return r;
    };
    QCOMPARE(controles(Comissao::Pagamento::Cartao), QStringList{"123"});
    QCOMPARE(controles(Comissao::Pagamento::AVista), (QStringList{"124", "125", "127"}));
    QCOMPARE(controles(Comissao::Pagamento::Todos).size(), 7);
    QCOMPARE(Comissao::PagamentoDoTexto(QStringLiteral("Serv pago C/Cartao Cred/Deb")), Comissao::Pagamento::Cartao);
    QCOMPARE(Comissao::PagamentoDoTexto(QStringLiteral("Serv pago C/Din/Che/Outros")), Comissao::Pagamento::AVista);
    QCOMPARE(Comissao::PagamentoDoTexto(QStringLiteral("Todos tipos de pagamentos")), Comissao::Pagamento::Todos);
}

void TestComissao::relatorioPelaTela()
{
    QTemporaryDir pasta;
    QString texto;
    TFormComissao f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("00003 ANA PAULA"));
    Digitar(f.Edit1, QStringLiteral("7"));
    Digitar(f.Edit2, QStringLiteral("7"));
    Digitar(f.Edit3, QStringLiteral("40"));
    // Queued before the click, since the preview opens and closes while the click is still being
    // handled.
    FDialogos->Depois(TextoDaPrevia(texto, pasta));
    Clicar(f.btnImprimir);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("6 item(ns) pronto(s) para impressao."));
    QCOMPARE(f.ProgressBar1->value(), 0);
    QVERIFY2(texto.contains(QStringLiteral("Comissao de profissionais")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Profissional: ANA PAULA")));
    // The test types no card fee, so 3,5% is the value the screen starts with.
    QVERIFY2(texto.contains(QStringLiteral("Caixas: 7 a 7   Pagamento: Todos tipos de pagamentos   Taxa cartao: 3,5%")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Cart Deb/Cre")));
    QVERIFY(texto.contains(QStringLiteral("Nao vinculado")));
    QVERIFY(texto.contains(QStringLiteral("MARIA DA SILVA / CORTE FEMININO")));
    QVERIFY(texto.contains(QStringLiteral("96,50")));
    QVERIFY(texto.contains(QStringLiteral("38,60")));
    // Totals: 520 gross, 516,50 base, 38,60 + 40 + 0 + 36 + 32 + 20 = 166,60.
    QVERIFY(texto.contains(QStringLiteral("520,00")));
    QVERIFY(texto.contains(QStringLiteral("516,50")));
    QVERIFY(texto.contains(QStringLiteral("166,60")));
    QVERIFY(texto.contains(QStringLiteral("30,00")));  // Vales
    QVERIFY(texto.contains(QStringLiteral("150,00"))); // Aluguel
}

void TestComissao::filtrosDaTela()
{
    TFormComissao f;
    PassosDialogos::Mostrar(f);
    // Digits only in the cash boxes; a point becomes a comma in the percentages.
    Digitar(f.Edit1, QStringLiteral("5a"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("5"));
    Digitar(f.Edit2, QStringLiteral("3"));
    Digitar(f.Edit4, QStringLiteral("2.5"));
    QCOMPARE(f.Edit4->text(), QStringLiteral("2,5"));
    f.ComboBox2->setCurrentIndex(1);
    // The second option of the list switches off the typed percentage.
    QVERIFY(!f.Edit3->isEnabled());
    Clicar(f.btnImprimir);
    // The final cash register takes the initial one; nothing in cash 5.
    QCOMPARE(f.Edit2->text(), QStringLiteral("5"));
    QCOMPARE(FDialogos->Textos(), QStringList{"Nenhum servico localizado para os filtros informados."});
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Nenhum servico encontrado para os filtros."));
    // The cash picker fills the box.
    FDialogos->Limpar();
    // Gives the picker a movement in register 9, the number expected in the box afterwards.
    Executar("INSERT INTO ESTFIC (ID, CODIGO, DATA, CAIXA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', ?, 9)", {Dia});
    FDialogos->Depois([](QDialog& d) {
        auto* s = PassosDialogos::Esperado<TFormVerCaixa>(d);
        if (s)
            s->btnSelecionarClick();
        // Hands back the result the picker set for itself; 0 is QDialog::Rejected and would stand
        // for a cancelled choice.
        return s ? s->result() : 0;
    });
    Clicar(f.btnCaixaFinal);
    QCOMPARE(f.Edit2->text(), QStringLiteral("9"));
}

void TestComissao::semServicos()
{
    // Done before the form is built, because the list of professionals is filled on construction;
    // with none left, the click ends at this one warning.
    Executar("DELETE FROM VENDEDOR");
    TFormComissao f;
    Clicar(f.btnImprimir);
    QCOMPARE(FDialogos->Textos(), QStringList{"Selecione o profissional."});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("ATENCAO"));
}

// The list shows codes padded to five digits, as in "00003 ANA PAULA". A six-digit code is longer
// than that, so reading a fixed five characters would give 12345 and lose the last digit.
void TestComissao::codigoDeSeisDigitos()
{
    DiaSalao().Profissional(123456, QStringLiteral("ZULEICA"));
    Servico(140, 7, 123456, "100", QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"));
    Titulo(QStringLiteral("01-000140"), 140, 7, "100");
    TFormComissao f;
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("123456 ZULEICA")));
    QCOMPARE(f.CodigoProfissional(), 123456);
    QCOMPARE(f.NomeProfissional(), QStringLiteral("ZULEICA"));
    QString texto;
    QTemporaryDir pasta;
    // Edit1 keeps its starting value, and register 7 must still fall within the range for the one
    // item to be found.
    Digitar(f.Edit2, QStringLiteral("7"));
    FDialogos->Depois(TextoDaPrevia(texto, pasta));
    Clicar(f.btnImprimir);
    QVERIFY2(texto.contains(QStringLiteral("Profissional: ZULEICA")), qPrintable(texto));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("1 item(ns) pronto(s) para impressao."));
}

void TestComissao::valesLancamentos()
{
    TFormDebCreFunc f;
    PassosDialogos::Mostrar(f);
    // ANA PAULA first (by name), with her balance of 30,00 in red.
    QCOMPARE(f.CodigoFuncionario(), 3);
    QCOMPARE(f.lblCodigo->text(), QStringLiteral("000003"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 30,00"));
    QVERIFY(f.lblSaldo->styleSheet().contains(QStringLiteral("#c13b3b")));
    // With the receipt off no preview opens, so the success message is the only dialog text to
    // compare.
    f.chkVisualizarRecibo->setChecked(false);
    Digitar(f.edHistorico, QStringLiteral("Pagamento parcial"));
    // The currency sign is dropped and the point is read as the decimal mark: 80 is stored, not
    // 8000.
    Digitar(f.edValor, QStringLiteral("R$ 80.00"));
    f.rbCredito->setChecked(true);
    // Ctrl+S saves just as the button does, even with the focus in the history box.
    QTest::keyClick(f.edHistorico, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{"Movimento registrado com sucesso."});
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM VALES ORDER BY ID"),
                    {}, ApoioConsulta::TextoComData),
             (QStringList{"3|17/12/2026|Adiantamento|50|null", "3|17/12/2026|Adiantamento|null|20",
                          "3|17/12/2026|Pagamento parcial|null|80"}));
    // The balance is debits less credits: 50 - 20 - 80 = -50. Above zero the professional owes and
    // it is shown in red; below zero it turns green.
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ -50,00"));
    QVERIFY(f.lblSaldo->styleSheet().contains(QStringLiteral("#288760")));
    // Row 0 is the entry just saved, although all three have the same date.
    QCOMPARE(f.ModeloMovimentos()->Texto(0, 1), QStringLiteral("Pagamento parcial"));
    QCOMPARE(f.ModeloMovimentos()->Texto(0, 2), QStringLiteral("CRÉDITO"));
    // The entry was reset.
    QCOMPARE(f.edValor->text(), QStringLiteral("0,00"));
    QVERIFY(f.rbDebito->isChecked());
    // A thousands separator and the decimal comma.
    FDialogos->Limpar();
    Digitar(f.edHistorico, QStringLiteral("Material"));
    Digitar(f.edValor, QStringLiteral("1250,75"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico("SELECT DEBITO FROM VALES WHERE HISTORICO = 'Material'").toString(), QStringLiteral("1250.75"));
    // The reset put the form back on debit, so this entry adds: -50 + 1250,75 = 1200,75.
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 1.200,75"));
}

void TestComissao::valesValorDigitadoSobreZero_data()
{
    QTest::addColumn<bool>("clique"); // into the value with the mouse, else Tab from the history
    QTest::newRow("clique") << true;
    QTest::newRow("tab") << false;
}

// The value shows "0,00": entered with a click or Tab, what the user types
// replaces it.
void TestComissao::valesValorDigitadoSobreZero()
{
    QFETCH(bool, clique);
    TFormDebCreFunc f;
    PassosDialogos::Mostrar(f);
    f.chkVisualizarRecibo->setChecked(false);
    // Starting from the history box gives both ways in the same origin, so the Tab of the second
    // row leads to the value.
    QTest::mouseClick(f.edHistorico, Qt::LeftButton);
    QTest::keyClicks(f.edHistorico, QStringLiteral("Vale quinzena"));
    QCOMPARE(f.edValor->text(), QStringLiteral("0,00"));
    if (clique) {
        QTest::mouseClick(f.edValor, Qt::LeftButton);
    } else {
        QTest::keyClick(f.edHistorico, Qt::Key_Tab);
        // Focus can arrive through later events, so the check waits; typing too early would send
        // the keys to the wrong box.
        QTRY_COMPARE(QApplication::focusWidget(), f.edValor);
    }
    // Plain key presses with no selection made by the test: "0,00" is replaced only if the box
    // selects its own text on entry.
    QTest::keyClicks(f.edValor, QStringLiteral("23,50"));
    QCOMPARE(f.edValor->text(), QStringLiteral("23,50"));
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{"Movimento registrado com sucesso."});
    QCOMPARE(ValorUnico("SELECT DEBITO FROM VALES WHERE HISTORICO = 'Vale quinzena'").toString(), QStringLiteral("23.5"));
}

void TestComissao::valesChecagens()
{
    TFormDebCreFunc f;
    PassosDialogos::Mostrar(f);
    f.chkVisualizarRecibo->setChecked(false);
    Digitar(f.edHistorico, QStringLiteral("   "));
    Clicar(f.btnSalvar);
    Digitar(f.edHistorico, QStringLiteral("Vale"));
    // An empty value and plain letters are refused like zero, while 1000000000 is just over the
    // limit and gets its own message. The texts pile up in the register, so the list below also
    // checks the order, with the blank history first.
    for (const char* v : {"0,00", "", "abc", "1000000000"}) {
        Digitar(f.edValor, QString::fromLatin1(v));
        Clicar(f.btnSalvar);
    }
    QCOMPARE(FDialogos->Textos(), (QStringList{"Informe o histórico do movimento.", "Informe um valor maior que zero.",
                                               "Informe um valor maior que zero.", "Informe um valor maior que zero.",
                                               "Valor acima do limite permitido (999.999.999,99)."}));
    // At most 40 characters of history.
    Digitar(f.edHistorico, QString(45, QLatin1Char('x')));
    QCOMPARE(f.edHistorico->text().size(), 40);
    // Only the two fixture entries remain: none of the refused attempts was saved.
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM VALES").toInt(), 2);
    // The search: "4" lists the professional of code 4.
    Digitar(f.edPesquisa, QStringLiteral("4"));
    // The list may be refreshed some time after the typing, so the count is waited for.
    QTRY_COMPARE(f.Funcionarios().Quantidade(), 1);
    QCOMPARE(f.CodigoFuncionario(), 4);
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 0,00"));
    Digitar(f.edPesquisa, QStringLiteral("ninguem"));
    QTRY_COMPARE(f.Funcionarios().Quantidade(), 0);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum funcionário encontrado."));
    // With nobody selected an entry would have no account to go to, so saving is switched off.
    QVERIFY(!f.btnSalvar->isEnabled());
}

void TestComissao::valesRecibo()
{
    TFormDebCreFunc f;
    PassosDialogos::Mostrar(f);
    QTemporaryDir pasta;
    QString texto;
    // The receipt option is left as the form starts, which is on, so saving opens the preview that
    // this step reads.
    FDialogos->Depois(TextoDaPrevia(texto, pasta));
    Digitar(f.edHistorico, QStringLiteral("Adiantamento quinzena"));
    Digitar(f.edValor, QStringLiteral("50"));
    Clicar(f.btnSalvar);
    // Read after the save, so the highest ID is the new entry's. The receipt pads it to six
    // digits: 3 would be printed as 000003.
    const int id = ValorUnico("SELECT MAX(ID) FROM VALES").toInt();
    QVERIFY2(texto.contains(QStringLiteral("MOVIMENTO Nº %1").arg(id, 6, 10, QLatin1Char('0'))), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("R$ 50,00")));
    QVERIFY(texto.contains(QStringLiteral("ANA PAULA")));
    QVERIFY(texto.contains(QStringLiteral("DÉBITO")));
    QVERIFY(texto.contains(QStringLiteral("Adiantamento quinzena")));
    // Only the last text is compared, since the preview passes through the same dialog register
    // before the success message.
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Movimento registrado com sucesso."));
}

// QTEST_MAIN creates the QApplication the forms need. The .moc include after it is required
// because a class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestComissao)
#include "test_comissao.moc"
