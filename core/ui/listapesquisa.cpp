/*
 * Builds a search box, a button, a grid and a summary line into one panel and turns their events
 * into two signals. Typing or clicking ends in Recarregar, which the screen is expected to answer
 * by calling Carregar; that fills the model, picks the current row and sets the summary.
 * MostrarEscolhido later reads the same current row back from the grid. FCarregando links Carregar
 * to the selection handler, so the row changes of a reload stay silent.
 */
#include "core/ui/listapesquisa.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

ListaPesquisa::ListaPesquisa(QWidget* pai, QWidget* tela, const OpcoesListaPesquisa& opcoes)
    : QObject(tela), FOpcoes(opcoes)
{
    FPainel = NovoPainel(pai, QStringLiteral("pnlLista"));
    FFiltros = NovoPainel(FPainel, opcoes.nomeFiltros);
    FPesquisa = NovaEdicao(FFiltros, QStringLiteral("edPesquisa"), opcoes.tamanhoPesquisa);
    FPesquisa->setPlaceholderText(QStringLiteral("Digite o nome ou código"));
    FPesquisa->setClearButtonEnabled(opcoes.limparPesquisa);
    FAtualizar = NovoBotao(FFiltros, QStringLiteral("Atualizar"), opcoes.nomeAtualizar);
    auto* lf = new QVBoxLayout(FFiltros);
    lf->setContentsMargins(10, 8, 10, 8);
    lf->addWidget(NovaLegenda(FFiltros, opcoes.legenda));
    auto* linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(FPesquisa, 1);
    linhaPesquisa->addWidget(FAtualizar);
    lf->addLayout(linhaPesquisa);
    FModelo = new ModeloGrade(tela);
    FModelo->DefinirColunas(opcoes.colunas);
    FGrade = Nomeado(new QTableView(FPainel), opcoes.nomeGrade);
    PrepararGrade(FGrade, FModelo, opcoes.grade);
    FRodape = NovoPainel(FPainel, QStringLiteral("pnlListaRodape"));
    FResumo = NovoRotulo(FRodape, QString(), QStringLiteral("lblListaResumo"));
    FResumo->setWordWrap(true);
    auto* lr = new QHBoxLayout(FRodape);
    lr->setContentsMargins(10, 4, 10, 4);
    lr->addWidget(FResumo);
    auto* lista = new QVBoxLayout(FPainel);
    lista->setContentsMargins(0, 0, 0, 0);
    if (opcoes.espaco >= 0)
        lista->setSpacing(opcoes.espaco);
    lista->addWidget(FFiltros);
    lista->addWidget(FGrade, 1);
    lista->addWidget(FRodape);

    FTemporizador = new QTimer(tela);
    FTemporizador->setObjectName(QStringLiteral("tmrPesquisa"));
    FTemporizador->setInterval(350);
    FTemporizador->setSingleShot(true);

    // Starting a running timer restarts its count, so a burst of typing gives one reload, 350 ms
    // after the last change.
    connect(FPesquisa, &QLineEdit::textChanged, this, [this] { FTemporizador->start(); });
    connect(FTemporizador, &QTimer::timeout, this, &ListaPesquisa::Recarregar);
    connect(FAtualizar, &QPushButton::clicked, this, [this] {
        // Drops a reload still pending from typing, which would otherwise run the same search
        // again just after this one.
        FTemporizador->stop();
        emit Recarregar();
    });
    // A view gets a new selection model with each setModel, so this must follow PrepararGrade, and
    // giving FGrade another model later would silence Escolha.
    connect(FGrade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FCarregando)
            emit Escolha();
    });
}

void ListaPesquisa::Entregar(QFrame*& pnlLista, QFrame*& pnlFiltros, QLineEdit*& edPesquisa, QPushButton*& btnAtualizar,
                             QTableView*& gridLista, QFrame*& pnlListaRodape, QLabel*& lblListaResumo,
                             QTimer*& tmrPesquisa) const
{
    pnlLista = FPainel;
    pnlFiltros = FFiltros;
    edPesquisa = FPesquisa;
    btnAtualizar = FAtualizar;
    gridLista = FGrade;
    pnlListaRodape = FRodape;
    lblListaResumo = FResumo;
    tmrPesquisa = FTemporizador;
}

void ListaPesquisa::Carregar(QSqlDatabase db, const QString& sql, const QVariantMap& parametros, int manter)
{
    // Ends the loading state in its destructor, so an exception from the model's load can't leave
    // Escolha muted or the grid disabled. It lives to the end of the method and so covers
    // setCurrentIndex too: the screen has to refresh what depends on the chosen row itself.
    struct Carga {
        ListaPesquisa* l;
        explicit Carga(ListaPesquisa* lista) : l(lista)
        {
            l->FCarregando = true;
            if (l->FOpcoes.travarGrade)
                l->FGrade->setEnabled(false);
        }
        ~Carga()
        {
            l->FCarregando = false;
            if (l->FOpcoes.travarGrade)
                l->FGrade->setEnabled(true);
        }
    } carga(this);
    FModelo->Carregar(db, sql, parametros);
    int linha = -1;
    // A `manter` of zero or less skips the search. With codes 4, 7 and 9, `manter` 7 gives row 1,
    // while 5 finds nothing and falls to row 0. An empty list leaves -1 and sets no current row.
    for (int r = 0; r < FModelo->Linhas() && manter > 0 && linha < 0; ++r)
        if (FModelo->Valor(r, QStringLiteral("CODIGO")).toInt() == manter)
            linha = r;
    if (linha < 0 && FModelo->Linhas() > 0)
        linha = 0;
    if (linha >= 0)
        FGrade->setCurrentIndex(FModelo->index(linha, 0));
    FResumo->setText(FModelo->Linhas() > 0 ? FOpcoes.resumoComLinhas : FOpcoes.resumoSemLinhas);
}

int ListaPesquisa::MostrarEscolhido(QLabel* codigo, QLabel* nome) const
{
    const QModelIndex atual = FGrade->currentIndex();
    if (!atual.isValid() || atual.row() >= FModelo->Linhas()) {
        codigo->setText(QStringLiteral("-"));
        nome->setText(FOpcoes.nenhum);
        return 0;
    }
    const int escolhido = FModelo->Valor(atual.row(), QStringLiteral("CODIGO")).toInt();
    const QString texto = FModelo->Texto(atual.row(), QStringLiteral("NOME"));
    // Pads to six digits: 42 shows as "000042", and a longer code is shown whole.
    codigo->setText(QStringLiteral("%1").arg(escolhido, 6, 10, QLatin1Char('0')));
    nome->setText(texto.isEmpty() ? FOpcoes.semNome : texto);
    return escolhido;
}
