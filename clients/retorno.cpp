/*
 * Finds the client returns whose VALIDADE falls within a typed period and puts them to use as a
 * printed list, as address labels or as a run of e-mail addresses. Each screen reads its two date
 * fields, stops with a warning when a date is invalid, queries the database and hands the rows on.
 * The list screen first looks up the table's name in the catalogue and keeps the rows in a member
 * dataset. Its report holds only a pointer to that dataset, so Configurar must run before the
 * report is shown.
 */
#include "clients/retorno.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"
#include "clients/etiquetas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace Retorno {

// A client with two returns in the period appears twice, since the query neither groups nor
// removes duplicates. ID breaks ties between returns due on the same day, which keeps the order
// stable from one run to the next.
QList<int> ClientesDoPeriodo(QSqlDatabase db, const QDate& inicio, const QDate& fim)
{
    QList<int> r;
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT CLIENTE FROM HISTORICO WHERE VALIDADE BETWEEN :INICIO AND :FIM "
                                                 "ORDER BY VALIDADE, ID"),
                                  {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
    while (ProximaLinha(q))
        r.append(q.value(0).toInt());
    q.finish();
    return r;
}

// Looks in Firebird's own catalogue in two steps: first for a user table called HISTORICO in any
// letter case, then for one recognised by its columns. The name comes back in its stored case, so
// it must go through IdentificadorSQL before it is put into a statement.
QString NomeTabelaHistorico(QSqlDatabase db)
{
    QVariant nome = ValorNomeado(db, QStringLiteral("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS WHERE "
                                                    "COALESCE(RDB$SYSTEM_FLAG, 0) = 0   AND "
                                                    "UPPER(TRIM(RDB$RELATION_NAME)) = 'HISTORICO'"));
    // A table has one catalogue row per column and cannot repeat a column name, so a count of 7
    // after the IN filter means that all seven listed columns are there. Changing the list means
    // changing the 7 with it.
    if (!nome.isValid())
        nome = ValorNomeado(
            db, QStringLiteral("SELECT FIRST 1 R.RDB$RELATION_NAME FROM RDB$RELATIONS R "
                               "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                               "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND UPPER(TRIM(F.RDB$FIELD_NAME)) IN "
                               "('ID', 'DATA', 'VALIDADE', 'SERVICO', 'FUNCIONARIO', 'OBS1', 'CLIENTE') "
                               "GROUP BY R.RDB$RELATION_NAME HAVING COUNT(*) >= 7"));
    // The catalogue pads names with blanks to a fixed width; without the trim they would end up
    // inside the quotes that IdentificadorSQL adds.
    return nome.isValid() ? nome.toString().trimmed() : QString();
}

// Firebird folds unquoted names to upper case, so HISTORICO can go bare while Historico has to be
// written "Historico" to be found. A double quote within the name is doubled, as SQL asks, so that
// it does not end the identifier early.
QString IdentificadorSQL(const QString& nome)
{
    if (nome == nome.toUpper())
        return nome;
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace Retorno

namespace {
// Shared by the label and e-mail dialogs, which test both dates together; the list screen names
// the wrong field instead.
const QString TextoDataInvalida = QStringLiteral("Data inválida. Por favor, digite uma data correta.");
// A period without any return due: nothing to list nor to print.
const QString TextoPeriodoSemRetorno = QStringLiteral("Nenhum historico encontrado para o periodo informado.");
} // namespace

// ---------------------------------------------------------------------------
// TFormVisHistQui
// ---------------------------------------------------------------------------
TFormVisHistQui::TFormVisHistQui() : FormRelatorio(QStringLiteral("TFormVisHistQui")) {}

// Keeps the pointer and not a copy, so the dataset must outlive the report. The dates are used
// only as text for the filter line; the rows were already selected by the caller.
void TFormVisHistQui::Configurar(const DadosRelatorio* AHistorico, const QString& ADataInicial,
                                 const QString& ADataFinal)
{
    // The null test must come first, because the next test dereferences the pointer. Both run
    // before any field is changed, so a refused dataset leaves the report as it was.
    if (!AHistorico)
        throw ErroSistema(QStringLiteral("A consulta de historico nao foi informada."));
    if (!AHistorico->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de historico nao esta aberta."));
    FHistorico = AHistorico;
    FFiltro = QStringLiteral("Periodo: ") + ADataInicial + QStringLiteral(" a ") + ADataFinal;
    FEmpresa = CabecalhoEmpresa::LerCurtoVariante(Conexao());
}

// Builds the layout afresh on each call from what Configurar stored.
ModeloRelatorio TFormVisHistQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("HISTORICO DE RETORNO");
    m.filtros = {FFiltro};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    m.rodape = QStringLiteral("Lumiva Quirvel - historico de retorno");
    const DadosRelatorio* d = FHistorico;
    // The client's e-mail, when there is one, on a second line under the
    // client.
    ColunaRelatorio email = ColunaCampo("qrdEmail", QString(), 124, 579, "CLIENTE_EMAIL");
    // Lines count from 0, so 1 is the second line of the record. The column starts at 124, the
    // same position as the client's name, which places the address right below it.
    email.linha = 1;
    // Answers an empty text for a missing or blank address, so that the "e-mail: " prefix is never
    // printed alone.
    email.texto = [](const LinhaRelatorio& l) {
        const QString e = l.Texto(QStringLiteral("CLIENTE_EMAIL")).trimmed();
        return e.isEmpty() ? QString() : QStringLiteral("e-mail: ") + e;
    };
    // The two numbers are position and width, and they leave a gap of 2 between neighbours: DATA
    // starts at 4 and is 58 wide, ending at 62, and RETORNO starts at 64. Widening one column
    // means moving those to its right.
    m.colunas = {
        ColunaData(d, "qrdData", QStringLiteral("DATA"), 4, 58, "DATA"),
        ColunaData(d, "qrdValidade", QStringLiteral("RETORNO"), 64, 58, "VALIDADE"),
        ColunaLivre("qrdCliente", QStringLiteral("CLIENTE"), 124, 110, "CLIENTE_NOME"),
        ColunaCampo("qrdFone", QStringLiteral("FONE"), 236, 66, "CLIENTE_FONE"),
        ColunaLivre("qrdFuncionario", QStringLiteral("ATEND."), 304, 58, "FUNCIONARIO"),
        ColunaLivre("qrdServico", QStringLiteral("SERVICO"), 364, 90, "SERVICO"),
        ColunaLivre("qrdObs", QStringLiteral("OBSERVACAO"), 456, 90, "OBS1"),
        email,
    };
    // The total counts dataset rows, thus returns and not distinct clients, and falls back to 0
    // when no dataset was configured.
    m.resumo = ResumoContagem(QStringLiteral("Total:"), QStringLiteral("%1 registro(s)").arg(d ? d->Quantidade() : 0));
    return m;
}

// ---------------------------------------------------------------------------
// TFormVisHisto
// ---------------------------------------------------------------------------
TFormVisHisto::TFormVisHisto(QWidget* parent)
    : TelaGerarRelatorio({QStringLiteral("TFormVisHisto"), QStringLiteral("Historico de retorno"),
                          QStringLiteral("Historico de retorno"), QStringLiteral("Clientes com retorno previsto no periodo"),
                          QStringLiteral("Gerar relatorio"), 18},
                         parent)
{
    MaskEdit1 = Retorno::CampoData(pnlCard, QStringLiteral("MaskEdit1"), true);
    MaskEdit2 = Retorno::CampoData(pnlCard, QStringLiteral("MaskEdit2"), true);
    // The period starts filled in with today and the 30 days ahead: opened on 10 March, it
    // proposes 10 March to 9 April.
    MaskEdit1->setText(FormatarData(Relogio::Hoje(), false));
    MaskEdit2->setText(FormatarData(Relogio::Hoje().addDays(30), false));
    AdicionarFiltro(QStringLiteral("Periodo inicial"), MaskEdit1);
    AdicionarFiltro(QStringLiteral("Periodo final"), MaskEdit2);
    Status(QStringLiteral("Informe o periodo e gere o relatorio."));
}

// Enter, on the main keys or the keypad, walks through the form: from the first date to the
// second, and from there to the report. True is answered only for a key acted on here; the others
// are left to the caller.
bool TFormVisHisto::TeclaFiltro(QObject* alvo, QKeyEvent* tecla)
{
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (alvo == MaskEdit1) {
        MaskEdit2->setFocus();
        return true;
    }
    if (alvo == MaskEdit2) {
        btnImprimirClick();
        return true;
    }
    return false;
}

void TFormVisHisto::Gerar()
{
    const QDate inicio = LerData(MaskEdit1->text());
    const QDate fim = LerData(MaskEdit2->text());
    // The fields are tested in screen order and the first bad one ends the action, so the user
    // sees one message that names the field.
    for (const auto& [data, nome] : {std::pair{inicio, QStringLiteral("Periodo inicial")},
                                     std::pair{fim, QStringLiteral("Periodo final")}}) {
        if (!data.isValid()) {
            Dialogos::Aviso(QStringLiteral("Data invalida em ") + nome + QStringLiteral(". Informe uma data correta."));
            return;
        }
    }
    // Compared only once both dates are known to be valid. Equal dates pass and give a one-day
    // period.
    if (fim < inicio) {
        Dialogos::Aviso(QStringLiteral("A data final nao pode ser menor que a data inicial."));
        return;
    }
    const QString tabela = Retorno::NomeTabelaHistorico(Conexao());
    if (tabela.isEmpty()) {
        Dialogos::Aviso(QStringLiteral("A tabela de historico de retorno nao foi encontrada no banco de dados.\n"
                                       "Verifique se a tabela HISTORICO foi criada nesta base antes de emitir o relatorio."));
        return;
    }
    // A table name cannot be a bound parameter, so it is joined into the text through
    // IdentificadorSQL, while the dates are bound. The LEFT JOIN keeps returns whose client is no
    // longer in CLIENTES; their name, phone and e-mail come back null.
    FHistorico.CarregarSql(
        Conexao(),
        QStringLiteral("SELECT H.ID, H.DATA, H.VALIDADE, H.SERVICO, H.FUNCIONARIO, H.OBS1, H.OBS2, H.CLIENTE, "
                       "C.NOME AS CLIENTE_NOME, C.FONE AS CLIENTE_FONE, C.EMAIL AS CLIENTE_EMAIL FROM ") +
            Retorno::IdentificadorSQL(tabela) +
            QStringLiteral(" H LEFT JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
                           "WHERE H.VALIDADE BETWEEN :DATA_INICIAL AND :DATA_FINAL "
                           "ORDER BY H.VALIDADE, C.NOME, H.SERVICO"),
        {{QStringLiteral("DATA_INICIAL"), inicio}, {QStringLiteral("DATA_FINAL"), fim}});
    // Set before the empty test, so that the status line also shows 0 when nothing was found.
    Status(QStringLiteral("%1 registro(s) localizado(s).").arg(FHistorico.Quantidade()));
    if (FHistorico.Vazio()) {
        Dialogos::Informacao(TextoPeriodoSemRetorno);
        return;
    }
    TFormVisHistQui relatorio;
    // The report is local but reads the member dataset, which stays available through Historico()
    // after the preview. The date texts are passed as typed, for the filter line.
    relatorio.Configurar(&FHistorico, MaskEdit1->text(), MaskEdit2->text());
    relatorio.Visualizar(this);
}

// ---------------------------------------------------------------------------
// TFormHistEtiq
// ---------------------------------------------------------------------------
TFormHistEtiq::TFormHistEtiq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormHistEtiq"));
    setWindowTitle(QStringLiteral("::  Gera Etiquetas ::"));
    auto* g = new QGridLayout(this);
    MaskEdit1 = Retorno::CampoData(this, QStringLiteral("MaskEdit1"), false);
    MaskEdit2 = Retorno::CampoData(this, QStringLiteral("MaskEdit2"), false);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 6);
    CampoNumerico(Edit1);
    Edit1->setText(QString::number(Etiquetas::LerAlturaEndereco()));
    g->addWidget(NovaLegenda(this, QStringLiteral("Periodo")), 0, 0);
    g->addWidget(MaskEdit1, 0, 1);
    g->addWidget(NovoRotulo(this, QStringLiteral("a")), 0, 2);
    g->addWidget(MaskEdit2, 0, 3);
    g->addWidget(NovaLegenda(this, QStringLiteral("Tamanho da Etiqueta")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    btnImprimir = NovoBotao(this, QStringLiteral("Imprimir"), QStringLiteral("TSpeedButtonColor1"), true);
    btnRetornar = NovoBotao(this, QStringLiteral("Retornar"), QStringLiteral("btnRetornar"), true);
    g->addWidget(btnImprimir, 2, 1);
    g->addWidget(btnRetornar, 2, 3);
    // Saves the height when editing ends, then reads it back, so the field shows the value in
    // force and not merely what was typed.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        Etiquetas::GravarAlturaEndereco(Edit1->text());
        Edit1->setText(QString::number(Etiquetas::LerAlturaEndereco()));
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { Imprimir(); }); });
    connect(btnRetornar, &QPushButton::clicked, this, &QDialog::reject);
}

// Closes the dialog only after the labels were shown; each earlier exit leaves it open with its
// fields intact.
void TFormHistEtiq::Imprimir()
{
    const QDate inicio = Retorno::DataCampo(MaskEdit1->text());
    const QDate fim = Retorno::DataCampo(MaskEdit2->text());
    if (!inicio.isValid() || !fim.isValid()) {
        Dialogos::Aviso(TextoDataInvalida);
        return;
    }
    bool ok = false;
    int altura = Edit1->text().trimmed().toInt(&ok);
    // An empty or unreadable height becomes 100 and is written into the field, so the user sees
    // the value used. Calling setText does not emit editingFinished, so this fallback is not saved
    // here.
    if (!ok) {
        altura = 100;
        Edit1->setText(QStringLiteral("100"));
    }
    const QList<int> clientes = Retorno::ClientesDoPeriodo(Conexao(), inicio, fim);
    // A start date later than the end also lands here, since BETWEEN then matches no row.
    if (clientes.isEmpty()) {
        // The screen stays open for another period.
        Dialogos::Informacao(TextoPeriodoSemRetorno);
        return;
    }
    const QList<Etiquetas::Endereco> enderecos = Etiquetas::EnderecosDosClientes(Conexao(), clientes);
    const FolhaEtiquetas folha = Etiquetas::FolhaEndereco(enderecos, altura, false, QStringLiteral("TFormHisEtiQui"));
    folha.Visualizar(this);
    accept();
}

// ---------------------------------------------------------------------------
// TFormHistemail
// ---------------------------------------------------------------------------
TFormHistemail::TFormHistemail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormHistemail"));
    setWindowTitle(QStringLiteral("::  Gerar E-mails (endereços) ::"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(NovaLegenda(this, QStringLiteral("Informe o período de retorno")));
    auto* h = new QHBoxLayout;
    MaskEdit1 = Retorno::CampoData(this, QStringLiteral("MaskEdit1"), false);
    MaskEdit2 = Retorno::CampoData(this, QStringLiteral("MaskEdit2"), false);
    h->addWidget(NovoRotulo(this, QStringLiteral("Periodo")));
    h->addWidget(MaskEdit1);
    h->addWidget(NovoRotulo(this, QStringLiteral("a")));
    h->addWidget(MaskEdit2);
    h->addStretch(1);
    v->addLayout(h);
    Memo1 = Nomeado(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    v->addWidget(Memo1, 1);
    v->addWidget(NovoRotulo(this, QStringLiteral("Tecla Ctrl C nos endereços de emails e cole no seu webmail")));
    auto* b = new QHBoxLayout;
    BitBtn1 = NovoBotao(this, QStringLiteral("&Confirme"), QStringLiteral("BitBtn1"), true);
    BitBtn2 = NovoBotao(this, QStringLiteral("&Retorno"), QStringLiteral("BitBtn2"), true);
    b->addStretch(1);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    v->addLayout(b);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { Confirmar(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

// Fills the memo with one address per return, in due-date order, so a client with two returns is
// listed twice. The inner join drops returns without a registered client.
void TFormHistemail::Confirmar()
{
    const QDate inicio = Retorno::DataCampo(MaskEdit1->text());
    const QDate fim = Retorno::DataCampo(MaskEdit2->text());
    if (!inicio.isValid() || !fim.isValid()) {
        Dialogos::Aviso(TextoDataInvalida);
        return;
    }
    QString texto;
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT C.EMAIL FROM HISTORICO H JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
                                                 "WHERE H.VALIDADE BETWEEN :INICIO AND :FIM ORDER BY H.VALIDADE, H.ID"),
                                  {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
    while (ProximaLinha(q)) {
        const QString email = TextoAparado(q.value(0));
        // Blank addresses are skipped, as they would leave stray separators. The semicolon follows
        // each address, the last included: A and B give "A;B;".
        if (!email.isEmpty())
            texto += email + QLatin1Char(';');
    }
    q.finish();
    // Replaces the whole memo, including anything typed there; a period without addresses leaves
    // it empty and shows no message.
    Memo1->setPlainText(texto);
}
