#pragma once
#include <QMargins>
#include <QSize>
#include <QString>
#include <initializer_list>

#include "core/ui/cabecalhotela.h"
#include "core/relatorio/relatoriomodelo.h"

class QDialog;
class QFrame;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// What the stock screens share in their look and their fields.

// When shown: the header in TemaCorTitulo, the body in TemaCorBorda and the
// panels that hold the fields and texts (the content card pnlConteudo when
// there is one, the action bar, the filters...) in TemaCorFundo; the
// designed size kept within the monitor's work area, centred; rounded
// corners (radius 20, black border of 1).
void MostrarTelaEstoque(QWidget* tela, QWidget* cabecalho, QWidget* corpo, std::initializer_list<QWidget*> paineis);
// A status line: grey #737373 for information, red #DC0000 for errors.
void MostrarStatus(QLabel* rotulo, const QString& texto, bool erro = false);
// The action bar at the bottom of a stock screen (pnlAcoes): the shortcut
// line on the left; the screen adds its buttons to the layout answered.
QHBoxLayout* BarraAcoes(QWidget* tela, QFrame*& pnlAcoes, const QString& atalhos);

// The company lines of the stock card and the product listing: name and
// address as stored, the city with " - " and the state when there is a
// state, "CNPJ: " + CNPJ + "   IE: " + IE always.
CabecalhoEmpresa CabecalhoEmpresaEstoque();
// The product-group band of the stock valuation and the product listing:
// on CLASSE, "GRUPO" and "0000  -  name" ("Sem grupo" for a blank name),
// with a "Subtotal" footer.
GrupoRelatorio GrupoDeProdutos();

// What a stock screen is built on: refused with `semConexao` (ErroSistema)
// without the connection; frameless, named and captioned, at its designed
// size; the header band (title, subtitle, the "×" close button btnFechar
// closing it) and the body pnlBody under it.
struct TelaEstoque {
    CabecalhoTela cabecalho;
    QVBoxLayout* corpo = nullptr; // the content card's layout
};
struct DescricaoTelaEstoque {
    const char* nome;
    QString legenda;
    QSize tamanho;
    QString titulo;
    QString subtitulo;
    QString semConexao;
    QMargins margensCorpo{16, 12, 16, 12};
};
TelaEstoque MontarTelaEstoque(QDialog* tela, const DescricaoTelaEstoque& d, QFrame*& pnlHeader, QLabel*& lblTitulo,
                              QLabel*& lblSubtitulo, QPushButton*& btnFechar, QFrame*& pnlBody);
