#pragma once
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include "core/ui/kit.h"
#include "core/ui/modelograde.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// How a screen's searchable list looks and what it says.
struct OpcoesListaPesquisa {
    QString legenda;       // over the search box: "LOCALIZAR FORNECEDOR"
    QString nomeFiltros;   // the panel of the search box
    QString nomeAtualizar; // the "Atualizar" button
    QString nomeGrade;
    QList<ColunaGrade> colunas; // CODIGO and NOME among them
    int tamanhoPesquisa = 0;    // at most this many characters typed
    bool limparPesquisa = false; // the search box has its clear button
    OpcoesGrade grade;
    int espaco = -1;       // between the search, the grid and the summary (-1: the style's)
    bool travarGrade = false; // the grid is disabled while the list reloads
    QString resumoComLinhas; // the summary line after a load that found rows
    QString resumoSemLinhas; // ... and after one that found none
    QString nenhum;        // the name shown without a current row
    QString semNome;       // the name shown for a row without one
};

// The searchable list on the left of a screen that works on one record at a
// time (a supplier, a professional), in the panel `pnlLista`: the filter
// panel with its caption over the search box `edPesquisa` and "Atualizar",
// the grid of the rows found, and the footer `pnlListaRodape` with the
// summary line `lblListaResumo`. Each change of the search text restarts the
// 350 ms timer `tmrPesquisa`; when it fires, or on "Atualizar", Recarregar
// asks the screen to reload the list (through Carregar). Moving in the grid,
// except while the list reloads, signals Escolha.
class ListaPesquisa : public QObject
{
    Q_OBJECT
public:
    // The widgets go into `pai`; the timer and the grid model belong to `tela`.
    ListaPesquisa(QWidget* pai, QWidget* tela, const OpcoesListaPesquisa& opcoes);

    // Hands the widgets and the timer to the screen's own members.
    void Entregar(QFrame*& pnlLista, QFrame*& pnlFiltros, QLineEdit*& edPesquisa, QPushButton*& btnAtualizar,
                  QTableView*& gridLista, QFrame*& pnlListaRodape, QLabel*& lblListaResumo, QTimer*& tmrPesquisa) const;
    const LinhasLidas& Dados() const { return FModelo->Dados(); }

    // Runs the list's SELECT (fields CODIGO and NOME at least): the row of
    // `manter` stays current when still listed, else the first row does; the
    // summary line tells whether rows were found. No Escolha meanwhile.
    void Carregar(QSqlDatabase db, const QString& sql, const QVariantMap& parametros, int manter);
    // Shows the current row's code ("000000") and name in the labels given
    // ("-" and the text of no row without one) and answers the code (0 for
    // none).
    int MostrarEscolhido(QLabel* codigo, QLabel* nome) const;

signals:
    void Recarregar();
    void Escolha();

private:
    OpcoesListaPesquisa FOpcoes;
    bool FCarregando = false;
    QFrame* FPainel;
    QFrame* FFiltros;
    QLineEdit* FPesquisa;
    QPushButton* FAtualizar;
    ModeloGrade* FModelo;
    QTableView* FGrade;
    QFrame* FRodape;
    QLabel* FResumo;
    QTimer* FTemporizador;
};
