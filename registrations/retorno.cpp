/*
 * Schedules client returns as HISTORICO rows and finds them again by return date, the VALIDADE
 * column. One dialog inserts a row; the other entry windows take a period and turn the matching
 * rows into a report, address labels or a list of e-mail addresses. The insert and the label query
 * live in the Retorno functions, while the report window and the e-mail dialog run their own SQL.
 * The report window loads its rows into a member and hands the report a pointer to it, so the
 * loading has to come first and the rows must stay in place while the report is in use.
 */
#include "registrations/retorno.h"

#include "core/banco.h"
#include "core/datas.h"
#include "core/dialogos.h"
#include "core/erros.h"
#include "core/escrita.h"
#include "core/kit/kit.h"
#include "core/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/relogio.h"
#include "registrations/etiquetas.h"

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

// Stores one return as given: dates and client number are not checked here, so the caller
// validates them first. An exception from the write passes through to the caller.
void Gravar(QSqlDatabase db, const NovoRetorno& r)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        // The key is drawn inside the write block, through the same command object that runs the
        // INSERT. The three texts are cut to 30 characters, so a service name of 35 characters is
        // stored without its last 5 and no message is given.
        c.Rodar(QStringLiteral("INSERT INTO HISTORICO (ID, DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, CLIENTE) "
                               "VALUES (:ID, :DATA, :VALIDADE, :SERVICO, :FUNCIONARIO, :OBS1, :CLIENTE)"),
                {{QStringLiteral("ID"), c.NovoId(QStringLiteral("HISTORICO"))},
                 {QStringLiteral("DATA"), r.data},
                 {QStringLiteral("VALIDADE"), r.validade},
                 {QStringLiteral("SERVICO"), r.servico.left(30)},
                 {QStringLiteral("FUNCIONARIO"), r.funcionario.left(30)},
                 {QStringLiteral("OBS1"), r.obs.left(30)},
                 {QStringLiteral("CLIENTE"), r.cliente}});
    });
}

// Gives one entry per return, not per client: a client with two returns in the period comes back
// twice, at the places its dates give it. Both end dates count, and a period whose end lies before
// its start gives an empty list.
QList<int> ClientesDoPeriodo(QSqlDatabase db, const QDate& inicio, const QDate& fim)
{
    QList<int> r;
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT CLIENTE FROM HISTORICO WHERE VALIDADE BETWEEN :INICIO AND :FIM "
                                                 "ORDER BY VALIDADE, ID"),
                                  {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
    while (q.next())
        r.append(q.value(0).toInt());
    q.finish();
    return r;
}

// Answers the table's name exactly as the catalogue spells it, without padding, or an empty string
// when nothing fits. Pass it through IdentificadorSQL before putting it into a statement, since it
// may contain lower-case letters.
QString NomeTabelaHistorico(QSqlDatabase db)
{
    // Comparing in upper case also finds a table created with a quoted name such as "Historico". A
    // null system flag counts as 0, so such a table is still taken as a user table.
    QVariant nome = ValorNomeado(db, QStringLiteral("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS WHERE "
                                                    "COALESCE(RDB$SYSTEM_FLAG, 0) = 0   AND "
                                                    "UPPER(TRIM(RDB$RELATION_NAME)) = 'HISTORICO'"));
    // Without a table of that name, a user table is recognised by its columns. A column name
    // occurs once per table, so a count of 7 means that all seven listed names are present;
    // further columns do not matter.
    if (!nome.isValid())
        nome = ValorNomeado(
            db, QStringLiteral("SELECT FIRST 1 R.RDB$RELATION_NAME FROM RDB$RELATIONS R "
                               "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                               "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND UPPER(TRIM(F.RDB$FIELD_NAME)) IN "
                               "('ID', 'DATA', 'VALIDADE', 'SERVICO', 'FUNCIONARIO', 'OBS1', 'CLIENTE') "
                               "GROUP BY R.RDB$RELATION_NAME HAVING COUNT(*) >= 7"));
    return nome.isValid() ? nome.toString().trimmed() : QString();
}

// Firebird folds unquoted names to upper case, so HISTORICO can go in bare while Historico has to
// become "Historico" in quotes to be found. A quote inside the name is doubled so that it does not
// end the identifier early.
QString IdentificadorSQL(const QString& nome)
{
    if (nome == nome.toUpper())
        return nome;
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Reads a masked date field, where a blank entry is an expected case and gives an invalid QDate.
// Callers therefore need only one isValid() test for both blank and wrong dates.
QDate DataCampo(const QString& texto)
{
    // The mask's slashes stay in the text even when nothing was typed, so an untouched field reads
    // "//" and not an empty string. They are removed for this test only; LerData gets the full
    // text.
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};
    return LerData(texto);
}

} // namespace Retorno

namespace {
QLineEdit* CampoData(QWidget* pai, const QString& nome, bool anoLongo)
{
    QLineEdit* e = NovaEdicao(pai, nome);
    // Each 9 accepts a digit only and the underscore marks an empty position. The long form has
    // room for a four-digit year, the short one for two digits.
    e->setInputMask(anoLongo ? QStringLiteral("99/99/9999;_") : QStringLiteral("99/99/99;_"));
    return e;
}

// True for a press of either the main Return key or the keypad's Enter.
bool Enter(QEvent* evento)
{
    // The type has to be tested first, because the cast below is valid only for key events and the
    // filter receives every kind of event.
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(evento)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

const QString TextoDataInvalida = QStringLiteral("Data inválida. Por favor, digite uma data correta.");
} // namespace

// ---------------------------------------------------------------------------
// TFormInsHisto
// ---------------------------------------------------------------------------
TFormInsHisto::TFormInsHisto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormInsHisto"));
    setWindowTitle(QStringLiteral(".: Programar retorno do Cliente :."));
    auto* g = new QGridLayout(this);
    // Adds a row at the grid's current row count, so rows appear in the order of the calls.
    // Without a second widget the first one spans columns 1 and 2.
    const auto linha = [&](const QString& legenda, QWidget* a, QWidget* b = nullptr) {
        const int r = g->rowCount();
        g->addWidget(NovaLegenda(this, legenda), r, 0);
        g->addWidget(a, r, 1, 1, b ? 1 : 2);
        if (b)
            g->addWidget(b, r, 2);
    };
    // These labels start out empty and are more than display: BitBtn1Click reads the service date
    // from Label4, the texts from Label5 and Label6 and the client number from Label9. Whoever
    // opens the dialog must fill them first.
    Label4 = NovoRotulo(this, QString(), QStringLiteral("Label4"));
    Label5 = NovoRotulo(this, QString(), QStringLiteral("Label5"));
    Label6 = NovoRotulo(this, QString(), QStringLiteral("Label6"));
    Label9 = NovoRotulo(this, QString(), QStringLiteral("Label9"));
    Label10 = NovoRotulo(this, QString(), QStringLiteral("Label10"));
    MaskEdit1 = CampoData(this, QStringLiteral("MaskEdit1"), false);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 30);
    linha(QStringLiteral("Data do Serviço"), Label4);
    linha(QStringLiteral("Serviço"), Label5);
    linha(QStringLiteral("Funcionário"), Label6);
    linha(QStringLiteral("Cliente"), Label9, Label10);
    linha(QStringLiteral("Retornar em"), MaskEdit1);
    linha(QStringLiteral("Observação"), Edit1);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = NovoBotao(this, QStringLiteral("&Confirmar"), QStringLiteral("BitBtn1"), true);
    BitBtn2 = NovoBotao(this, QStringLiteral("&Retornar"), QStringLiteral("BitBtn2"), true);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    g->addLayout(botoes, g->rowCount(), 0, 1, 3);
    // Both fields send their events through eventFilter, which is what makes Enter walk through
    // the dialog.
    MaskEdit1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInsHisto::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Enter goes from the date to the observation and from there to the confirm button. It only moves
// the focus; this step does not store anything.
bool TFormInsHisto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (Enter(evento) && (objeto == MaskEdit1 || objeto == Edit1)) {
        (objeto == MaskEdit1 ? static_cast<QWidget*>(Edit1) : BitBtn1)->setFocus();
        // Swallows the key, as QDialog would otherwise treat Enter as a press of its default
        // button.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Checks the entries, stores the return and closes the dialog with accept() only when the write
// succeeded. After any failure the dialog stays open with its entries intact.
void TFormInsHisto::BitBtn1Click()
{
    Retorno::NovoRetorno r;
    r.data = LerData(Label4->text());
    r.validade = Retorno::DataCampo(MaskEdit1->text());
    bool ok = false;
    // ok turns false when the label is empty or not a whole number, which stops the save below.
    r.cliente = Label9->text().trimmed().toInt(&ok);
    // A blank or impossible return date is refused like any other bad entry:
    // a return without a date would never be listed.
    if (!r.data.isValid() || !r.validade.isValid() || !ok) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("   Houve erro no preenchimento....   "),
                        QStringLiteral("1"));
        MaskEdit1->setFocus();
        return;
    }
    r.servico = Label5->text();
    r.funcionario = Label6->text();
    r.obs = Edit1->text();
    try {
        // A database error gets the same message as a wrong entry, and returning here skips
        // accept().
        Retorno::Gravar(Conexao(), r);
    } catch (const std::exception&) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("   Houve erro no preenchimento....   "),
                        QStringLiteral("1"));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------
// TFormVisHistQui
// ---------------------------------------------------------------------------
TFormVisHistQui::TFormVisHistQui() : FormRelatorio(QStringLiteral("TFormVisHistQui")) {}

// Has to run before the report is shown. It keeps the pointer and does not copy the rows, so the
// caller's data must outlive this object. The dates are only text for the filter line; the rows
// were already selected by the query.
void TFormVisHistQui::Configurar(const DadosRelatorio* AHistorico, const QString& ADataInicial,
                                 const QString& ADataFinal)
{
    // The null test must precede the Aberto() call, which goes through the pointer.
    if (!AHistorico)
        throw ErroSistema(QStringLiteral("A consulta de historico nao foi informada."));
    if (!AHistorico->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de historico nao esta aberta."));
    FHistorico = AHistorico;
    FFiltro = QStringLiteral("Periodo: ") + ADataInicial + QStringLiteral(" a ") + ADataFinal;
    FEmpresa = CabecalhoEmpresa::LerCurtoVariante(Conexao());
}

ModeloRelatorio TFormVisHistQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("HISTORICO DE RETORNO");
    m.filtros = {FFiltro};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    m.rodape = QStringLiteral("Lumiva Quirvel - historico de retorno");
    const DadosRelatorio* d = FHistorico;
    // The client's e-mail, when there is one, in a column of its own.
    ColunaRelatorio email = ColunaCampo("qrdEmail", QString(), 548, 150, "CLIENTE_EMAIL");
    // The column has no heading, so each cell carries its own "e-mail: " prefix. A blank address
    // gives an empty cell instead of a lone prefix.
    email.texto = [](const LinhaRelatorio& l) {
        const QString e = l.Texto(QStringLiteral("CLIENTE_EMAIL")).trimmed();
        return e.isEmpty() ? QString() : QStringLiteral("e-mail: ") + e;
    };
    // The two numbers are left edge and width, laid out with a gap of 2: DATA starts at 4 and is
    // 58 wide, ending at 62, and RETORNO starts at 64. Widening a column means shifting all those
    // to its right, up to the e-mail column at 548.
    m.colunas = {
        ColunaData(d, "qrdData", QStringLiteral("DATA"), 4, 58, "DATA"),
        ColunaData(d, "qrdValidade", QStringLiteral("RETORNO"), 64, 58, "VALIDADE"),
        ColunaCampo("qrdCliente", QStringLiteral("CLIENTE"), 124, 110, "CLIENTE_NOME"),
        ColunaCampo("qrdFone", QStringLiteral("FONE"), 236, 66, "CLIENTE_FONE"),
        ColunaCampo("qrdFuncionario", QStringLiteral("ATEND."), 304, 58, "FUNCIONARIO"),
        ColunaCampo("qrdServico", QStringLiteral("SERVICO"), 364, 90, "SERVICO"),
        ColunaCampo("qrdObs", QStringLiteral("OBSERVACAO"), 456, 90, "OBS1"),
        email,
    };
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
    MaskEdit1 = CampoData(pnlCard, QStringLiteral("MaskEdit1"), true);
    MaskEdit2 = CampoData(pnlCard, QStringLiteral("MaskEdit2"), true);
    // The period is preset to today and the 30 days after it: opened on 10 March, it ends on 9
    // April.
    MaskEdit1->setText(FormatarData(Relogio::Hoje(), false));
    MaskEdit2->setText(FormatarData(Relogio::Hoje().addDays(30), false));
    AdicionarFiltro(QStringLiteral("Periodo inicial"), MaskEdit1);
    AdicionarFiltro(QStringLiteral("Periodo final"), MaskEdit2);
    Status(QStringLiteral("Informe o periodo e gere o relatorio."));
}

// Enter in the first date moves to the second, and Enter there starts the report as the button
// does. True means the key was used up; other keys and other targets answer false.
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

// Validates the period, finds the table, loads the rows and shows the report; each failed step
// gives a message and stops there.
void TFormVisHisto::Gerar()
{
    const QDate inicio = LerData(MaskEdit1->text());
    const QDate fim = LerData(MaskEdit2->text());
    // The start date is tested before the end date, so when both are wrong the message names the
    // start only.
    for (const auto& [data, nome] : {std::pair{inicio, QStringLiteral("Periodo inicial")},
                                     std::pair{fim, QStringLiteral("Periodo final")}}) {
        if (!data.isValid()) {
            Dialogos::Aviso(QStringLiteral("Data invalida em ") + nome + QStringLiteral(". Informe uma data correta."));
            return;
        }
    }
    // Equal dates pass, which allows a report of a single day.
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
    // The LEFT JOIN keeps returns whose client no longer exists; their name, phone and e-mail come
    // back null. The dates are bound as parameters, but a table name cannot be, so it is joined
    // into the text through IdentificadorSQL.
    FHistorico.CarregarSql(
        Conexao(),
        QStringLiteral("SELECT H.ID, H.DATA, H.VALIDADE, H.SERVICO, H.FUNCIONARIO, H.OBS1, H.OBS2, H.CLIENTE, "
                       "C.NOME AS CLIENTE_NOME, C.FONE AS CLIENTE_FONE, C.EMAIL AS CLIENTE_EMAIL FROM ") +
            Retorno::IdentificadorSQL(tabela) +
            QStringLiteral(" H LEFT JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
                           "WHERE H.VALIDADE BETWEEN :DATA_INICIAL AND :DATA_FINAL "
                           "ORDER BY H.VALIDADE, C.NOME, H.SERVICO"),
        {{QStringLiteral("DATA_INICIAL"), inicio}, {QStringLiteral("DATA_FINAL"), fim}});
    Status(QStringLiteral("%1 registro(s) localizado(s).").arg(FHistorico.Quantidade()));
    if (FHistorico.Vazio()) {
        Dialogos::Informacao(QStringLiteral("Nenhum historico encontrado para o periodo informado."));
        return;
    }
    // The report points at the FHistorico member, so loading another period changes the rows it
    // reads.
    TFormVisHistQui relatorio;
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
    MaskEdit1 = CampoData(this, QStringLiteral("MaskEdit1"), false);
    MaskEdit2 = CampoData(this, QStringLiteral("MaskEdit2"), false);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 6);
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
    // Leaving the field or pressing Enter stores the height and reads it back, so the field shows
    // the value the setting really holds.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        Etiquetas::GravarAlturaEndereco(Edit1->text());
        Edit1->setText(QString::number(Etiquetas::LerAlturaEndereco()));
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { Imprimir(); }); });
    connect(btnRetornar, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs two valid dates. The client list follows the return dates, and accept() closes the dialog
// once Visualizar has returned.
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
    // Text that is not a whole number, a blank included, becomes 100, and the field is updated to
    // show the height used.
    if (!ok) {
        altura = 100;
        Edit1->setText(QStringLiteral("100"));
    }
    const QList<Etiquetas::Endereco> enderecos =
        Etiquetas::EnderecosDosClientes(Conexao(), Retorno::ClientesDoPeriodo(Conexao(), inicio, fim));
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
    MaskEdit1 = CampoData(this, QStringLiteral("MaskEdit1"), false);
    MaskEdit2 = CampoData(this, QStringLiteral("MaskEdit2"), false);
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

// Collects the e-mail addresses of clients with a return in the period, in order of return date. A
// client with two returns there is listed twice.
void TFormHistemail::Confirmar()
{
    const QDate inicio = Retorno::DataCampo(MaskEdit1->text());
    const QDate fim = Retorno::DataCampo(MaskEdit2->text());
    if (!inicio.isValid() || !fim.isValid()) {
        Dialogos::Aviso(TextoDataInvalida);
        return;
    }
    QString texto;
    // The inner join leaves out returns whose client does not exist, as they have no address to
    // offer.
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT C.EMAIL FROM HISTORICO H JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
                                                 "WHERE H.VALIDADE BETWEEN :INICIO AND :FIM ORDER BY H.VALIDADE, H.ID"),
                                  {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
    while (q.next()) {
        const QString email = TextoAparado(q.value(0));
        // Blank addresses are skipped so that no empty entry appears between separators. Every
        // address is followed by a semicolon, the last one too.
        if (!email.isEmpty())
            texto += email + QLatin1Char(';');
    }
    q.finish();
    // Replaces the previous result, so confirming again does not pile up lists; a period without
    // addresses empties the box.
    Memo1->setPlainText(texto);
}
