#pragma once
#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/base/dinheiro.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QValueAxis;

// One bar of an analysis: its label and height.
struct PontoGrafico {
    QString rotulo;
    Dinheiro valor;
};

// "Painel de indicadores": one bar chart over a range of cash registers
// (billing per register, best-selling products, one product over the
// registers, billing per professional) with four indicator cards. Reads only.
class TFormGraficos : public QDialog
{
    Q_OBJECT
public:
    explicit TFormGraficos(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlFiltros;
    QComboBox* cbTipo;
    QLineEdit* edCaixaInicial;
    QLineEdit* edCaixaFinal;
    QPushButton* btnCaixaInicial;
    QPushButton* btnCaixaFinal;
    QLabel* lblCodigo;
    QLineEdit* edCodigo;
    QPushButton* btnPesquisar;
    QLabel* lblEntidade;
    QPushButton* btnGerar;
    QFrame* cardTotal;
    QLabel* lblTotalTitulo;
    QLabel* lblTotalValor;
    QFrame* cardMedia;
    QLabel* lblMediaValor;
    QFrame* cardPontos;
    QLabel* lblPontosValor;
    QFrame* cardMelhor;
    QLabel* lblMelhorValor;
    QFrame* pnlGrafico;
    QChartView* chartPrincipal;
    QBarSeries* serieDados;
    QFrame* pnlRodape;
    QLabel* lblRodape;

    // The bars drawn, in order.
    const QList<PontoGrafico>& Pontos() const { return FPontos; }
    bool TipoMonetario() const { return FTipoMonetario; }
    QString TituloGrafico() const;

    void Atualizar();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarTela();
    void cbTipoChange();
    void AtualizarNomeProduto();
    QString Formatar(const Dinheiro& valor) const;
    void AjustarRotulos();

    bool FTipoMonetario = true;
    QList<PontoGrafico> FPontos;
    QStringList FRotulos; // the bars' labels, as read
    QFont FFonteRotulos;  // the category axis' own font
    QBarCategoryAxis* FEixoX = nullptr;
    QValueAxis* FEixoY = nullptr;
};

// The category labels of the bars as the axis shows them (rich text), each
// once: each label's whole words over as many lines as a room `largura`
// wide needs (one line without a room). Empty when a label would need more
// than linhasMaximas lines or has a word wider than the room.
QStringList RotulosEixo(const QStringList& rotulos, double largura, const QFont& fonte, int linhasMaximas = 3);

// The points of an analysis (0..3) over a cash range; `codigo` is the
// product of analysis 2.
QList<PontoGrafico> PontosGrafico(int analise, int inicial, int final, const QString& codigo);
