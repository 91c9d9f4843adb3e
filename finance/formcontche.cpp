/*
 * Runs the screen for customers' cheques: a filtered list, fields for editing the current row,
 * buttons to save and delete, and two printed reports. Filtrar is the centre of it: it turns the
 * chosen filter and the search text into SQL, reloads TabCheques and refills the fields, and the
 * save and delete handlers call it after their work so that the grid follows the table. The
 * current grid row decides which cheque the edit fields, the save and the single delete refer to.
 * TFormImpCheque prints the rows already loaded in the grid, while TFormReImpCupom queries the
 * items of one sale coupon itself and needs Configurar before it is shown.
 */
#include "finance/formcontche.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/ui/edicao.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/base/numeros.h"
#include "core/relatorio/filtrorelatorio.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The text ends in a space because Filtrar appends its WHERE and ORDER BY parts straight after it.
// ID is selected although no grid column shows it: the row lookups by ID, and with them saving and
// deleting, depend on it.
const QString SqlCheques = QStringLiteral(
    "SELECT ID, BANCO, CONTA, CHEQUE, CODCLI, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, JUROS, FATURA, EMISSAO, CAIXA, "
    "TERMINAL FROM CHEQUES ");

// Keeps a field in capitals while the user types, and returns the same pointer so that the call
// can wrap the creation of the field.
QLineEdit* Maiusculas(QLineEdit* e)
{
    // textEdited fires only for the user's typing, not for setText, so the setText below does not
    // call this handler again, and values loaded by CarregarCampos keep their case.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end. Without saving and restoring the position, typing
        // in the middle of a text would jump to its end after one letter.
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

// The number typed in a numeric column's field; empty is NULL.
QVariant Numero(const QLineEdit* e, const QString& campo)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return QVariant();
    Dinheiro v;
    // The exception carries the field's caption and the typed text, so BitBtn2Click can show the
    // user which field to correct.
    if (!LerValorDecimal(t, v))
        throw ErroSistema(QStringLiteral("Valor inválido em %1: %2").arg(campo, t));
    return v.ParaVariant();
}

// Reads a date field for the database: an empty field becomes NULL, and text that is no valid date
// throws with the field's caption.
QVariant Data(const QLineEdit* e, const QString& campo)
{
    const QString t = e->text().trimmed();
    // A date pattern with nothing filled in, "  /  /    ", is not empty after trimming but leaves
    // "/  /", so that form counts as no date as well.
    if (t.isEmpty() || t == QLatin1String("/  /"))
        return QVariant();
    const QDate d = LerData(t);
    if (!d.isValid())
        throw ErroSistema(QStringLiteral("Data inválida em %1: %2").arg(campo, t));
    return d;
}

// A NULL becomes an empty text instead of a zero. Numero does the reverse, so an untouched empty
// bank, account or cheque number is saved as NULL again.
QString TextoNumero(const QVariant& v) { return v.isNull() ? QString() : Dinheiro::DeVariant(v).Formatar(u"0.##"); }

} // namespace

// Refuses to open without a logon object and an open connection, because the first Filtrar already
// queries the database. MontarTela has to run before Filtrar, which reads Edit1 and fills the grid
// and the fields. The first list is unfiltered, even though the customer option is the one ticked.
TFormContChe::TFormContChe(QWidget* parent) : QDialog(parent)
{
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    setObjectName(QStringLiteral("TFormContChe"));
    setWindowTitle(QStringLiteral("..::  Controle de Cheques Clientes ::.."));
    resize(769, 435);
    MontarTela();
    Filtrar(SemFiltro);
}

void TFormContChe::MontarTela()
{
    auto* raiz = new QVBoxLayout(this);
    TabCheques = new ModeloGrade(this);
    TabCheques->setObjectName(QStringLiteral("TabCheques"));
    TabCheques->DefinirColunas({
        ColunaGrade(QStringLiteral("BANCO"), QStringLiteral("BANCO"), 50, TipoColuna::Numero, QStringLiteral("0")),
        ColunaGrade(QStringLiteral("CONTA"), QStringLiteral("CONTA"), 70, TipoColuna::Numero, QStringLiteral("0")),
        ColunaGrade(QStringLiteral("CHEQUE"), QStringLiteral("CHEQUE"), 70, TipoColuna::Numero, QStringLiteral("0")),
        ColunaGrade(QStringLiteral("CODCLI"), QStringLiteral("CODCLI"), 60, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("NOMEEMITENTE"), QStringLiteral("NOMEEMITENTE"), 180),
        ColunaGrade(QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), 80, TipoColuna::Data),
        ColunaGrade(QStringLiteral("BAIXA"), QStringLiteral("BAIXA"), 80, TipoColuna::Data),
        ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VALOR"), 80, TipoColuna::Moeda),
        ColunaGrade(QStringLiteral("JUROS"), QStringLiteral("JUROS"), 70, TipoColuna::Moeda),
        ColunaGrade(QStringLiteral("FATURA"), QStringLiteral("FATURA"), 80),
        ColunaGrade(QStringLiteral("EMISSAO"), QStringLiteral("EMISSAO"), 80, TipoColuna::Data),
        ColunaGrade(QStringLiteral("CAIXA"), QStringLiteral("CAIXA"), 60, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("TERMINAL"), QStringLiteral("TERMINAL"), 70, TipoColuna::Numero),
    });
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    PrepararGrade(DBGrid1, TabCheques, {.tabulacao = false});
    raiz->addWidget(DBGrid1, 1);

    auto* meio = new QHBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral("| Filtro |"), this);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* opcoes = new QGridLayout(grupo);
    const char* textos[6] = {"P/Cod do Cliente", "P/Cod do Banco", "P/Num do Cheque",
                             "Somente Baixadas", "Somente Abertas", "Sem Filtro"};
    // The position of each text must equal the value of its Filtro constant, since BitBtn1Click
    // casts the button's index to Filtro. The grid is filled column by column with three rows:
    // index 4, "Somente Abertas", goes to row 4 % 3 = 1 and column 4 / 3 = 1.
    for (int i = 0; i < 6; ++i) {
        RadioGroup1[i] = new QRadioButton(QString::fromUtf8(textos[i]), grupo);
        opcoes->addWidget(RadioGroup1[i], i % 3, i / 3);
    }
    RadioGroup1[PorCliente]->setChecked(true);
    meio->addWidget(grupo);
    auto* busca = new QVBoxLayout;
    Edit1 = Maiusculas(NovaEdicao(this, QStringLiteral("Edit1")));
    busca->addWidget(CampoComLegenda(this, QStringLiteral("Digite Busca"), Edit1));
    BitBtn1 = NovoBotao(this, QStringLiteral("&F-Filtrar"), QStringLiteral("BitBtn1"));
    busca->addWidget(BitBtn1);
    meio->addLayout(busca);

    auto* campos = new QGridLayout;
    // Creates one edit field, stores it in the member passed by reference and places it at row l,
    // column c. The event filter installed here is what makes Enter move through these eight
    // fields; Edit1 does not get it.
    const auto campo = [&](QLineEdit*& e, const char* nome, const QString& legenda, int l, int c, int tamanho) {
        e = Maiusculas(NovaEdicao(this, QString::fromLatin1(nome), tamanho));
        campos->addWidget(CampoComLegenda(this, legenda, e), l, c);
        e->installEventFilter(this);
    };
    campo(DBEdit1, "DBEdit1", QStringLiteral("Banco"), 0, 0, 0);
    campo(DBEdit2, "DBEdit2", QStringLiteral("Conta"), 0, 1, 0);
    campo(DBEdit3, "DBEdit3", QStringLiteral("Cheque"), 0, 2, 0);
    campo(DBEdit4, "DBEdit4", QStringLiteral("Emitente"), 0, 3, 30);
    campo(DBEdit5, "DBEdit5", QStringLiteral("Vencimento"), 1, 0, 10);
    campo(DBEdit6, "DBEdit6", QStringLiteral("Baixa"), 1, 1, 10);
    campo(DBEdit7, "DBEdit7", QStringLiteral("Valor"), 1, 2, 0);
    campo(DBEdit8, "DBEdit8", QStringLiteral("Juros"), 1, 3, 0);
    CampoDinheiro(DBEdit7);
    CampoDinheiro(DBEdit8);
    meio->addLayout(campos, 1);
    raiz->addLayout(meio);

    auto* botoes = new QHBoxLayout;
    BitBtn2 = NovoBotao(this, QStringLiteral("&C-Confirmar Alteração"), QStringLiteral("BitBtn2"));
    BitBtn6 = NovoBotao(this, QStringLiteral("&E-Excluir Cheque"), QStringLiteral("BitBtn6"));
    BitBtn3 = NovoBotao(this, QStringLiteral("&B-Excluir os Baixados"), QStringLiteral("BitBtn3"));
    BitBtn5 = NovoBotao(this, QStringLiteral("&I-Imp. Relatório"), QStringLiteral("BitBtn5"));
    BitBtn7 = NovoBotao(this, QStringLiteral("Ver Cupom de Venda"), QStringLiteral("BitBtn7"));
    BitBtn4 = NovoBotao(this, QStringLiteral("&S-Sair do Controle"), QStringLiteral("BitBtn4"));
    for (QPushButton* b : {BitBtn2, BitBtn6, BitBtn3, BitBtn5, BitBtn7, BitBtn4})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormContChe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormContChe::BitBtn2Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormContChe::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormContChe::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormContChe::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormContChe::BitBtn7Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // A view gets its selection model together with its data model, so this connection has to come
    // after PrepararGrade. It keeps the fields in step with the grid when the user changes rows.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CarregarCampos(); });
}

// Gives the ID of the current row, or 0 when there is none. BitBtn2Click takes 0 as a possible new
// cheque, BitBtn6Click as nothing to delete.
int TFormContChe::IdAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? TabCheques->IdDaLinha(i.row()) : 0;
}

// Loads the cheques that match the filter, selects the first one and fills the fields. The search
// text is read from Edit1 on every call, so a reload after a save or delete uses what the field
// holds at that moment.
void TFormContChe::Filtrar(Filtro filtro)
{
    // Remembered so that saving and deleting one cheque can reload the list under the same filter.
    FFiltro = filtro;
    const QString texto = Edit1->text().trimmed();
    QString onde;
    QVariantMap p;
    bool ok = false;
    // The typed value goes in as the parameter VALOR and never into the SQL text. Each case must
    // set ok, because a filter that leaves it false ends up with an empty list: "12A" as a
    // customer code fails toInt and finds nothing, and so does an empty text.
    switch (filtro) {
    case PorCliente:
        onde = QStringLiteral("WHERE CODCLI = :VALOR ");
        p.insert(QStringLiteral("VALOR"), texto.toInt(&ok));
        break;
    case PorBanco:
    case PorCheque: {
        // Bank and cheque number are read as decimals, not as int like the customer code, so the
        // search is not bound to the range of an int.
        onde = filtro == PorBanco ? QStringLiteral("WHERE BANCO = :VALOR ") : QStringLiteral("WHERE CHEQUE = :VALOR ");
        Dinheiro v;
        ok = Dinheiro::Ler(texto, v);
        p.insert(QStringLiteral("VALOR"), v.ParaVariant());
        break;
    }
    case SoBaixadas: onde = QStringLiteral("WHERE BAIXA IS NOT NULL "); ok = true; break;
    case SoAbertas: onde = QStringLiteral("WHERE BAIXA IS NULL "); ok = true; break;
    case SemFiltro: ok = true; break;
    }
    // A text that is no number matches no cheque.
    if (!ok)
        onde = QStringLiteral("WHERE 1 = 0 ");
    ProtegerAcao([&] { TabCheques->Carregar(Conexao(), SqlCheques + onde + QStringLiteral("ORDER BY CODCLI, ID"), p); });
    DimensionarColunas(DBGrid1);
    if (TabCheques->Linhas() > 0)
        DBGrid1->setCurrentIndex(TabCheques->index(0, 0));
    // Called explicitly because an empty list selects no row and so sends no row change. Without
    // it the fields could keep the values of a cheque that is no longer listed.
    CarregarCampos();
}

// Copies the current row into the edit fields, replacing whatever was typed there and not saved.
// With no current row, all the fields are cleared.
void TFormContChe::CarregarCampos()
{
    const QModelIndex i = DBGrid1->currentIndex();
    const int l = i.isValid() ? i.row() : -1;
    // Row -1 stands for no current row and yields a null value, which the text and number fields
    // show as empty. The two amounts test the row themselves, so that they stay blank instead of
    // showing a formatted amount.
    const auto valor = [&](const char* campo) { return l >= 0 ? TabCheques->Valor(l, QString::fromLatin1(campo)) : QVariant(); };
    DBEdit1->setText(TextoNumero(valor("BANCO")));
    DBEdit2->setText(TextoNumero(valor("CONTA")));
    DBEdit3->setText(TextoNumero(valor("CHEQUE")));
    DBEdit4->setText(TextoAparado(valor("NOMEEMITENTE")));
    DBEdit5->setText(FormatarData(DataDoValor(valor("VENCIMENTO")), false));
    DBEdit6->setText(FormatarData(DataDoValor(valor("BAIXA")), false));
    DBEdit7->setText(l >= 0 ? Dinheiro::DeVariant(valor("VALOR")).Formatar(u"#,##0.00") : QString());
    DBEdit8->setText(l >= 0 ? Dinheiro::DeVariant(valor("JUROS")).Formatar(u"#,##0.00") : QString());
}

// Radio buttons in one group box exclude each other, so the loop starts a single Filtrar, with the
// button's index as the filter.
void TFormContChe::BitBtn1Click()
{
    for (int i = 0; i < 6; ++i)
        if (RadioGroup1[i]->isChecked())
            Filtrar(static_cast<Filtro>(i));
}

// Saves the fields to the current cheque, or inserts a new one when the list is empty. The ID is
// taken first, because the later reload moves the current row. The fields are converted before the
// write starts, so a bad number or date is reported without touching the database.
void TFormContChe::BitBtn2Click()
{
    const int id = IdAtual();
    try {
        QVariantMap p{{QStringLiteral("BANCO"), Numero(DBEdit1, QStringLiteral("Banco"))},
                      {QStringLiteral("CONTA"), Numero(DBEdit2, QStringLiteral("Conta"))},
                      {QStringLiteral("CHEQUE"), Numero(DBEdit3, QStringLiteral("Cheque"))},
                      {QStringLiteral("NOME"), DBEdit4->text().trimmed().left(30)},
                      {QStringLiteral("VENCIMENTO"), Data(DBEdit5, QStringLiteral("Vencimento"))},
                      {QStringLiteral("BAIXA"), Data(DBEdit6, QStringLiteral("Baixa"))},
                      {QStringLiteral("VALOR"), Numero(DBEdit7, QStringLiteral("Valor"))},
                      {QStringLiteral("JUROS"), Numero(DBEdit8, QStringLiteral("Juros"))}};
        // A new cheque only while the list is empty, as typed into it.
        if (id == 0 && TabCheques->Linhas() > 0)
            return;
        // The function returns the ID of the written row, new or existing, so that the row can be
        // found again after the reload.
        const int gravado = Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
            if (id == 0) {
                p.insert(QStringLiteral("ID"), c.NovoId(QStringLiteral("CHEQUES")));
                // Only the columns with a field on this screen are written, plus the ID. CODCLI,
                // FATURA, EMISSAO, CAIXA and TERMINAL are left to the table's defaults in a cheque
                // entered here.
                c.Rodar(QStringLiteral("INSERT INTO CHEQUES (ID, BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, "
                                       "JUROS) VALUES (:ID, :BANCO, :CONTA, :CHEQUE, :NOME, :VENCIMENTO, :BAIXA, :VALOR, :JUROS)"),
                        p);
                return p.value(QStringLiteral("ID")).toInt();
            }
            p.insert(QStringLiteral("ID"), id);
            // A count of 0 means that no row has this ID any more. Throwing then tells the user
            // that the change was not stored, instead of ending as if it had been.
            if (c.Alterar(QStringLiteral("UPDATE CHEQUES SET BANCO = :BANCO, CONTA = :CONTA, CHEQUE = :CHEQUE, NOMEEMITENTE = "
                                         ":NOME, VENCIMENTO = :VENCIMENTO, BAIXA = :BAIXA, VALOR = :VALOR, JUROS = :JUROS "
                                         "WHERE ID = :ID"),
                          p)
                == 0)
                throw ErroSistema(QStringLiteral("O cheque foi excluído por outro terminal."));
            return id;
        });
        Filtrar(FFiltro);
        // The saved cheque may no longer match the filter: with "Somente Abertas", filling in
        // Baixa takes it off the list. LinhaDoId then finds no row, and the first row that Filtrar
        // selected stays current.
        const int linha = TabCheques->LinhaDoId(gravado);
        if (linha >= 0)
            DBGrid1->setCurrentIndex(TabCheques->index(linha, 0));
    } catch (const std::exception& e) {
        // The typed values stay on screen to be corrected.
        Dialogos::Erro(QStringLiteral("Não foi possível gravar o cheque.\n") + MensagemDe(e));
    }
}

// Deletes the current cheque after a confirmation; any answer other than "S" leaves it alone. The
// list is reloaded after a failure too, so it shows what the table really holds.
void TFormContChe::BitBtn6Click()
{
    const int id = IdAtual();
    if (id == 0)
        return;
    if (MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("2"),
                        QStringLiteral("1"))
        != QLatin1String("S"))
        return;
    try {
        Escrever(Conexao(), PoliticaJuntar(), [id](ComandosEscrita& c) {
            c.Alterar(QStringLiteral("DELETE FROM CHEQUES WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        });
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Não foi possível excluir o cheque.\n") + MensagemDe(e));
    }
    Filtrar(FFiltro);
}

// Deletes all cheques that have a BAIXA date. The list is first narrowed to them, so the user sees
// what the question is about. Whatever the answer or the result, the screen ends with the
// unfiltered list.
void TFormContChe::BitBtn3Click()
{
    Filtrar(SoBaixadas);
    if (MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir os cheques baixados ?"), QStringLiteral("2"),
                        QStringLiteral("1"))
        == QLatin1String("S")) {
        // All or nothing: one transaction.
        try {
            // Unlike the single-cheque writes, which use PoliticaJuntar, this one is refused when
            // another transaction is open, with a text that names the operation.
            PoliticaEscrita politica;
            politica.seOutra = SeOutraTransacao::Recusar;
            politica.textoRecusa = TextoOutraOperacao(QStringLiteral("excluir os cheques baixados"));
            Escrever(Conexao(), politica, [](ComandosEscrita& c) {
                // The condition is tested by the database on the table itself, not taken from the
                // rows in the grid, so it does not depend on how fresh the list is.
                c.Alterar(QStringLiteral("DELETE FROM CHEQUES WHERE BAIXA IS NOT NULL"));
            });
        } catch (const std::exception& e) {
            Dialogos::Erro(QStringLiteral("Não foi possível excluir os cheques baixados. Nenhum cheque foi excluído.\n")
                           + MensagemDe(e));
        }
    }
    Filtrar(SemFiltro);
}

// Prints the rows as the grid holds them, with the current filter and order and without a new
// query. The report receives a pointer to the grid's own data, so the list must not be reloaded
// while the report is in use.
void TFormContChe::BitBtn5Click()
{
    ProtegerAcao([this] {
        TFormImpCheque relatorio(&TabCheques->Dados());
        relatorio.Visualizar(this);
    });
}

// Shows the sale coupon of the current cheque. Configurar has to come before Visualizar, since it
// loads the items; it throws when there are none, and then the preview is not opened.
void TFormContChe::BitBtn7Click()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    ProtegerAcao([&] {
        TFormReImpCupom cupom;
        cupom.Configurar(TabCheques->Valor(i.row(), QStringLiteral("CAIXA")).toInt(),
                         TabCheques->Valor(i.row(), QStringLiteral("TERMINAL")).toInt());
        cupom.Visualizar(this);
    });
}

// Makes Enter go from one edit field to the next: from DBEdit1 (n = 0) to DBEdit2, and from
// DBEdit8 (n = 7) to the confirm button. It only moves the focus there and does not save.
bool TFormContChe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            QLineEdit* ordem[] = {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8};
            for (int n = 0; n < 8; ++n)
                if (o == ordem[n]) {
                    if (n == 7)
                        BitBtn2->setFocus();
                    else
                        ordem[n + 1]->setFocus();
                    // Consuming the key keeps it from reaching the dialog, where Enter would press
                    // the default button. Other keys and other widgets go on to QDialog.
                    return true;
                }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Keeps the pointer and copies no rows, so the caller's data must outlive the report. The company
// heading is read once here and reused each time Modelo builds the layout.
TFormImpCheque::TFormImpCheque(const DadosRelatorio* cheques)
    : FormRelatorio(QStringLiteral("TFormImpCheque")), FCheques(cheques), FEmpresa(CabecalhoEmpresa::LerCurto(Conexao()))
{
}

ModeloRelatorio TFormImpCheque::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("CONTROLE DE CHEQUES / CLIENTES");
    // Makes a right-aligned column that builds its text through TextoNumero, so a missing number
    // prints as blank, as in the edit fields. The field name is captured as a QString, because the
    // function runs later, once per printed row.
    const auto numero = [](const char* nome, const QString& titulo, double x, double largura, const char* campo) {
        ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, campo);
        c.alinhamento = Alinhamento::Direita;
        c.texto = [campo = QString::fromLatin1(campo)](const LinhaRelatorio& l) { return TextoNumero(l.Valor(campo)); };
        return c;
    };
    // Makes an amount column that is added up. The subtotal name given here is the same one used
    // by the matching summary item below.
    const auto soma = [this](const char* nome, const QString& titulo, double x, const char* campo, const char* subtotal) {
        ColunaRelatorio c = ColunaValor(FCheques, nome, titulo, x, 80, campo);
        c.mascara = QStringLiteral("0.00");
        c.somar = true;
        c.nomeSubtotal = QString::fromLatin1(subtotal);
        return c;
    };
    // Each column starts 4 units after the end of the one before: Banco is 0 + 50, so Conta starts
    // at 54, and 54 + 70 + 4 puts Cheque at 128. Widening a column means moving all those to its
    // right.
    m.colunas = {
        numero("qrdBanco", QStringLiteral("Banco"), 0, 50, "BANCO"),
        numero("qrdConta", QStringLiteral("Conta"), 54, 70, "CONTA"),
        numero("qrdCheque", QStringLiteral("Cheque"), 128, 70, "CHEQUE"),
        ColunaCampo("qrdCodCli", QStringLiteral("Cod Cli"), 202, 50, "CODCLI", TipoValor::Inteiro),
        ColunaLivre("qrdEmitente", QStringLiteral("Emitente"), 256, 220, "NOMEEMITENTE"),
        soma("qrdValor", QStringLiteral("Valor"), 480, "VALOR", "lblSomaValor"),
        soma("qrdJuros", QStringLiteral("Juros"), 564, "JUROS", "lblSomaJuros"),
        ColunaData(FCheques, "qrdVencimento", QStringLiteral("Vencimento"), 648, 80, "VENCIMENTO"),
    };
    m.resumo.mostrar = true;
    // The third name must be that of a column above, since the summary item finds the column to
    // total by its name.
    for (const auto& [rotulo, nome, coluna] : {std::tuple{"Valor", "lblSomaValor", "qrdValor"},
                                                std::tuple{"Juros", "lblSomaJuros", "qrdJuros"}}) {
        ItemResumo i;
        i.rotulo = QString::fromLatin1(rotulo);
        i.nome = QString::fromLatin1(nome);
        i.coluna = QString::fromLatin1(coluna);
        i.mascara = QStringLiteral("0.00");
        i.somarColuna = true;
        m.resumo.itens << i;
    }
    return m;
}

// Reads the company heading when the report is created; the coupon itself comes later, through
// Configurar. An unopened connection is rejected before the first query.
TFormReImpCupom::TFormReImpCupom(QSqlDatabase db) : FormRelatorio(QStringLiteral("TFormReImpCupom")), FDb(db)
{
    if (!FDb.isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    QSqlQuery e = ExecutarNomeado(FDb, QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, CNPJ, ESTADO FROM EMPRESA"));
    // The order differs from the query's: the state (column 4) is passed before the CNPJ (column
    // 3). Without a company row the heading is built from empty texts, and the coupon can still be
    // printed.
    if (ProximaLinha(e))
        FEmpresa = CabecalhoEmpresa::Curto(true, TextoAparado(e.value(0)), TextoAparado(e.value(1)), TextoAparado(e.value(2)),
                                           TextoAparado(e.value(4)), TextoAparado(e.value(3)));
    else
        FEmpresa = CabecalhoEmpresa::Curto(false, {}, {}, {}, {}, {});
}

// Loads the items of one coupon and the heading data that Modelo prints. The LEFT JOINs keep an
// item whose product or customer is no longer registered: it appears as "Produto nao encontrado"
// or without a name instead of dropping out of the total.
void TFormReImpCupom::Configurar(int ACaixa, int ANota, const QDate& AData, const QString& ACliente)
{
    FCaixa = ACaixa;
    FNota = ANota;
    FItens.CarregarSql(FDb,
                       QStringLiteral("SELECT E.ID, E.CODIGO, E.DATA, E.SAIDA, E.VALOR, COALESCE(P.NOME, 'Produto nao "
                                      "encontrado') AS PRODUTO, COALESCE(C.NOME, '') AS CLIENTE_NOME FROM ESTFIC E LEFT "
                                      "JOIN PRODUTOS P ON P.CODIGO = E.CODIGO LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "
                                      "WHERE E.CAIXA = :CAIXA AND E.NFISCAL = :NOTA ORDER BY E.ID"),
                       {{QStringLiteral("CAIXA"), ACaixa}, {QStringLiteral("NOTA"), ANota}});
    // This check also protects the lines below, which read row 0.
    if (FItens.Vazio())
        throw ErroSistema(QStringLiteral("Nenhum item foi encontrado para o cupom selecionado."));
    // A date or customer given by the caller wins; otherwise the first item's is used for the
    // whole coupon. BitBtn7Click passes neither, so its coupons take both from the items.
    FData = AData.isValid() ? AData : FItens.Valor(0, QStringLiteral("DATA")).toDate();
    FCliente = ACliente.isEmpty() ? TextoAparado(FItens.Valor(0, QStringLiteral("CLIENTE_NOME"))) : ACliente;
}

// Builds the layout from what Configurar stored. Columns are made by copying a similar one and
// changing what differs, so a new property set on quant before the copies also reaches valor and
// total.
ModeloRelatorio TFormReImpCupom::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.margemMm = 10;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Reimpressão do Cupom de Venda");
    m.filtros = {QStringLiteral("Caixa %1   Cupom %2").arg(FCaixa).arg(FNota),
                 QStringLiteral("DATA %1   CLIENTE %2").arg(FData.toString(QStringLiteral("dd/MM/yyyy")), FCliente)};
    // One name for each filter line above, in the same order.
    m.nomesFiltros = {QStringLiteral("QRLabel7"), QStringLiteral("QRLabel9")};
    const auto quantidade = [](const LinhaRelatorio& l) { return l.Moeda(QStringLiteral("SAIDA")); };
    ColunaRelatorio quant;
    quant.nome = QStringLiteral("qrdQuant");
    quant.titulo = QStringLiteral("QUANT");
    quant.x = 420;
    quant.largura = 80;
    quant.alinhamento = Alinhamento::Direita;
    quant.campo = QStringLiteral("SAIDA");
    quant.tipo = TipoValor::Moeda;
    quant.mascara = QStringLiteral("#,##0.00");
    ColunaRelatorio valor = quant;
    valor.nome = QStringLiteral("qrdValor");
    valor.titulo = QStringLiteral("VALOR");
    valor.x = 504;
    valor.campo = QStringLiteral("VALOR");
    ColunaRelatorio total = quant;
    total.nome = QStringLiteral("qrdTotal");
    total.titulo = QStringLiteral("TOTAL");
    total.x = 588;
    total.largura = 100;
    // The line total is worked out for each row and not read from the query: 3 units at 2.50 give
    // 7.50. These results are what the summary adds up.
    total.moeda = [quantidade](const LinhaRelatorio& l) { return quantidade(l) * l.Moeda(QStringLiteral("VALOR")); };
    total.somar = true;
    total.nomeSubtotal = QStringLiteral("lblTotal");
    m.colunas = {quant, valor, total};
    ColunaRelatorio codigo;
    codigo.nome = QStringLiteral("qrdCodigo");
    codigo.titulo = QStringLiteral("CODIGO");
    codigo.x = 0;
    codigo.largura = 90;
    codigo.campo = QStringLiteral("CODIGO");
    ColunaRelatorio produto = codigo;
    produto.nome = QStringLiteral("qrdProduto");
    produto.titulo = QStringLiteral("PRODUTO");
    produto.x = 94;
    produto.largura = 320;
    produto.campo = QStringLiteral("PRODUTO");
    produto.livre = true;
    // Prepending produto first and codigo second gives the printed order codigo, produto, quant,
    // valor, total. Swapping the two calls would put the product before its code in the list.
    m.colunas.prepend(produto);
    m.colunas.prepend(codigo);
    m.resumo.mostrar = true;
    ItemResumo t;
    t.rotulo = QStringLiteral("Total");
    t.nome = QStringLiteral("lblTotal");
    // Must match the name of the total column, which is where the coupon's sum comes from.
    t.coluna = QStringLiteral("qrdTotal");
    t.somarColuna = true;
    m.resumo.itens << t;
    return m;
}
