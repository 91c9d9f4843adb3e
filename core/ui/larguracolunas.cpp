// Column widths of the read-only grids (DimensionarColunas, declared with
// the grid model in core/ui/modelograde.h).
#include "core/ui/modelograde.h"

#include "core/base/dinheiro.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtMath>

#include <algorithm>
#include <array>

void DescreverColuna(QAbstractItemModel* modelo, int coluna, TipoColuna tipo, int largura)
{
    modelo->setHeaderData(coluna, Qt::Horizontal, static_cast<int>(tipo), PapelTipoColuna);
    if (largura > 0)
        modelo->setHeaderData(coluna, Qt::Horizontal, largura, PapelLarguraColuna);
}

namespace {

// Shares `espaco` pixels among columns in proportion to their weights; the
// pixels left by the rounding go to the first ones.
QVector<int> Repartir(int espaco, const QVector<qreal>& pesos)
{
    QVector<int> partes(pesos.size(), 0);
    qreal soma = 0;
    for (qreal p : pesos)
        soma += p;
    if (espaco <= 0 || soma <= 0)
        return partes;
    int dado = 0;
    for (int i = 0; i < pesos.size(); ++i) {
        partes[i] = static_cast<int>(espaco * pesos.at(i) / soma);
        dado += partes.at(i);
    }
    for (int i = 0; dado < espaco; i = (i + 1) % pesos.size())
        if (pesos.at(i) > 0) {
            ++partes[i];
            ++dado;
        }
    return partes;
}

// The widths of the text columns in `espaco` pixels. Each wants `precisa`
// (its widest text), may not go below `piso` (its title) and weighs `peso`
// (its designed width).
QVector<int> LargurasTexto(int espaco, const QVector<int>& precisa, const QVector<int>& piso, const QVector<qreal>& pesos)
{
    const int n = static_cast<int>(precisa.size());
    int somaPrecisa = 0, somaPiso = 0;
    for (int i = 0; i < n; ++i) {
        somaPrecisa += precisa.at(i);
        somaPiso += piso.at(i);
    }
    if (somaPrecisa <= espaco)
        return precisa;
    if (somaPiso >= espaco)
        return piso;
    // Every column at `escala` times its weight, held between its title and
    // its widest text: the largest scale that fits.
    const auto largura = [&](int i, qreal escala) {
        return qBound(qreal(piso.at(i)), escala * pesos.at(i), qreal(precisa.at(i)));
    };
    const auto total = [&](qreal escala) {
        qreal t = 0;
        for (int i = 0; i < n; ++i)
            t += std::floor(largura(i, escala));
        return t;
    };
    qreal baixo = 0, alto = 1;
    while (total(alto) < espaco)
        alto *= 2;
    for (int passo = 0; passo < 40; ++passo) {
        const qreal meio = (baixo + alto) / 2;
        (total(meio) <= espaco ? baixo : alto) = meio;
    }
    QVector<int> larguras(n);
    int dado = 0;
    for (int i = 0; i < n; ++i) {
        larguras[i] = static_cast<int>(std::floor(largura(i, baixo)));
        dado += larguras.at(i);
    }
    // The pixels the rounding left go to the columns still cut.
    for (int i = 0, voltas = 0; dado < espaco && voltas < 2 * n; i = (i + 1) % n, ++voltas)
        if (larguras.at(i) < precisa.at(i)) {
            ++larguras[i];
            ++dado;
            voltas = 0;
        }
    return larguras;
}

// The widths of `pesos.size()` text columns of one width in `espaco`
// pixels: an equal share, never below the largest designed width; the
// pixels the division leaves go to the first columns.
QVector<int> LargurasIguais(int espaco, const QVector<qreal>& pesos)
{
    const int n = static_cast<int>(pesos.size());
    if (n == 0)
        return {};
    const int piso = static_cast<int>(*std::max_element(pesos.cbegin(), pesos.cend()));
    const int parte = qMax(piso, espaco / n);
    QVector<int> larguras(n, parte);
    for (int i = 0, sobra = espaco - parte * n; i < n && sobra > 0; ++i, --sobra)
        ++larguras[i];
    return larguras;
}

const char* const MarcaColunasIguais = "colunasIguais";

// Keeps the columns of one grid sized: on every change of its model's rows
// and on every resize of its viewport.
class AjusteColunas : public QObject
{
public:
    // How the text columns share the grid's width.
    enum class Partilha { PeloConteudo, Preencher, Iguais };

    AjusteColunas(QTableView* grade, Partilha partilha)
        : QObject(grade), FGrade(grade), FModelo(grade->model()), FGradeModelo(qobject_cast<ModeloGrade*>(FModelo)),
          FPartilha(partilha), FFonte(grade->font()), FMedidas(FFonte)
    {
        FAvancosLatin1.fill(-1);
        connect(FModelo, &QAbstractItemModel::modelReset, this, [this] {
            MedirTudo();
            Aplicar();
            // A new list starts at its first column; columns of equal width
            // stay where the user scrolled them.
            if (FPartilha != Partilha::Iguais)
                FGrade->horizontalScrollBar()->setValue(0);
        });
        connect(FModelo, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& pai, int primeira, int ultima) {
            if (pai.isValid())
                return;
            if (FConteudo.size() != FModelo->columnCount())
                MedirTudo();
            else
                for (int c = 0; c < FConteudo.size(); ++c)
                    for (int linha = primeira; linha <= ultima; ++linha)
                        FConteudo[c] = qMax(FConteudo.at(c), LarguraCelula(linha, c));
            Aplicar();
        });
        for (auto sinal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsInserted,
                           &QAbstractItemModel::columnsRemoved})
            connect(FModelo, sinal, this, [this] {
                MedirTudo();
                Aplicar();
            });
        connect(FModelo, &QAbstractItemModel::dataChanged, this, [this] {
            MedirTudo();
            Aplicar();
        });
        connect(FModelo, &QAbstractItemModel::layoutChanged, this, [this] {
            MedirTudo();
            Aplicar();
        });
        connect(FModelo, &QAbstractItemModel::headerDataChanged, this, [this] { Aplicar(); });
        // A column hidden or shown again changes what the others get.
        // (A section being hidden is resized to 0 before it counts as hidden.)
        connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int coluna, int antes, int depois) {
                    if (!FAplicando && (antes == 0 || depois == 0))
                        Aplicar(depois == 0 ? coluna : -1);
                });
        grade->viewport()->installEventFilter(this);
        grade->installEventFilter(this);
        MedirTudo();
        Aplicar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize && objeto == FGrade->viewport())
            Aplicar();
        // A window scaled to its screen changes the grid's font.
        if (evento->type() == QEvent::FontChange && objeto == FGrade) {
            MedirTudo();
            Aplicar();
        }
        return false;
    }

private:
    TipoColuna Tipo(int c) const
    {
        const QVariant v = FModelo->headerData(c, Qt::Horizontal, PapelTipoColuna);
        return v.isValid() ? static_cast<TipoColuna>(v.toInt()) : TipoColuna::Texto;
    }

    int Projetada(int c) const
    {
        const int largura = FModelo->headerData(c, Qt::Horizontal, PapelLarguraColuna).toInt();
        return largura > 0 ? largura : FGrade->horizontalHeader()->defaultSectionSize();
    }

    QString Texto(int linha, int c) const
    {
        if (FGradeModelo)
            return FGradeModelo->Texto(linha, c);
        return FModelo->data(FModelo->index(linha, c)).toString();
    }

    // The room a cell's text takes (0 for an empty cell).
    int LarguraCelula(int linha, int c)
    {
        const QString texto = Texto(linha, c);
        const qreal largura = Largura(texto);
        return largura > 0 ? qCeil(qMax(largura, FMedidas.horizontalAdvance(texto))) + MargemCelula : 0;
    }

    // The widest cell of every column.
    void MedirTudo()
    {
        const int colunas = FModelo->columnCount();
        FConteudo.fill(0, colunas);
        for (int c = 0; c < colunas; ++c) {
            qreal maior = 0;
            // A zero-filled code is as wide as its mask, also on an empty list.
            if (FGradeModelo && c < FGradeModelo->Colunas().size()) {
                const ColunaGrade& coluna = FGradeModelo->Colunas().at(c);
                if (coluna.tipo == TipoColuna::Codigo && !coluna.mascara.isEmpty())
                    maior = Largura(coluna.mascara);
            }
            QString maisLargo;
            for (int linha : LinhasAMedir(c)) {
                QString texto = Texto(linha, c);
                const qreal largura = Largura(texto);
                if (largura > maior) {
                    maior = largura;
                    maisLargo = std::move(texto);
                }
            }
            // Letter by letter is close; the widest text is also measured
            // whole, as it is drawn.
            if (!maisLargo.isEmpty())
                maior = qMax(maior, FMedidas.horizontalAdvance(maisLargo));
            FConteudo[c] = maior > 0 ? qCeil(maior) + MargemCelula : 0;
        }
    }

    // The rows whose texts can be the widest of a column. A long list of
    // amounts or of masked numbers is as wide as its largest or its smallest
    // value (the most digits, or the sign); a long list of dates or times is
    // as wide as any of them. Everything else, and every short list, is
    // measured row by row.
    QList<int> LinhasAMedir(int c) const
    {
        const int linhas = FModelo->rowCount();
        QList<int> todas;
        const ColunaGrade* coluna = FGradeModelo && c < FGradeModelo->Colunas().size() ? &FGradeModelo->Colunas().at(c)
                                                                                      : nullptr;
        const bool valores = coluna
            && (coluna->tipo == TipoColuna::Moeda || (coluna->tipo == TipoColuna::Numero && !coluna->mascara.isEmpty()));
        const bool datas = coluna && (coluna->tipo == TipoColuna::Data || coluna->tipo == TipoColuna::Hora);
        if (linhas <= 2000 || coluna == nullptr || coluna->formatar || !(valores || datas)) {
            todas.reserve(linhas);
            for (int linha = 0; linha < linhas; ++linha)
                todas << linha;
            return todas;
        }
        if (datas)
            return {0, linhas / 2, linhas - 1};
        const int indice = FGradeModelo->IndiceCampo(coluna->campo);
        int maior = 0, menor = 0;
        Dinheiro vMaior = Dinheiro::DeVariant(FGradeModelo->Valor(0, indice));
        Dinheiro vMenor = vMaior;
        for (int linha = 1; linha < linhas; ++linha) {
            const Dinheiro v = Dinheiro::DeVariant(FGradeModelo->Valor(linha, indice));
            if (v > vMaior) {
                vMaior = v;
                maior = linha;
            } else if (v < vMenor) {
                vMenor = v;
                menor = linha;
            }
        }
        return {0, maior, menor};
    }

    // A text's width in the grid's font, added up from the widths of its
    // characters (kept between reloads): a reload measures thousands of
    // short texts made of a few distinct characters.
    qreal Largura(const QString& texto)
    {
        if (FGrade->font() != FFonte) {
            FFonte = FGrade->font();
            FMedidas = QFontMetricsF(FFonte);
            FAvancosLatin1.fill(-1);
            FAvancos.clear();
        }
        qreal largura = 0;
        for (const QChar ch : texto) {
            const char16_t u = ch.unicode();
            if (u < FAvancosLatin1.size()) {
                qreal& avanco = FAvancosLatin1[u];
                if (avanco < 0)
                    avanco = FMedidas.horizontalAdvance(ch);
                largura += avanco;
                continue;
            }
            if (ch.isSurrogate())
                return FMedidas.horizontalAdvance(texto);
            auto it = FAvancos.constFind(u);
            if (it == FAvancos.cend())
                it = FAvancos.insert(u, FMedidas.horizontalAdvance(ch));
            largura += it.value();
        }
        return largura;
    }

    // The room a column title takes in the header.
    int LarguraTitulo(int c) const
    {
        const QString titulo = FModelo->headerData(c, Qt::Horizontal).toString();
        return FGrade->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + MargemCelula;
    }

    // Sizes the visible columns (`escondendo`: one about to be hidden).
    void Aplicar(int escondendo = -1)
    {
        const int colunas = FModelo->columnCount();
        if (colunas != FConteudo.size())
            return;
        QVector<int> larguras(colunas, 0);
        QVector<int> textos, precisa, piso;
        QVector<qreal> pesos;
        int fixas = 0;
        auto oculta = [&](int c) { return c == escondendo || FGrade->isColumnHidden(c); };
        for (int c = 0; c < colunas; ++c) {
            if (oculta(c))
                continue;
            const int titulo = LarguraTitulo(c);
            if (Tipo(c) != TipoColuna::Texto) {
                larguras[c] = qMax(FConteudo.at(c), titulo);
                fixas += larguras.at(c);
                continue;
            }
            textos << c;
            precisa << qMax(FConteudo.at(c), titulo);
            piso << titulo;
            pesos << Projetada(c);
        }
        const int espaco = FGrade->viewport()->width() - fixas;
        QVector<int> dadas =
            FPartilha == Partilha::Iguais ? LargurasIguais(espaco, pesos) : LargurasTexto(espaco, precisa, piso, pesos);
        int sobra = espaco;
        for (int l : dadas)
            sobra -= l;
        if (sobra > 0 && !textos.isEmpty()) {
            // Room left over: shared by weight, or, without `preencher`,
            // only up to each column's designed width.
            QVector<int> extra;
            if (FPartilha == Partilha::Preencher) {
                extra = Repartir(sobra, pesos);
            } else {
                QVector<qreal> faltas;
                int falta = 0;
                for (int i = 0; i < textos.size(); ++i) {
                    faltas << qMax(0, static_cast<int>(pesos.at(i)) - dadas.at(i));
                    falta += static_cast<int>(faltas.last());
                }
                if (falta <= sobra)
                    for (qreal f : faltas)
                        extra << static_cast<int>(f);
                else
                    extra = Repartir(sobra, faltas);
            }
            for (int i = 0; i < textos.size(); ++i)
                dadas[i] += extra.at(i);
        }
        for (int i = 0; i < textos.size(); ++i)
            larguras[textos.at(i)] = dadas.at(i);
        FAplicando = true;
        for (int c = 0; c < colunas; ++c)
            if (!oculta(c) && FGrade->columnWidth(c) != larguras.at(c))
                FGrade->setColumnWidth(c, larguras.at(c));
        FAplicando = false;
    }

    QTableView* FGrade;
    QAbstractItemModel* FModelo;
    ModeloGrade* FGradeModelo; // the same model when it is a ModeloGrade
    Partilha FPartilha;
    bool FAplicando = false;
    QVector<int> FConteudo;
    QFont FFonte;
    QFontMetricsF FMedidas{QFont()};
    std::array<qreal, 256> FAvancosLatin1{};
    QHash<char16_t, qreal> FAvancos;
};

} // namespace

void DimensionarColunas(QTableView* grade, bool preencher)
{
    if (!grade->model())
        return;
    grade->horizontalHeader()->setStretchLastSection(false);
    new AjusteColunas(grade, preencher ? AjusteColunas::Partilha::Preencher : AjusteColunas::Partilha::PeloConteudo);
}

void DimensionarColunasIguais(QTableView* grade)
{
    if (!grade->model())
        return;
    grade->horizontalHeader()->setStretchLastSection(false);
    grade->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    grade->setProperty(MarcaColunasIguais, true);
    new AjusteColunas(grade, AjusteColunas::Partilha::Iguais);
}

bool ColunasIguais(const QTableView* grade) { return grade && grade->property(MarcaColunasIguais).toBool(); }
