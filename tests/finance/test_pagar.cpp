// The payables editor, driven as a user drives it: titles created, edited,
// written off, reversed and deleted, with the rows of PAGARQ and PAGFIC
// checked afterwards, the manager's authorisation, and failures that leave
// the database unchanged. Also the write-off types screen and the rules
// called without a window.
#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/banco/escrita.h"
#include "core/acesso/formacessos.h"
#include "core/base/sessao.h"
#include "finance/formcaddupx.h"
#include "finance/formtipbaixa.h"
#include "finance/pagar.h"
#include "registrations/buscas.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;
using PassosDialogos::Autorizar;
using PassosDialogos::Mostrar;

// The day the environment's clock is set to. Expected texts in the tests spell out what follows
// from it, such as the default due date 17/12/2026 + 30 days = 16/01/2027.
const QDate Hoje(2026, 12, 17);
const QString Salvo = QStringLiteral("Título salvo com sucesso.");
const QString NaoAutorizado = QStringLiteral("Usuário não autorizado para esta operação.");

// A title written by the rules (with its debt movement).
int CriarTitulo(const QString& duplicata, int codigo, const char* valor, const char* juros = "0",
                std::optional<int> tipo = std::nullopt, const QDate& emissao = Hoje)
{
    // No id is set, so GravarTituloPagar inserts the title and returns its new id. The amounts
    // travel as text through Dinheiro, which keeps the cents exact.
    TituloPagar t;
    t.duplicata = duplicata;
    t.codigo = codigo;
    t.emissao = emissao;
    t.vencimento = emissao.addDays(30);
    t.valor = Dinheiro::DeTexto(QString::fromLatin1(valor));
    t.juros = Dinheiro::DeTexto(QString::fromLatin1(juros));
    t.tipo = tipo;
    // Differs on purpose from the supplier's registered name, so a test can tell a name read from
    // the stored title from one looked up in the register.
    t.nome = QStringLiteral("NOME ") + duplicata;
    return GravarTituloPagar(Conexao(), t);
}

// A value as text: NULL as "<null>", dates as dd/MM/yyyy, VALOR and JUROS
// to two decimals, any other value trimmed.
QString Texto(const QVariant& v, const QSqlField& coluna)
{
    // Checked first, because a NULL would otherwise turn into empty text: in the expected rows
    // TIPO reads "<null>" while an empty BANCO reads "".
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The column name decides, so a query has to return these amounts under the names VALOR and
    // JUROS. An amount of 1250.5 becomes "1250.50", with a point whatever separator Formatar
    // writes.
    if (coluna.name() == QLatin1String("VALOR") || coluna.name() == QLatin1String("JUROS"))
        return Dinheiro::DeVariant(v).Formatar(u"0.00").replace(QLatin1Char(','), QLatin1Char('.'));
    return v.toString().trimmed();
}

// Every row of a query, its columns joined by "|".
QStringList Linhas(const QString& sql, const QVariantList& p = {})
{
    QSqlQuery q = Executar(sql, p);
    return ApoioConsulta::LinhasDe(q, Texto);
}

// Ordered by ID, that is by creation, so expected lists can be written in the order the titles
// were made. The ten columns make an unwanted change in any of them visible.
QStringList Titulos()
{
    return Linhas(QStringLiteral("SELECT DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, NOME, BANCO "
                                 "FROM PAGARQ ORDER BY ID"));
}

// Each expected string reads supplier, number, "D" or "C", date, amount, interest and due date. A
// title starts with one debit, and a write-off adds one credit.
QStringList Movimentos()
{
    return Linhas(QStringLiteral("SELECT CODIGO, DUPLICATA, DC, DATA, VALOR, JUROS, VENCIMENTO FROM PAGFIC ORDER BY ID"));
}

// The class names in the order the dialogs were shown, which proves both which ones appeared and
// which came first.
QStringList Classes(const RegistroDialogos& r)
{
    QStringList c;
    for (const auto& x : r.Registros())
        c << x.classe;
    return c;
}

// Fills a new title in the editor as a user types it.
void PreencherNovo(TFormCadDupX& f, const QString& duplicata, const QString& fornecedor, const QString& valor,
                   const QString& juros = QString())
{
    Digitar(f.edDuplicata, duplicata);
    Digitar(f.edFornecedor, fornecedor);
    // Enter makes the form look up the supplier while the focus is still in its field; the name
    // has to be filled before the save is tried.
    QTest::keyClick(f.edFornecedor, Qt::Key_Return);
    Digitar(f.edValor, valor);
    // Null and empty mean different things: a null text leaves the field at its initial "0,00", an
    // empty one really clears it, which the row "juros vazios" needs.
    if (!juros.isNull())
        Digitar(f.edJuros, juros);
}

} // namespace

// Tests prepare rows through the rules or DiaSalao, act through the editor's widgets, then compare
// whole tables as text. Modal dialogs are answered by steps queued in the recorder beforehand; a
// question with no queued answer is taken as Yes.
class TestPagar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreComTituloNovo();
    void criaTituloComMovimentoDeDebito();
    void valores_data();
    void valores();
    void validacao_data();
    void validacao();
    void vencimentoIgualAEmissaoAceito();
    void sairDoNumeroCarregaTituloExistente();
    void sairDoNumeroComOutrosCamposPergunta();
    void fornecedorDesconhecidoAoSair();
    void pesquisarFornecedorComF2();
    void edicaoReescreveSoOTitulo();
    void trocaDeNumeroEFornecedorLevaMovimentos();
    void trocaComFalhaNaoMudaNada();
    void baixaDeCadaTipo_data();
    void baixaDeCadaTipo();
    void baixaRecusada();
    void baixaPorOutroTerminal();
    void baixaComFalhaNaoMudaNada();
    void estornoEBaixaNovamente();
    void estornoSemPagamentoSoLimpaABaixa();
    void estornoRepetidoNaoApagaPagamentoAntigo();
    void estornoComFalhaNaoMudaNada();
    void naoGerenteRecusado_data();
    void naoGerenteRecusado();
    void exclusaoRemoveTodosOsMovimentos();
    void exclusaoComFalhaNaoMudaNada();
    void exclusaoDeTituloRemovidoPorOutro();
    void localizar();
    void localizarTextoLongo_data();
    void localizarTextoLongo();
    void teclasEDescarte();
    void regrasSemJanela();
    void tiposDeBaixa();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Points into FAmbiente and must not be used once cleanup has reset it.
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
};

// Builds the environment first, since the rows and users go into its database. The supplier codes
// serve particular tests: 12 is searched for as text in localizar, and 3 has a name longer than
// the title can store.
void TestPagar::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("CAIXA1"));
    FDialogos = FAmbiente->Dialogos.get();
    DiaSalao()
        .Fornecedor(1, QStringLiteral("DISTRIBUIDORA BELA PELE"))
        .Fornecedor(2, QStringLiteral("COSMETICOS AURORA"))
        .Fornecedor(12, QStringLiteral("LAVANDERIA CENTRAL"))
        .Fornecedor(3, QStringLiteral("IMPORTADORA DE PRODUTOS DE BELEZA LTDA"))
        .TipoBaixa(1, QStringLiteral("DINHEIRO"))
        .TipoBaixa(2, QStringLiteral("PIX"));
    // GERENTE passes the authorisation asked for by reversals and deletions; CAIXA1, the user the
    // environment is started with, is refused by it, so these operations need a second person.
    BancoTeste::CriarUsuario(QStringLiteral("GERENTE"), QStringLiteral("222"), QStringLiteral("S"), 62);
    BancoTeste::CriarUsuario(QStringLiteral("CAIXA1"), QStringLiteral("111"), QStringLiteral("N"), 16);
}

void TestPagar::cleanup() { FAmbiente.reset(); }

void TestPagar::abreComTituloNovo()
{
    TFormCadDupX f;
    Mostrar(f);
    QCOMPARE(f.objectName(), QStringLiteral("TFormCadDupX"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Contas a pagar"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Cadastre títulos, acompanhe vencimentos e controle baixas com segurança"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  F2 fornecedor  Esc"));
    // An editor without a list: no list panel, no grid.
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("pnlLista")));
    QVERIFY(!f.findChild<QTableView*>());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo título"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Novo título. Informe os dados e clique em Salvar."));
    QVERIFY(!f.StatusComProblema());
    QVERIFY(f.ModoNovo());
    // The default dates are filled in by the form itself and must not count as changes, or closing
    // an untouched editor would ask whether to discard them.
    QVERIFY(!f.Alterado());
    QVERIFY(f.dtEmissao->Marcada());
    QCOMPARE(f.dtEmissao->Data(), Hoje);
    QVERIFY(f.dtVencimento->Marcada());
    QCOMPARE(f.dtVencimento->Data(), Hoje.addDays(30));
    QVERIFY(!f.dtBaixa->Marcada());
    // The write-off date cannot be typed; it is filled by the write-off and emptied by the
    // reversal, which also write the payment movement.
    QVERIFY(!f.dtBaixa->isEnabled());
    QCOMPARE(f.cbTipo->currentIndex(), -1);
    QCOMPARE(f.cbTipo->count(), 2);
    // Each entry is the code padded to three digits, two blanks and the name, as built by
    // TextoTipoBaixa.
    QCOMPARE(f.cbTipo->itemText(0), QStringLiteral("001  DINHEIRO"));
    QCOMPARE(f.cbTipo->itemText(1), QStringLiteral("002  PIX"));
    QCOMPARE(f.edValor->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edJuros->text(), QStringLiteral("0,00"));
    QCOMPARE(f.lblSituacao->text(), QStringLiteral("EM ABERTO"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(f.btnSalvar->isEnabled());
    QVERIFY(f.btnSalvar->isDefault());
    // The three buttons act on a stored title, and there is none yet; the message names the button
    // that fails.
    for (QPushButton* b : {f.btnExcluir, f.btnBaixar, f.btnEstornar})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(QApplication::focusWidget(), f.edDuplicata);
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestPagar::criaTituloComMovimentoDeDebito()
{
    TFormCadDupX f;
    Mostrar(f);
    Digitar(f.edDuplicata, QStringLiteral("nf-100"));
    QCOMPARE(f.edDuplicata->text(), QStringLiteral("NF-100"));
    // Enter both moves to the next field and checks the number, which is free here and gives the
    // status read below.
    QTest::keyClick(f.edDuplicata, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.edFornecedor);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Duplicata disponível para novo cadastro."));
    QTest::keyClicks(f.edFornecedor, QStringLiteral("3"));
    QTest::keyClick(f.edFornecedor, Qt::Key_Return);
    QCOMPARE(f.edFornecedorNome->text(), QStringLiteral("IMPORTADORA DE PRODUTOS DE BELEZA LTDA"));
    QCOMPARE(QApplication::focusWidget(), f.dtEmissao->edData);
    f.cbTipo->setFocus();
    // The box starts without a selection, at index -1: the first Down goes to index 0 and the
    // second to index 1, type 2.
    QTest::keyClick(f.cbTipo, Qt::Key_Down);
    QTest::keyClick(f.cbTipo, Qt::Key_Down);
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("002  PIX"));
    // The field puts the text in capitals and stops at ten characters, so the final 3 of the
    // account never gets in.
    Digitar(f.edBanco, QStringLiteral("itau cc 123"));
    QCOMPARE(f.edBanco->text(), QStringLiteral("ITAU CC 12"));
    // A typed point is accepted as the decimal sign and left as typed until the save reformats it:
    // 1250.5 + 4,75 = 1.255,25 in the total.
    Digitar(f.edValor, QStringLiteral("1250.5"));
    QCOMPARE(f.edValor->text(), QStringLiteral("1250.5"));
    Digitar(f.edJuros, QStringLiteral("4,75"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 1.255,25"));
    QVERIFY(f.Alterado());
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{Salvo});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Informação"));
    // The stored name is the first 30 characters of the supplier's, ending at "BEL", although the
    // editor shows it in full.
    QCOMPARE(Titulos(), QStringList{QStringLiteral("NF-100|3|17/12/2026|16/01/2027|<null>|1250.50|4.75|2|"
                                                   "IMPORTADORA DE PRODUTOS DE BEL|ITAU CC 12")});
    // The same save writes the debit, with the title's amounts, issue date and due date; without
    // it the debt would be missing from the supplier's card.
    QCOMPARE(Movimentos(), QStringList{QStringLiteral("3|NF-100|D|17/12/2026|1250.50|4.75|16/01/2027")});
    // The stored title is the loaded one now.
    QVERIFY(!f.ModoNovo());
    // With an id the editor now edits the stored title, so another save rewrites that row and does
    // not insert a second one.
    QVERIFY(f.Id() > 0);
    QVERIFY(!f.Alterado());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Duplicata NF-100"));
    QCOMPARE(f.lblStatus->text(), Salvo);
    QCOMPARE(f.edValor->text(), QStringLiteral("1250,50"));
    QCOMPARE(f.edJuros->text(), QStringLiteral("4,75"));
    // The save button follows the unsaved changes, and the write-off becomes available because the
    // title is stored and open.
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    QVERIFY(f.btnBaixar->isEnabled());
    QVERIFY(!f.btnEstornar->isEnabled());
}

void TestPagar::valores_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("colado");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("mensagem");
    // A row has either a message or a stored value: an empty message means the save is accepted,
    // and "gravado" is then what both tables must hold.
    QTest::addColumn<QString>("gravado"); // VALOR|JUROS
    // This row and the next write the same amount with the separators swapped. Both must end as
    // 1250.00, so neither the point nor the comma has a fixed meaning.
    QTest::newRow("colado com R$ e milhar") << "R$ 1.250,00" << true << "0,00" << QString() << "1250.00|0.00";
    QTest::newRow("colado no formato americano") << "1,250.00" << true << "0,00" << QString() << "1250.00|0.00";
    QTest::newRow("ponto digitado como decimal") << "12.5" << false << "0,00" << QString() << "12.50|0.00";
    QTest::newRow("juros digitados") << "100" << false << "5.25" << QString() << "100.00|5.25";
    // Zero, empty text and letters share one message, since all of them leave no amount above
    // zero. Interest is different: zero is accepted there, but an empty field is not.
    QTest::newRow("valor zero") << "0" << false << "0,00" << "Informe um valor maior que zero." << QString();
    QTest::newRow("valor vazio") << "" << false << "0,00" << "Informe um valor maior que zero." << QString();
    QTest::newRow("valor com texto") << "abc" << false << "0,00" << "Informe um valor maior que zero." << QString();
    QTest::newRow("valor com porcentagem") << "10%" << true << "0,00" << "Informe um valor maior que zero." << QString();
    QTest::newRow("juros vazios") << "100" << false << "" << "Informe um valor de juros válido." << QString();
    QTest::newRow("juros negativos") << "100" << false << "-1" << "Informe um valor de juros válido." << QString();
    // The limit is 999.999.999,99, so this value passes it by a single cent.
    QTest::newRow("valor acima do limite") << "1000000000" << false << "0,00" << "Valor acima do limite permitido (999.999.999,99)." << QString();
    // The total shown as the value is typed goes past what any amount holds:
    // the summary tells it, the save refuses the value.
    QTest::newRow("total alem do que se guarda") << "922337203685477" << false << "1" << "Valor acima do limite permitido (999.999.999,99)." << QString();
}

void TestPagar::valores()
{
    QFETCH(QString, valor);
    QFETCH(bool, colado);
    QFETCH(QString, juros);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravado);
    TFormCadDupX f;
    Mostrar(f);
    // The amount is left out here and entered below, because the way it arrives, by paste or by
    // keys, is part of the case.
    PreencherNovo(f, QStringLiteral("NF-1"), QStringLiteral("1"), QString(), juros);
    if (colado) {
        f.edValor->setFocus();
        f.edValor->selectAll();
        // insert() puts the whole text in at the cursor without key events, so it does not go
        // through whatever the form does with single keys, such as taking a point as the decimal
        // sign.
        f.edValor->insert(valor); // pasted: the text arrives as it is
    } else {
        Digitar(f.edValor, valor);
    }
    Clicar(f.btnSalvar);
    if (mensagem.isEmpty()) {
        QCOMPARE(FDialogos->Textos(), QStringList{Salvo});
        QCOMPARE(Linhas(QStringLiteral("SELECT VALOR, JUROS FROM PAGARQ")), QStringList{gravado});
        // Title and movement are compared with the same text: if the two writes read the amount
        // differently, one of them would fail here.
        QCOMPARE(Linhas(QStringLiteral("SELECT VALOR, JUROS FROM PAGFIC")), QStringList{gravado});
    } else {
        QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
        QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
        // A refusal comes before anything is written, so neither table may hold a row.
        QVERIFY(Titulos().isEmpty());
        QVERIFY(Movimentos().isEmpty());
        // The focus goes to the field at fault, chosen here by whether the message speaks of
        // "juros".
        QCOMPARE(QApplication::focusWidget(), mensagem.contains(QLatin1String("juros")) ? f.edJuros : f.edValor);
    }
}

void TestPagar::validacao_data()
{
    QTest::addColumn<QString>("duplicata");
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<int>("ajuste"); // 1 no emission, 2 no due date, 3 due date a day before emission
    QTest::addColumn<QString>("mensagem");
    // The object name of the widget that must receive the focus. Both date fields call their parts
    // chkData and edData, so there it is the message that tells which date is meant.
    QTest::addColumn<QString>("campo");
    // Two blanks count as no number at all.
    QTest::newRow("sem numero") << "  " << "1" << 0 << "Informe o número da duplicata." << "edDuplicata";
    // NF-EXISTE belongs to supplier 1 and is entered for supplier 2: a number may occur once in
    // the whole table, not once for each supplier.
    QTest::newRow("numero de outro fornecedor") << "NF-EXISTE" << "2" << 0 << "Já existe outro título com esta duplicata."
                                                << "edDuplicata";
    QTest::newRow("fornecedor inexistente") << "NF-1" << "99" << 0 << "Informe um fornecedor cadastrado." << "edFornecedor";
    QTest::newRow("sem fornecedor") << "NF-1" << "" << 0 << "Informe um fornecedor cadastrado." << "edFornecedor";
    QTest::newRow("sem emissao") << "NF-1" << "1" << 1 << "Informe a data de emissão." << "chkData";
    QTest::newRow("sem vencimento") << "NF-1" << "1" << 2 << "Informe a data de vencimento." << "chkData";
    // Both dates are ticked in this case, so the focus goes to the date itself and not to its
    // check box.
    QTest::newRow("vencimento antes da emissao") << "NF-1" << "1" << 3
                                                 << "O vencimento não pode ser anterior à emissão." << "edData";
}

void TestPagar::validacao()
{
    QFETCH(QString, duplicata);
    QFETCH(QString, fornecedor);
    QFETCH(int, ajuste);
    QFETCH(QString, mensagem);
    QFETCH(QString, campo);
    CriarTitulo(QStringLiteral("NF-EXISTE"), 1, "10");
    // Taken after the existing title is written, so the comparison at the end also shows that the
    // refused save did not touch it.
    const QStringList antes = Titulos();
    TFormCadDupX f;
    Mostrar(f);
    // Filled without leaving the fields (the number check on leaving is tested apart).
    f.edDuplicata->setText(duplicata);
    f.edFornecedor->setText(fornecedor);
    f.edValor->setText(QStringLiteral("10"));
    if (ajuste == 1)
        f.dtEmissao->chkData->setChecked(false);
    if (ajuste == 2)
        f.dtVencimento->chkData->setChecked(false);
    // The form proposes 16/01/2027; the 16th of December is one day before the issue date, the
    // nearest date that must be refused.
    if (ajuste == 3)
        f.dtVencimento->edData->setDate(Hoje.addDays(-1));
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Titulos(), antes);
    // The one movement is the debit of NF-EXISTE.
    QCOMPARE(Movimentos().size(), 1);
    QVERIFY(f.ModoNovo());
    // Stops the test before the next line uses a null pointer when nothing has the focus.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), campo);
}

void TestPagar::vencimentoIgualAEmissaoAceito()
{
    TFormCadDupX f;
    Mostrar(f);
    PreencherNovo(f, QStringLiteral("NF-1"), QStringLiteral("1"), QStringLiteral("10"));
    // The limit of the date rule: equal dates are accepted, one day less is refused in validacao.
    f.dtVencimento->edData->setDate(Hoje);
    // Saved without a write-off type: TIPO stays NULL.
    QTest::keyClick(f.edValor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{Salvo});
    QCOMPARE(Titulos(), QStringList{QStringLiteral("NF-1|1|17/12/2026|17/12/2026|<null>|10.00|0.00|<null>|DISTRIBUIDORA BELA PELE|")});
}

void TestPagar::sairDoNumeroCarregaTituloExistente()
{
    // The title is stored under the name "NOME NF-200", not under that of supplier 2, which shows
    // below where the editor takes the name from.
    const int id = CriarTitulo(QStringLiteral("NF-200"), 2, "300", "3", 1);
    TFormCadDupX f;
    Mostrar(f);
    Digitar(f.edDuplicata, QStringLiteral("nf-200"));
    // Leaving the field is what triggers the search by number, and lower case must find the title
    // stored in capitals.
    QTest::keyClick(f.edDuplicata, Qt::Key_Tab);
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(f.Id(), id);
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Título existente carregado para edição."));
    QCOMPARE(f.edFornecedor->text(), QStringLiteral("2"));
    // Loading shows the name kept in the title; the register's "COSMETICOS AURORA" would appear if
    // the supplier were looked up again.
    QCOMPARE(f.edFornecedorNome->text(), QStringLiteral("NOME NF-200"));
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("001  DINHEIRO"));
    QCOMPARE(f.edValor->text(), QStringLiteral("300,00"));
    QCOMPARE(f.edJuros->text(), QStringLiteral("3,00"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 303,00"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Duplicata NF-200"));
    // A loaded title is not looked up again when its number field is left.
    Digitar(f.edDuplicata, QStringLiteral("NF-200"));
    QTest::keyClick(f.edDuplicata, Qt::Key_Tab);
    QCOMPARE(f.Id(), id);
}

void TestPagar::sairDoNumeroComOutrosCamposPergunta()
{
    const int id = CriarTitulo(QStringLiteral("NF-200"), 2, "300");
    TFormCadDupX f;
    Mostrar(f);
    // The amount typed first, the number of an existing title afterwards.
    Digitar(f.edValor, QStringLiteral("55"));
    // Queued before Tab is sent, since the question opens while that key is being handled.
    FDialogos->ResponderCaixa(QMessageBox::No);
    Digitar(f.edDuplicata, QStringLiteral("NF-200"));
    QTest::keyClick(f.edDuplicata, Qt::Key_Tab);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edValor->text(), QStringLiteral("55"));
    // The typed number stays in the editor after No, and as it belongs to a stored title, the
    // status warns that this entry cannot be saved as it stands.
    QVERIFY(f.StatusComProblema());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Já existe outro título com esta duplicata."));
    // Agreeing drops the typed title.
    FDialogos->Limpar();
    f.edDuplicata->setFocus();
    // No answer is queued this time, so the recorder agrees and the stored title replaces the
    // typed one: 55 gives way to 300,00.
    QTest::keyClick(f.edDuplicata, Qt::Key_Tab); // Yes by default
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(f.Id(), id);
    QCOMPARE(f.edValor->text(), QStringLiteral("300,00"));
}

void TestPagar::fornecedorDesconhecidoAoSair()
{
    TFormCadDupX f;
    Mostrar(f);
    Digitar(f.edFornecedor, QStringLiteral("99"));
    // Enter on an unknown code only sets the status line; the box is kept for leaving the field,
    // so one mistake is not reported twice.
    QTest::keyClick(f.edFornecedor, Qt::Key_Return); // Enter stays, no box
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.edFornecedor);
    QVERIFY(f.StatusComProblema());
    f.edBanco->setFocus(); // leaving
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Fornecedor não localizado.")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    // The focus returns to the code even though another field had asked for it, so the user cannot
    // go on with an unknown supplier.
    QCOMPARE(QApplication::focusWidget(), f.edFornecedor);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Fornecedor não localizado."));
    QVERIFY(f.edFornecedorNome->text().isEmpty());
    // Code 0 means that no supplier is chosen, although the field still shows 99.
    QCOMPARE(f.CodigoFornecedor(), 0);
    // Letters never reach the field; a known code fills the name.
    Digitar(f.edFornecedor, QStringLiteral("a2b"));
    QCOMPARE(f.edFornecedor->text(), QStringLiteral("2"));
    f.edBanco->setFocus();
    // Still the single box from before: the valid code was accepted without a message.
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(f.edFornecedorNome->text(), QStringLiteral("COSMETICOS AURORA"));
    QCOMPARE(f.CodigoFornecedor(), 2);
}

void TestPagar::pesquisarFornecedorComF2()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "10");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    QVERIFY(!f.Alterado());
    // This step runs while the search is open and plays the user in it. The cast is not checked
    // there; the class name compared after the key confirms which dialog it was.
    FDialogos->Depois([](QDialog& d) {
        auto& b = static_cast<DialogoBusca&>(d);
        // The row is found by code, so the test does not depend on how the search sorts its list.
        for (int r = 0; r < b.Modelo()->Linhas(); ++r)
            if (b.Modelo()->Texto(r, QStringLiteral("CODIGO")) == QLatin1String("2"))
                b.gridItens->setCurrentIndex(b.Modelo()->index(r, 0));
        QTest::mouseClick(b.btnSelecionar, Qt::LeftButton);
        return b.result();
    });
    // F2 opens the supplier search from the amount field too, not just from the supplier's own.
    QTest::keyClick(f.edValor, Qt::Key_F2);
    QCOMPARE(Classes(*FDialogos), QStringList{QStringLiteral("TFormBuscaFor")});
    QCOMPARE(f.edFornecedor->text(), QStringLiteral("2"));
    QCOMPARE(f.edFornecedorNome->text(), QStringLiteral("COSMETICOS AURORA"));
    QVERIFY(f.Alterado());
    QCOMPARE(QApplication::focusWidget(), f.dtEmissao->edData);
    // "Pesquisar" closed without a choice changes nothing.
    FDialogos->Depois([](QDialog& d) {
        // Closing without a choice has to leave supplier 2 in place instead of clearing the field.
        d.reject();
        return int(QDialog::Rejected);
    });
    Clicar(f.btnPesquisarFornecedor);
    QCOMPARE(f.edFornecedor->text(), QStringLiteral("2"));
    Clicar(f.btnSalvar);
    // Code and name are stored together; the name now comes from the chosen supplier and no longer
    // from the title as it was created.
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOME FROM PAGARQ")), QStringList{QStringLiteral("2|COSMETICOS AURORA")});
}

void TestPagar::edicaoReescreveSoOTitulo()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "100", "5", 1);
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Título carregado."));
    Digitar(f.edValor, QStringLiteral("150"));
    Digitar(f.edJuros, QStringLiteral("0"));
    // Index -1 removes the type, which must be stored as NULL and not as code 0.
    f.cbTipo->setCurrentIndex(-1);
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{Salvo});
    // The supplier was not touched, yet the save replaces "NOME NF-1" with the registered name.
    QCOMPARE(Titulos(), QStringList{QStringLiteral("NF-1|1|17/12/2026|16/01/2027|<null>|150.00|0.00|<null>|DISTRIBUIDORA BELA PELE|")});
    // The debt movement keeps the values it was written with.
    QCOMPARE(Movimentos(), QStringList{QStringLiteral("1|NF-1|D|17/12/2026|100.00|5.00|16/01/2027")});
}

void TestPagar::trocaDeNumeroEFornecedorLevaMovimentos()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "100", "5");
    // Written off through the rules, two days before today, which gives the 15/12/26 read below
    // and a second movement that must follow the title.
    BaixarTituloPagar(Conexao(), id, Hoje.addDays(-2));
    // Another title of the same supplier. Its debit must stay where it is, so moving every
    // movement of supplier 1 would be noticed.
    const int outro = CriarTitulo(QStringLiteral("NF-9"), 1, "70");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    QVERIFY(f.Baixado());
    QCOMPARE(f.lblSituacao->text(), QStringLiteral("BAIXADO EM 15/12/26"));
    Digitar(f.edDuplicata, QStringLiteral("nf-1b"));
    Digitar(f.edFornecedor, QStringLiteral("2"));
    // Leaving the supplier field makes the form look up code 2 before the save.
    f.edBanco->setFocus();
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{Salvo});
    // The write-off date is not touched by a save.
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA, CODIGO, BAIXA FROM PAGARQ WHERE ID = ?"), {id}),
             QStringList{QStringLiteral("NF-1B|2|15/12/2026")});
    // Both movements follow the title; the other title's stay.
    QCOMPARE(Movimentos(), (QStringList{QStringLiteral("2|NF-1B|D|17/12/2026|100.00|5.00|16/01/2027"),
                                        QStringLiteral("2|NF-1B|C|15/12/2026|100.00|5.00|16/01/2027"),
                                        QStringLiteral("1|NF-9|D|17/12/2026|70.00|0.00|16/01/2027")}));
    // So the reversal still finds the payment, and the deletion every movement.
    FDialogos->Limpar();
    // The authorisation is asked for again by each operation, so one is queued for the reversal
    // and another for the deletion.
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnEstornar);
    // The reversal took the credit: what is left is the debit of NF-1B and that of NF-9.
    QCOMPARE(Movimentos().size(), 2);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnExcluir);
    QCOMPARE(Movimentos(), QStringList{QStringLiteral("1|NF-9|D|17/12/2026|70.00|0.00|16/01/2027")});
    QCOMPARE(Linhas(QStringLiteral("SELECT ID FROM PAGARQ")), QStringList{QString::number(outro)});
}

void TestPagar::trocaComFalhaNaoMudaNada()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "100", "5");
    // The move of the movements fails: neither the title nor its movements change.
    Executar(QStringLiteral("ALTER TABLE PAGFIC ADD CONSTRAINT CK_TESTE_PAGFIC CHECK (CODIGO < 2)"));
    const QStringList titulos = Titulos();
    const QStringList movimentos = Movimentos();
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    Digitar(f.edFornecedor, QStringLiteral("2"));
    Digitar(f.edValor, QStringLiteral("999"));
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Erro"));
    const QString texto = FDialogos->Registros().first().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível salvar o título.\n")), qPrintable(texto));
    // The database's own text follows the form's first line, and the name of the constraint in it
    // proves that the save failed for the intended reason.
    QVERIFY2(texto.contains(QStringLiteral("CK_TESTE_PAGFIC")), qPrintable(texto));
    QCOMPARE(Titulos(), titulos);
    QCOMPARE(Movimentos(), movimentos);
    QVERIFY(f.StatusComProblema());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Não foi possível salvar o título."));
    // The editor keeps what was typed.
    QVERIFY(f.Alterado());
    // The user can correct the cause and save again without typing everything once more.
    QCOMPARE(f.edValor->text(), QStringLiteral("999"));
    // A transaction left open after the error would hold back or swallow the writes that come next
    // on this connection.
    QVERIFY(!TransacaoEmAndamento());
}

void TestPagar::baixaDeCadaTipo_data()
{
    QTest::addColumn<int>("tipo"); // -1 none
    QTest::addColumn<QString>("tipoGravado");
    QTest::newRow("sem tipo") << -1 << "<null>";
    QTest::newRow("dinheiro") << 1 << "1";
    QTest::newRow("pix") << 2 << "2";
}

void TestPagar::baixaDeCadaTipo()
{
    QFETCH(int, tipo);
    QFETCH(QString, tipoGravado);
    // Issued on 01/11/2026, so the title falls due on 01/12/2026, before today: the write-off must
    // use today's date and neither of those.
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100", "5", tipo < 0 ? std::nullopt : std::optional<int>(tipo),
                               QDate(2026, 11, 1));
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // Types 1 and 2 stand at indexes 0 and 1, hence tipo - 1.
    QCOMPARE(f.cbTipo->currentIndex(), tipo < 0 ? -1 : tipo - 1);
    Clicar(f.btnBaixar);
    // The question names the date that will be written; with no answer queued it is taken as Yes.
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Confirmar a baixa deste título em 17/12/26?")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA, TIPO FROM PAGARQ")), QStringList{QStringLiteral("17/12/2026|") + tipoGravado});
    // The credit repeats the title's amounts and due date but carries the day of the write-off, so
    // debit and credit cancel out: 105 - 105 = 0.
    QCOMPARE(Movimentos(), (QStringList{QStringLiteral("1|NF-7|D|01/11/2026|100.00|5.00|01/12/2026"),
                                        QStringLiteral("1|NF-7|C|17/12/2026|100.00|5.00|01/12/2026")}));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Baixa registrada com sucesso."));
    QVERIFY(f.Baixado());
    QCOMPARE(f.lblSituacao->text(), QStringLiteral("BAIXADO EM 17/12/26"));
    QVERIFY(f.dtBaixa->Marcada());
    QCOMPARE(f.dtBaixa->Data(), Hoje);
    QVERIFY(!f.btnBaixar->isEnabled());
    QVERIFY(f.btnEstornar->isEnabled());
    // The editor shows the stored state again, including the new date, so the write-off does not
    // count as an unsaved change.
    QVERIFY(!f.Alterado());
    // Once more: already written off.
    FDialogos->Limpar();
    // Called directly because the button is disabled by now; the method keeps its own check, and
    // it comes before the question.
    f.BaixarTitulo();
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Este título já está baixado.")});
    QCOMPARE(Movimentos().size(), 2);
}

void TestPagar::baixaRecusada()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // Unsaved changes first.
    Digitar(f.edBanco, QStringLiteral("X"));
    Clicar(f.btnBaixar);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Salve as alterações antes de baixar o título.")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    // The question answered No.
    f.CarregarTitulo(id);
    FDialogos->Limpar();
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnBaixar);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList{QStringLiteral("<null>")});
    QCOMPARE(Movimentos().size(), 1);
    // The editor must not show a write-off date in advance: after No it is still empty, like the
    // column.
    QVERIFY(!f.dtBaixa->Marcada());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.lblSituacao->text(), QStringLiteral("EM ABERTO"));
}

void TestPagar::baixaPorOutroTerminal()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // Another terminal wrote it off meanwhile.
    BaixarTituloPagar(Conexao(), id, Hoje.addDays(-1));
    Clicar(f.btnBaixar);
    // The question and then the error. The editor still takes the title as open, so it asks, and
    // it is the rule that finds the date already set.
    QCOMPARE(FDialogos->Registros().size(), 2);
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QCOMPARE(FDialogos->Registros().last().texto,
             QStringLiteral("Não foi possível baixar o título.\nO título já foi baixado por outro usuário."));
    // The first date stays; a second write-off would have replaced the 16th with the 17th.
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList{QStringLiteral("16/12/2026")});
    QCOMPARE(Movimentos().size(), 2); // the other terminal's payment only
    QVERIFY(f.StatusComProblema());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Não foi possível baixar o título."));
}

void TestPagar::baixaComFalhaNaoMudaNada()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    // Credits are refused and debits are not, so the title's own movement is valid and the
    // write-off fails exactly when it inserts the payment.
    Executar(QStringLiteral("ALTER TABLE PAGFIC ADD CONSTRAINT CK_TESTE_PAGAMENTO CHECK (DC <> 'C')"));
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    Clicar(f.btnBaixar);
    const QString texto = FDialogos->Registros().last().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível baixar o título.\n")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("CK_TESTE_PAGAMENTO")), qPrintable(texto));
    // The date and the payment belong to one transaction: a title with a date but no payment would
    // look paid while the supplier's card still shows the debt.
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList{QStringLiteral("<null>")});
    QCOMPARE(Movimentos().size(), 1);
    QVERIFY(!f.Baixado());
    QVERIFY(!f.dtBaixa->Marcada());
    QVERIFY(!TransacaoEmAndamento());
}

void TestPagar::estornoEBaixaNovamente()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100", "5");
    BaixarTituloPagar(Conexao(), id, Hoje.addDays(-3));
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // A reversal does not ask for changes to be saved first, as the write-off does; it discards
    // them, and this text must not reach the table.
    Digitar(f.edBanco, QStringLiteral("DESCARTADO"));
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnEstornar);
    // The authorisation comes before the question, so whoever is not allowed to reverse does not
    // get as far as confirming it.
    QCOMPARE(Classes(*FDialogos), (QStringList{QStringLiteral("TFormAcessos"), QStringLiteral("QMessageBox")}));
    QCOMPARE(FDialogos->Registros().last().texto, QStringLiteral("Deseja estornar a baixa deste título?"));
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA, BANCO FROM PAGARQ")), QStringList{QStringLiteral("<null>|")});
    // The payment is deleted, not balanced by an opposite movement, so the title's history is back
    // to its single debit.
    QCOMPARE(Movimentos(), QStringList{QStringLiteral("1|NF-7|D|17/12/2026|100.00|5.00|16/01/2027")});
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Baixa estornada com sucesso."));
    QVERIFY(!f.Baixado());
    QVERIFY(!f.Alterado());
    QVERIFY(f.edBanco->text().isEmpty()); // unsaved edits dropped
    QCOMPARE(f.lblSituacao->text(), QStringLiteral("EM ABERTO"));
    QVERIFY(f.btnBaixar->isEnabled());
    // Written off again: a new payment movement.
    FDialogos->Limpar();
    Clicar(f.btnBaixar);
    // The new credit is dated today and not 14/12/2026, the day of the first write-off.
    QCOMPARE(Movimentos(), (QStringList{QStringLiteral("1|NF-7|D|17/12/2026|100.00|5.00|16/01/2027"),
                                        QStringLiteral("1|NF-7|C|17/12/2026|100.00|5.00|16/01/2027")}));
}

void TestPagar::estornoSemPagamentoSoLimpaABaixa()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    BaixarTituloPagar(Conexao(), id, Hoje);
    // Leaves a title with a write-off date and no payment movement. The reversal has to accept
    // that, or the date could not be removed.
    Executar(QStringLiteral("DELETE FROM PAGFIC WHERE DC = 'C'"));
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnEstornar);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Baixa estornada com sucesso."));
    QCOMPARE(Linhas(QStringLiteral("SELECT BAIXA FROM PAGARQ")), QStringList{QStringLiteral("<null>")});
    // The debit remains: finding no payment must not lead the reversal to another movement.
    QCOMPARE(Movimentos().size(), 1);
}

void TestPagar::estornoRepetidoNaoApagaPagamentoAntigo()
{
    // Two payments on record (an older one left from before); the title is written off.
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    BaixarTituloPagar(Conexao(), id, Hoje.addDays(-10));
    // Removes the first payment again, so that the table holds just the debit when the older
    // payment is added.
    EstornarBaixaPagar(Conexao(), id);
    // Same supplier and number, but another day and 40 instead of 100, so the expected rows show
    // which of the two credits was removed.
    DiaSalao().MovimentoPagar(1, QStringLiteral("NF-7"), QDate(2026, 12, 1), QStringLiteral("C"), 40);
    BaixarTituloPagar(Conexao(), id, Hoje);
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // Another terminal reverses first.
    EstornarBaixaPagar(Conexao(), id);
    // The first reversal took the payment of today: the debit and the older 40 are left.
    QCOMPARE(Movimentos().size(), 2);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnEstornar);
    // The title has no write-off date any more, so the rule stops before looking for a payment.
    // Without that check, the second reversal would find the 40 and delete it.
    QCOMPARE(FDialogos->Registros().last().texto,
             QStringLiteral("Não foi possível estornar a baixa.\nO título não foi encontrado para estorno."));
    QCOMPARE(Movimentos(), (QStringList{QStringLiteral("1|NF-7|D|17/12/2026|100.00|0.00|16/01/2027"),
                                        QStringLiteral("1|NF-7|C|01/12/2026|40.00|<null>|<null>")}));
    QVERIFY(f.StatusComProblema());
}

void TestPagar::estornoComFalhaNaoMudaNada()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    BaixarTituloPagar(Conexao(), id, Hoje);
    // The payment cannot be deleted: the write-off date, emptied first, comes back.
    Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_ESTORNO 'estorno impedido no teste'"));
    Executar(QStringLiteral("CREATE TRIGGER TESTE_IMPEDE_ESTORNO FOR PAGFIC BEFORE DELETE AS BEGIN "
                            "EXCEPTION E_TESTE_ESTORNO; END"));
    // Both tables are recorded after the trigger exists and before the attempt; the comparison
    // below must find them unchanged.
    const QStringList titulos = Titulos();
    const QStringList movimentos = Movimentos();
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnEstornar);
    const QString texto = FDialogos->Registros().last().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível estornar a baixa.\n")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("estorno impedido no teste")), qPrintable(texto));
    QCOMPARE(Titulos(), titulos);
    QCOMPARE(Movimentos(), movimentos);
    // The editor keeps showing the write-off, in agreement with the table, so the reversal can be
    // tried again.
    QVERIFY(f.Baixado());
    QVERIFY(f.StatusComProblema());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Não foi possível estornar a baixa."));
    QVERIFY(!TransacaoEmAndamento());
}

void TestPagar::naoGerenteRecusado_data()
{
    QTest::addColumn<bool>("estorno");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::newRow("estorno por quem não é gerente") << true << "CAIXA1" << "111";
    QTest::newRow("estorno com senha errada") << true << "GERENTE" << "999";
    QTest::newRow("exclusão por quem não é gerente") << false << "CAIXA1" << "111";
    // An empty user name is the sign for closing the authorisation without filling it in.
    QTest::newRow("exclusão cancelada") << false << "" << "";
}

void TestPagar::naoGerenteRecusado()
{
    QFETCH(bool, estorno);
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    // Written off first, because the reversal button is disabled for an open title.
    BaixarTituloPagar(Conexao(), id, Hoje);
    const QStringList titulos = Titulos();
    const QStringList movimentos = Movimentos();
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    if (usuario.isEmpty())
        FDialogos->Depois([](QDialog& d) {
            // This step works on the real dialog: it is shown first, so the click on Cancelar
            // reaches a visible button.
            d.show();
            QTest::mouseClick(static_cast<TFormAcessos&>(d).btnCancelar, Qt::LeftButton);
            return d.result();
        });
    else
        FDialogos->Depois(Autorizar(usuario, senha));
    Clicar(estorno ? f.btnEstornar : f.btnExcluir);
    // Wrong user, wrong password and cancelling end alike: the authorisation, then one warning,
    // and no confirmation question.
    QCOMPARE(Classes(*FDialogos), (QStringList{QStringLiteral("TFormAcessos"), QStringLiteral("QMessageBox")}));
    QCOMPARE(FDialogos->Registros().last().texto, NaoAutorizado);
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Titulos(), titulos);
    QCOMPARE(Movimentos(), movimentos);
    QCOMPARE(f.Id(), id);
    QVERIFY(f.Baixado());
}

void TestPagar::exclusaoRemoveTodosOsMovimentos()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    BaixarTituloPagar(Conexao(), id, Hoje);
    CriarTitulo(QStringLiteral("NF-8"), 1, "50");
    // The number begins with NF-7 and belongs to another supplier; a deletion that compared by
    // prefix would take its debit too.
    CriarTitulo(QStringLiteral("NF-7B"), 2, "20");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnExcluir);
    // The authorisation and the question. As the question says, the movements go with the title,
    // so no debt stays on the card without its title.
    QCOMPARE(FDialogos->Registros().size(), 2);
    QCOMPARE(FDialogos->Registros().last().texto,
             QStringLiteral("Deseja excluir este título e todos os seus movimentos financeiros?"));
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA FROM PAGARQ ORDER BY ID")),
             (QStringList{QStringLiteral("NF-8"), QStringLiteral("NF-7B")}));
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA, DC FROM PAGFIC ORDER BY ID")),
             (QStringList{QStringLiteral("NF-8|D"), QStringLiteral("NF-7B|D")}));
    // With its title gone the editor turns to a new one; keeping the old id would let a save aim
    // at a deleted row.
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.Id(), 0);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo título"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Título excluído com sucesso."));
    QVERIFY(f.edDuplicata->text().isEmpty());
    // Answering No to the question deletes nothing.
    f.CarregarTitulo(Linhas(QStringLiteral("SELECT ID FROM PAGARQ ORDER BY ID")).first().toInt());
    FDialogos->Limpar();
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    // Two steps are waiting now, used in the order the dialogs appear: the authorisation is
    // granted and the question gets No.
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(Titulos().size(), 2);
    QVERIFY(!f.ModoNovo());
}

void TestPagar::exclusaoComFalhaNaoMudaNada()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    BaixarTituloPagar(Conexao(), id, Hoje);
    Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_EXCLUSAO 'exclusao impedida no teste'"));
    // The trigger sits on PAGARQ, so deleting the movements works and deleting the title fails,
    // which tests the undoing of the first part.
    Executar(QStringLiteral("CREATE TRIGGER TESTE_IMPEDE_EXCLUSAO FOR PAGARQ BEFORE DELETE AS BEGIN "
                            "EXCEPTION E_TESTE_EXCLUSAO; END"));
    const QStringList movimentos = Movimentos();
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnExcluir);
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Erro"));
    const QString texto = FDialogos->Registros().last().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível excluir o título.\n")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("exclusao impedida no teste")), qPrintable(texto));
    // The movements deleted before the failure are back.
    QCOMPARE(Movimentos(), movimentos);
    QCOMPARE(Titulos().size(), 1);
    // The title remains loaded, so the deletion can be tried again once its cause is gone.
    QCOMPARE(f.Id(), id);
    QVERIFY(f.StatusComProblema());
    QVERIFY(!TransacaoEmAndamento());
}

void TestPagar::exclusaoDeTituloRemovidoPorOutro()
{
    const int id = CriarTitulo(QStringLiteral("NF-7"), 1, "100");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    // Removed through the rules while the editor still holds its id, as another terminal would do.
    ExcluirTituloPagar(Conexao(), id);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    Clicar(f.btnExcluir);
    QCOMPARE(FDialogos->Registros().last().texto,
             QStringLiteral("Não foi possível excluir o título.\nO título foi alterado por outro usuário."));
    // A save of the removed title is refused the same way, and writes nothing.
    FDialogos->Limpar();
    // A change is needed for the save button to be enabled.
    Digitar(f.edBanco, QStringLiteral("X"));
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar o título.\nO título não foi gravado. Recarregue e tente novamente.")});
    QVERIFY(Titulos().isEmpty());
    // The refused save must not leave a debit behind for a title that does not exist.
    QVERIFY(Movimentos().isEmpty());
}

void TestPagar::localizarTextoLongo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("duplicatas");
    // A supplier's whole name, longer than the title's number column, and a
    // text longer than every column that starts with it: the search never
    // cuts the text.
    QTest::newRow("nome completo") << "LOJA 12 DE MAIO" << QStringList{"C-400"};
    QTest::newRow("texto longo") << ApoioCadastro::TextoLongo(QStringLiteral("LOJA 12 DE MAIO")) << QStringList{};
}

void TestPagar::localizarTextoLongo()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, duplicatas);
    DiaSalao()
        .TituloPagar(QStringLiteral("A-120"), 1, QStringLiteral("DISTRIBUIDORA"), {}, QDate(2026, 12, 20), {}, 10, QVariant())
        .TituloPagar(QStringLiteral("C-400"), 2, QStringLiteral("LOJA 12 DE MAIO"), {}, QDate(2026, 11, 5), {}, 30, QVariant());
    TFormCadDupX f;
    Mostrar(f);
    QStringList achados;
    QString digitado;
    // The results go to outer variables because the dialog is gone afterwards, and because
    // QCOMPARE leaves its function with a plain return, which does not fit a step that returns an
    // int.
    FDialogos->Depois([&](QDialog& d) {
        auto& b = static_cast<TFormBusDupX&>(d);
        QTest::keyClicks(b.edPesquisa, texto);
        digitado = b.edPesquisa->text();
        QTest::mouseClick(b.btnAtualizar, Qt::LeftButton);
        for (int r = 0; r < b.Modelo()->Linhas(); ++r)
            achados << b.Modelo()->Texto(r, QStringLiteral("DUPLICATA"));
        QTest::mouseClick(b.btnCancelar, Qt::LeftButton);
        return b.result();
    });
    Clicar(f.btnLocalizar);
    // The field limits the text to 100 characters; that is the text the search receives.
    QCOMPARE(digitado, texto.left(100));
    QCOMPARE(achados, duplicatas);
    // Only the search itself was shown: no error box.
    QCOMPARE(Classes(*FDialogos), QStringList{QStringLiteral("TFormBusDupX")});
}

void TestPagar::localizar()
{
    // The due dates set the order of the list, from 10/01/2027 for B-300 down to 01/10/2026 for
    // D-500. The text 12 occurs in the number of A-120, the supplier code of B-300 and the name of
    // C-400, and D-500 has it in none of the three.
    DiaSalao()
        .TituloPagar(QStringLiteral("A-120"), 1, QStringLiteral("DISTRIBUIDORA"), {}, QDate(2026, 12, 20), {}, 10, QVariant())
        .TituloPagar(QStringLiteral("B-300"), 12, QStringLiteral("LAVANDERIA"), {}, QDate(2027, 1, 10), {}, 20, QVariant())
        .TituloPagar(QStringLiteral("C-400"), 2, QStringLiteral("LOJA 12 DE MAIO"), {}, QDate(2026, 11, 5), {}, 30, QVariant())
        .TituloPagar(QStringLiteral("D-500"), 2, QStringLiteral("OUTRO"), {}, QDate(2026, 10, 1), {}, 40, QVariant());
    TFormCadDupX f;
    Mostrar(f);
    QStringList inicial, achados;
    QString resumo;
    FDialogos->Depois([&](QDialog& d) {
        auto& b = static_cast<TFormBusDupX&>(d);
        // Every title, by due date, newest first.
        for (int r = 0; r < b.Modelo()->Linhas(); ++r)
            inicial << b.Modelo()->Texto(r, QStringLiteral("DUPLICATA"));
        QTest::keyClicks(b.edPesquisa, QStringLiteral("12"));
        QTest::mouseClick(b.btnAtualizar, Qt::LeftButton);
        for (int r = 0; r < b.Modelo()->Linhas(); ++r)
            achados << b.Modelo()->Texto(r, QStringLiteral("DUPLICATA"));
        resumo = b.lblResumo->text();
        // Row 1 of the filtered list is A-120, the title the editor has to show next.
        b.gridItens->setCurrentIndex(b.Modelo()->index(1, 0));
        QTest::mouseClick(b.btnSelecionar, Qt::LeftButton);
        return b.result();
    });
    QTest::keyClick(f.edDuplicata, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(Classes(*FDialogos), QStringList{QStringLiteral("TFormBusDupX")});
    QCOMPARE(inicial, (QStringList{"B-300", "A-120", "C-400", "D-500"}));
    // Number or name containing 12, and supplier 12.
    QCOMPARE(achados, (QStringList{"B-300", "A-120", "C-400"}));
    QCOMPARE(resumo, QStringLiteral("Selecione um título e pressione Enter ou clique em Selecionar."));
    QCOMPARE(f.edDuplicata->text(), QStringLiteral("A-120"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Título carregado."));
    // Nothing found; closing without a choice keeps the editor.
    FDialogos->Depois([&](QDialog& d) {
        auto& b = static_cast<TFormBusDupX&>(d);
        QTest::keyClicks(b.edPesquisa, QStringLiteral("XYZ"));
        QTest::mouseClick(b.btnAtualizar, Qt::LeftButton);
        resumo = b.lblResumo->text();
        // The inner lambda returns nothing, as QVERIFY needs. A failure there is recorded and the
        // step goes on, so Cancelar is still clicked and the dialog does not stay open.
        [&] { QVERIFY(!b.btnSelecionar->isEnabled()); }();
        QTest::mouseClick(b.btnCancelar, Qt::LeftButton);
        return b.result();
    });
    Clicar(f.btnLocalizar);
    QCOMPARE(resumo, QStringLiteral("Nenhum título encontrado."));
    // A-120 was loaded by the search before; cancelling this one must not clear or replace it.
    QCOMPARE(f.edDuplicata->text(), QStringLiteral("A-120"));
    // With unsaved changes the discard question comes first.
    Digitar(f.edBanco, QStringLiteral("X"));
    FDialogos->Limpar();
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnLocalizar);
    // The search dialog is missing from the list: after No it is not even opened, and the typed
    // bank stays.
    QCOMPARE(Classes(*FDialogos), QStringList{QStringLiteral("QMessageBox")});
    QCOMPARE(f.edBanco->text(), QStringLiteral("X"));
}

void TestPagar::teclasEDescarte()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "10");
    TFormCadDupX f;
    Mostrar(f);
    f.CarregarTitulo(id);
    Digitar(f.edJuros, QStringLiteral("1.5"));
    QCOMPARE(f.edJuros->text(), QStringLiteral("1.5"));
    // The total is updated while typing: 10 + 1.5 = 11,50, even before the save formats the
    // interest.
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 11,50"));
    QVERIFY(f.btnSalvar->isEnabled());
    // Ctrl+N asks first; No keeps the title.
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.edJuros, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QCOMPARE(f.Id(), id);
    // Esc asks too; No keeps the window open.
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.edJuros, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // Yes to Ctrl+N: a new title, focus on its number.
    QTest::keyClick(f.edJuros, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Novo título. Informe os dados e clique em Salvar."));
    QCOMPARE(QApplication::focusWidget(), f.edDuplicata);
    // Clean: Esc closes without a question.
    FDialogos->Limpar();
    // The new title has just its default values, so there is nothing to discard and no question.
    QTest::keyClick(f.edDuplicata, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestPagar::regrasSemJanela()
{
    const int id = CriarTitulo(QStringLiteral("NF-1"), 1, "10");
    // A number taken by another title between the check and the save.
    TituloPagar t;
    // Blanks and lower case are removed before the comparison, so this is the number of the stored
    // title, although the supplier is another.
    t.duplicata = QStringLiteral(" nf-1 ");
    t.codigo = 2;
    t.emissao = t.vencimento = Hoje;
    t.valor = Dinheiro(5);
    try {
        GravarTituloPagar(Conexao(), t);
        // Reached only if the save was accepted; without it the test would pass when no exception
        // is thrown.
        QFAIL("gravou um número repetido");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), QStringLiteral("Já existe outro título com esta duplicata."));
        // The refusal carries the name of the field at fault, which lets a form put the focus
        // there while the rule itself knows no window.
        QCOMPARE(r.Campo(), QStringLiteral("edDuplicata"));
    }
    QCOMPARE(Titulos().size(), 1);
    QCOMPARE(Movimentos().size(), 1);
    QVERIFY(!TransacaoEmAndamento());
    // Write-off twice; write-off and reversal of a title that is gone.
    BaixarTituloPagar(Conexao(), id, Hoje);
    // The macro checks the type of the exception; the call is then repeated to read its message,
    // which is harmless because a refused write-off changes nothing.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, BaixarTituloPagar(Conexao(), id, Hoje));
    try {
        BaixarTituloPagar(Conexao(), id, Hoje);
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("O título já foi baixado por outro usuário."));
    }
    try {
        // An id that does not exist gets its own message, so a missing title is not reported as
        // one already written off.
        BaixarTituloPagar(Conexao(), 999, Hoje);
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("O título selecionado não foi encontrado."));
    }
    try {
        EstornarBaixaPagar(Conexao(), 999);
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("O título não foi encontrado para estorno."));
    }
    // The debit and one payment: the repeated write-offs added nothing.
    QCOMPARE(Movimentos().size(), 2);
    QCOMPARE(IdTituloPorDuplicata(Conexao(), QStringLiteral("nf-1")), id);
    // Zero means that no title has the number; a stored title has an id above zero.
    QCOMPARE(IdTituloPorDuplicata(Conexao(), QStringLiteral("NF-2")), 0);
    QCOMPARE(TextoTipoBaixa(7, QStringLiteral(" BOLETO ")), QStringLiteral("007  BOLETO"));
}

void TestPagar::tiposDeBaixa()
{
    TFormTipBaixa f;
    f.show();
    QCOMPARE(f.Modelo()->rowCount(), 2);
    Clicar(f.btnNovo);
    // The new row is added at the end, so it is row 2, and nothing is stored before Confirmar.
    QCOMPARE(f.Modelo()->rowCount(), 3);
    f.Modelo()->item(2, 0)->setText(QStringLiteral("5"));
    f.Modelo()->item(2, 1)->setText(QStringLiteral("BOLETO"));
    Clicar(f.btnConfirmar);
    QVERIFY2(FDialogos->Registros().isEmpty(), qPrintable(FDialogos->Textos().join(QLatin1Char('\n'))));
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOME FROM TIPBAIXA ORDER BY CODIGO")),
             (QStringList{QStringLiteral("1|DINHEIRO"), QStringLiteral("2|PIX"), QStringLiteral("5|BOLETO")}));
    // A code that is not a number is reported, not silently dropped.
    f.Modelo()->item(2, 0)->setText(QStringLiteral("X"));
    // The edited row was stored as code 5. The refusal must leave that record as it is, neither
    // deleted nor renumbered.
    Clicar(f.btnConfirmar);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Informe um código numérico para o tipo de baixa.")});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM TIPBAIXA WHERE CODIGO = 5")), QStringList{QStringLiteral("1")});
    // Deleted at once.
    f.gridTipos->setCurrentIndex(f.Modelo()->index(0, 0));
    // Unlike a new row, a deletion does not wait for Confirmar. The invalid X still in the grid
    // must not stop it or be written along with it.
    Clicar(f.btnExcluir);
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO FROM TIPBAIXA ORDER BY CODIGO")),
             (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    // The editor's list follows.
    TFormCadDupX editor;
    QCOMPARE(editor.cbTipo->count(), 2);
    // The editor reads the types when it is built. With DINHEIRO gone, PIX is at index 0 and the
    // new type at index 1, its code padded to three digits.
    QCOMPARE(editor.cbTipo->itemText(1), QStringLiteral("005  BOLETO"));
}

QTEST_MAIN(TestPagar)
#include "test_pagar.moc"
