/*
 * Finds clients whose latest visit within a search window falls on or before a limit date, and
 * prints what each of them had on that day. The dialog checks the two typed dates and has the
 * loader fill its own dataset, from the start date up to today. The loader runs the query, swaps
 * product codes for names, sorts in memory and writes the rows out in print order. The report then
 * reads that same dataset through a pointer, so it has to be configured with an open dataset
 * before it is shown, and the dataset must outlive it.
 */
#include "reports/retornos.h"

#include "core/ui/edicao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/coresjanela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace ClientesSemRetorno {

// The limit sits in HAVING, not in WHERE, so that later visits still count. With a limit of 31
// May, a client seen on 10 March and 20 June has a maximum of 20 June and is left out; cutting the
// rows at the limit would make 10 March look like the last visit. SAIDA is tested again outside
// because the join goes back to the ledger and would otherwise bring in that day's other rows.
// Carregar reads the columns by position, so their order here must match its indexes.
QString Consulta()
{
    // The last visit of each client comes from one pass over the ledger,
    // sorted by client (walking the client index row by row would visit the
    // whole ledger in index order); the limit date is checked on that last
    // visit. Only then are the rows of each listed client's last day read,
    // through the (CLIENTE, DATA) index.
    return QStringList{
        QStringLiteral("SELECT C.NOME AS CLIENTE, F.CODIGO, F.HISTORICO, F.DATA, C.EMAIL, C.FONE,"),
        QStringLiteral("       C.CODIGO AS CODIGO_CLIENTE, F.ID"),
        QStringLiteral("FROM ("),
        QStringLiteral("  SELECT CLIENTE, MAX(DATA) AS ULTIMA_DATA"),
        QStringLiteral("  FROM ESTFIC"),
        QStringLiteral("  WHERE DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"),
        QStringLiteral("    AND SAIDA <> 0 AND CLIENTE IS NOT NULL"),
        QStringLiteral("  GROUP BY CLIENTE"),
        QStringLiteral("  HAVING MAX(DATA) <= :DATA_LIMITE"),
        QStringLiteral("  PLAN SORT (ESTFIC NATURAL)"),
        QStringLiteral(") U"),
        QStringLiteral("JOIN ESTFIC F ON F.CLIENTE = U.CLIENTE AND F.DATA = U.ULTIMA_DATA"),
        QStringLiteral("JOIN CLIENTES C ON C.CODIGO = F.CLIENTE"),
        QStringLiteral("WHERE F.SAIDA <> 0"),
    }
        .join(QLatin1Char('\n'));
}

// Everything is read and sorted before `dados` is touched, so an exception during the queries
// leaves its earlier contents as they were.
void Carregar(DadosRelatorio& dados, const QDate& inicial, const QDate& hoje, const QDate& limite, QSqlDatabase db)
{
    // The products' names by code, for the few thousand products a salon
    // has: cheaper than looking each line's product up.
    QHash<QString, QVariant> produtos;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTOS WHERE CODIGO IS NOT NULL"));
        // The key goes through ChaveTextoBanco here and again at the lookup below; both sides must
        // use the same conversion or no code would match. If two products share a key, the one
        // read last wins.
        while (ProximaLinha(q))
            produtos.insert(ChaveTextoBanco(q.value(0)), q.value(1));
        q.finish();
    }
    // The rows as read (CLIENTE, SERVICO, DATA, EMAIL, FONE each), and the
    // order's keys beside them.
    struct Chave {
        QString nome;
        // Kept apart from `nome` because toString() turns a null into an empty string, which would
        // make a missing name and an empty one look alike.
        bool semNome;
        qint64 dia;
        int cliente;
        int id;
        // Row number in reading order, counted in rows and not in elements of `valores`; it leads
        // from a sorted key back to its values.
        int linha;
    };
    // One flat vector, five elements per row, which is never reordered: the sort moves only the
    // small keys.
    std::vector<QVariant> valores;
    std::vector<Chave> chaves;
    QSqlQuery q = ExecutarNomeado(db, Consulta(),
                                  {{QStringLiteral("DATA_INICIAL"), inicial},
                                   {QStringLiteral("DATA_FINAL"), hoje},
                                   {QStringLiteral("DATA_LIMITE"), limite}});
    while (ProximaLinha(q)) {
        const QVariant nome = q.value(0);
        // The product's name, or the row's history when the product no
        // longer exists (or has no name).
        QVariant servico = q.value(2);
        const QVariant codigo = q.value(1);
        if (!codigo.isNull()) {
            const auto p = produtos.constFind(ChaveTextoBanco(codigo));
            // A product that exists but has a null name keeps the history text already placed in
            // `servico`.
            if (p != produtos.cend() && !p->isNull())
                servico = *p;
        }
        const QVariant data = q.value(3);
        // The size is taken before the key is added, so the first row gets 0. The key and the five
        // values must be added in the same pass, or `linha` would point at another row's values.
        chaves.push_back({nome.toString(), nome.isNull(), data.toDate().toJulianDay(), q.value(6).toInt(), q.value(7).toInt(),
                          static_cast<int>(chaves.size())});
        valores.insert(valores.end(), {nome, servico, data, q.value(4), q.value(5)});
    }
    q.finish();

    // By client name (a client without a name first), then date (latest
    // first); a client's lines stay together even beside another client of
    // the same name.
    std::sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) {
        if (a.semNome != b.semNome)
            return a.semNome;
        if (const int c = CompararTextoBanco(QStringView(a.nome), QStringView(b.nome)))
            return c < 0;
        // The query returns a single day for each client, so comparing the day ahead of the client
        // code cannot split one client's lines.
        if (a.dia != b.dia)
            return a.dia > b.dia;
        if (a.cliente != b.cliente)
            return a.cliente < b.cliente;
        // std::sort does not keep equal elements in their reading order, so the ID settles the
        // order of lines from the same client and day.
        return a.id < b.id;
    });
    // These names are the ones TFormImpRet::Modelo binds its columns to, and their order must
    // match the five values added for each row below.
    dados.Abrir({QStringLiteral("CLIENTE"), QStringLiteral("SERVICO"), QStringLiteral("DATA"), QStringLiteral("EMAIL"),
                 QStringLiteral("FONE")});
    dados.Reservar(static_cast<int>(chaves.size()));
    for (const Chave& c : chaves) {
        // Row `linha` starts at five times its number: row 2 occupies elements 10 to 14.
        const QVariant* v = &valores[static_cast<size_t>(c.linha) * 5];
        dados.Adicionar({v[0], v[1], v[2], v[3], v[4]});
    }
}

} // namespace ClientesSemRetorno

// ---------------------------------------------------------------------------
// TFormImpRet
// ---------------------------------------------------------------------------
TFormImpRet::TFormImpRet() : FormRelatorio(QStringLiteral("TFormImpRet"))
{
    // Placeholder heading, replaced when Configurar reads the company data.
    FEmpresa.Empresa = QStringLiteral("Empresa nao informada");
}

// Keeps the pointer and does not copy the rows, so the caller's dataset must stay alive while the
// report is used. Both checks come before any assignment, so a rejected dataset leaves the
// previous configuration in place. The dates are taken as text and appear in the filter line
// exactly as given.
void TFormImpRet::Configurar(const DadosRelatorio* ARetornos, const QString& ADataInicial, const QString& ADataLimite)
{
    if (!ARetornos)
        throw ErroSistema(QStringLiteral("A consulta de retorno nao foi informada."));
    if (!ARetornos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de retorno nao esta aberta."));
    FRetornos = ARetornos;
    FEmpresa = CabecalhoEmpresa::LerCurtoVariante(Conexao());
    FFiltro = QStringLiteral("Busca desde ") + ADataInicial + QStringLiteral(" | sem retorno ate ") + ADataLimite;
}

ModeloRelatorio TFormImpRet::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("CLIENTES SEM RETORNO");
    m.filtros = {FFiltro};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    ColunaRelatorio data = ColunaCampo("qrdData", QStringLiteral("ULT. DATA"), 0, 70, "DATA", TipoValor::Data);
    // The cell text is built from the row's date value through FormatarData, so the printed form
    // does not depend on how the dataset holds the date.
    data.texto = [](const LinhaRelatorio& l) { return FormatarData(DataDoValor(l.Valor(QStringLiteral("DATA")))); };
    // Each column starts where the previous one ends: 0+70=70, 70+190=260, 260+100=360,
    // 360+170=530. Changing a width means moving all the columns to its right.
    m.colunas = {
        data,
        ColunaLivre("qrdCliente", QStringLiteral("CLIENTE"), 70, 190, "CLIENTE"),
        ColunaCampo("qrdFone", QStringLiteral("FONE"), 260, 100, "FONE"),
        ColunaLivre("qrdServico", QStringLiteral("SERVICO"), 360, 170, "SERVICO"),
        ColunaCampo("qrdEmail", QStringLiteral("EMAIL"), 530, 173, "EMAIL"),
    };
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("Total:");
    ItemResumo total;
    total.nome = QStringLiteral("lblTotal");
    // Ties the total to the e-mail column by name, so renaming that column above requires the same
    // change here.
    total.coluna = QStringLiteral("qrdEmail");
    total.texto = QStringLiteral("%1 cliente(s)").arg(FRetornos ? FRetornos->Quantidade() : 0);
    m.resumo.itens = {total};
    m.rodape = QStringLiteral("Lumiva Quirvel - clientes sem retorno");
    return m;
}

// ---------------------------------------------------------------------------
// TFormRetornam
// ---------------------------------------------------------------------------
TFormRetornam::TFormRetornam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormRetornam"));
    setWindowTitle(QStringLiteral("Clientes sem retorno"));
    // Without the system frame there is no native close button; the header's cross and Cancelar
    // both end in reject().
    setWindowFlag(Qt::FramelessWindowHint);
    resize(660, 377);
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(18, 10, 10, 10), QStringLiteral("Clientes sem retorno"),
                            QStringLiteral("Liste clientes cujo ultimo atendimento ficou antes da data limite."),
                            pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody);

    pnlCard = Nomeado(new QGroupBox(QStringLiteral("Periodo de busca"), pnlBody), QStringLiteral("pnlCard"));
    pnlCard->setAutoFillBackground(true);
    auto* card = new QVBoxLayout(pnlCard);
    auto* datas = new QHBoxLayout;
    const QDate hoje = Relogio::Hoje();
    const auto campoData = [&](const char* nome, const QDate& valor) {
        QLineEdit* e = NovaEdicao(pnlCard, QString::fromLatin1(nome));
        CampoDataMascara(e, QStringLiteral("99/99/0000;_"));
        e->setText(valor.toString(QStringLiteral("dd/MM/yyyy")));
        e->setFixedWidth(110);
        return e;
    };
    // The default window runs from 180 to 30 days ago. On 30 June 2024 the fields would show
    // 02/01/2024 and 31/05/2024.
    MaskEdit1 = campoData("MaskEdit1", hoje.addDays(-180));
    MaskEdit2 = campoData("MaskEdit2", hoje.addDays(-30));
    datas->addWidget(MaskEdit1);
    datas->addWidget(NovoRotulo(pnlCard, QStringLiteral("a")));
    datas->addWidget(MaskEdit2);
    datas->addStretch();
    card->addLayout(datas);
    QLabel* nota = NovoRotulo(pnlCard, QStringLiteral("A primeira data define desde quando procurar atendimentos. A "
                                                      "segunda data define ate quando o ultimo atendimento caracteriza "
                                                      "cliente sem retorno."));
    nota->setWordWrap(true);
    card->addWidget(nota);
    lblStatus = NovoRotulo(pnlCard, QStringLiteral("Informe as datas e gere o relatorio."), QStringLiteral("lblStatus"));
    card->addWidget(lblStatus);
    ProgressBar1 = Nomeado(new QProgressBar(pnlCard), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    card->addWidget(ProgressBar1);
    corpo->addWidget(pnlCard, 1);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Gerar relatorio"), QStringLiteral("btnImprimir"), true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    acoes->addStretch();
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TFormRetornam::btnImprimirClick);
    PreverTeclas(this);
}

void TFormRetornam::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. Skipping them avoids styling the form again and pulling the focus back to the
    // first date.
    if (evento->spontaneous())
        return;
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorTitulo, {pnlAcoes});
    CorDeFundo(pnlCard, CorParaQColor(TemaCorFundo));
    int corFonte = CorNenhuma;
    try {
        corFonte = TextoParaCor(CorBotaoFont);
    } catch (const std::exception&) {
        // A colour text that is not a colour leaves the button's own.
    }
    if (corFonte != CorNenhuma) {
        QPalette p = btnImprimir->palette();
        p.setColor(QPalette::ButtonText, CorParaQColor(corFonte));
        btnImprimir->setPalette(p);
    }
    AjustarAreaTrabalho(this, QSize(1000, 600));
    ArredondarForm(this, 18, true, 1, CorPreta);
    MaskEdit1->setFocus();
}

void TFormRetornam::btnImprimirClick()
{
    ProgressBar1->setRange(0, 0); // moving
    btnImprimir->setEnabled(false);
    // The destructor puts the button and the progress bar back on every way out: the early returns
    // for bad dates, an empty result, or an exception. It must be declared before the first of
    // those returns.
    struct Restaurar {
        TFormRetornam* f;
        ~Restaurar()
        {
            f->btnImprimir->setEnabled(true);
            f->ProgressBar1->setRange(0, 100);
            f->ProgressBar1->setValue(0);
        }
    } restaurar{this};

    const QDate inicial = LerData(MaskEdit1->text());
    if (!inicial.isValid()) {
        Dialogos::Aviso(QStringLiteral("Data invalida em Periodo inicial. Informe uma data correta."));
        return;
    }
    const QDate limite = LerData(MaskEdit2->text());
    if (!limite.isValid()) {
        Dialogos::Aviso(QStringLiteral("Data invalida em Data limite de retorno. Informe uma data correta."));
        return;
    }
    // Equal dates are accepted; the search then lists clients whose only visit day in the window
    // up to today is that date.
    if (inicial > limite) {
        Dialogos::Aviso(QStringLiteral("A data limite nao pode ser menor que a data inicial."));
        return;
    }
    ProtegerAcao([&] {
        // The window ends today and not at `limite`, so that a visit after the limit is seen and
        // takes the client off the list.
        ClientesSemRetorno::Carregar(QFic, inicial, Relogio::Hoje(), limite);
        lblStatus->setText(QStringLiteral("%1 cliente(s) localizado(s).").arg(QFic.Quantidade()));
        // This return leaves only the lambda; the report is not built when there are no rows.
        if (QFic.Vazio()) {
            Dialogos::Informacao(QStringLiteral("Nenhum cliente sem retorno foi encontrado para o filtro informado."));
            return;
        }
        // The report is local but points at QFic, a member of the dialog, so the rows outlive it.
        TFormImpRet relatorio;
        relatorio.Configurar(&QFic, MaskEdit1->text(), MaskEdit2->text());
        relatorio.Visualizar(this);
    });
}

// Covers Escape when the key reaches the dialog itself without having been consumed by
// eventFilter.
void TFormRetornam::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormRetornam::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if ((objeto == MaskEdit1 || objeto == MaskEdit2) &&
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // A held Enter sends repeated key presses; only the first one starts a report. The
            // repeats are still consumed, so they do not reach QDialog, where Enter could press a
            // default button.
            if (!tecla->isAutoRepeat())
                btnImprimirClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
