#pragma once
#include <QString>

class ModeloGrade;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The searchable list of professionals on the left of the professionals'
// account screens: "LOCALIZAR FUNCIONÁRIO" with its search box and refresh
// button, the grid of codes and names, and a summary line under it.
struct ListaFuncionarios {
    QFrame* painel = nullptr;   // pnlLista
    QFrame* filtros = nullptr;
    QLineEdit* pesquisa = nullptr; // edPesquisa
    QPushButton* atualizar = nullptr;
    ModeloGrade* modelo = nullptr;
    QTableView* grade = nullptr;   // gridFuncionarios
    QFrame* rodape = nullptr;      // pnlListaRodape
    QLabel* resumo = nullptr;      // lblListaResumo
};

// Builds the list inside `pai`; the filter panel and the refresh button take
// the names the screen gives them.
ListaFuncionarios MontarListaFuncionarios(QWidget* pai, const QString& nomeFiltros, const QString& nomeAtualizar);
