#include "core/ui/modelograde.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QtMath>

// ---------------------------------------------------------------------------
// ColunaGrade
// ---------------------------------------------------------------------------
namespace {

TipoColuna TipoDaMascara(const QString& mascara)
{
    if (mascara.isEmpty())
        return TipoColuna::Texto;
    return mascara.count(QLatin1Char('0')) == mascara.size() ? TipoColuna::Codigo : TipoColuna::Numero;
}

} // namespace

ColunaGrade::ColunaGrade(const QString& campo, const QString& titulo, int largura, Qt::Alignment alinhamento,
                         const QString& mascara, Formatador formatar)
    : campo(campo), titulo(titulo), largura(largura), alinhamento(alinhamento), tipo(TipoDaMascara(mascara)),
      mascara(mascara), formatar(std::move(formatar))
{
}

ColunaGrade::ColunaGrade(const QString& campo, const QString& titulo, int largura, TipoColuna tipo,
                         const QString& mascara)
    : campo(campo), titulo(titulo), largura(largura),
      alinhamento((tipo == TipoColuna::Moeda || tipo == TipoColuna::Numero ? Qt::AlignRight : Qt::AlignLeft)
                  | Qt::AlignVCenter),
      tipo(tipo), mascara(mascara)
{
}

// ---------------------------------------------------------------------------
// ModeloGrade
// ---------------------------------------------------------------------------
ModeloGrade::ModeloGrade(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloGrade::DefinirColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    FColunas = colunas;
    LigarColunas();
    endResetModel();
}

void ModeloGrade::LigarColunas()
{
    FCampoDaColuna.clear();
    for (const ColunaGrade& c : FColunas)
        FCampoDaColuna.append(FDados.IndiceCampo(c.campo));
}

int ModeloGrade::ColunaDoCampo(const QString& campo) const
{
    if (FColunas.isEmpty())
        return IndiceCampo(campo);
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloGrade::Preencher(const std::function<void(DadosRelatorio& dados)>& carregar)
{
    beginResetModel();
    FDados.Fechar();
    try {
        carregar(FDados);
    } catch (...) {
        FDados.Fechar();
        LigarColunas();
        endResetModel();
        throw;
    }
    LigarColunas();
    endResetModel();
}

int ModeloGrade::Carregar(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    Preencher([&](DadosRelatorio& dados) {
        QSqlQuery consulta;
        try {
            consulta = ExecutarNomeado(db, sql, parametros);
        } catch (const ErroBanco& e) {
            // A closed connection leaves no error behind.
            if (!e.Mensagem().trimmed().isEmpty())
                throw;
            throw ErroBanco(QStringLiteral("A conexão com o banco de dados não está aberta."), e.CodigoNativo(), false);
        }
        dados.Carregar(consulta); // every row, then the query is finished
    });
    return Linhas();
}

void ModeloGrade::Limpar()
{
    beginResetModel();
    FDados.Fechar();
    LigarColunas();
    endResetModel();
}

QString ModeloGrade::Texto(int linha, const QString& campo) const
{
    const QVariant v = Valor(linha, campo);
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString().trimmed();
}

QString ModeloGrade::Texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= Linhas())
        return QString();
    if (FColunas.isEmpty())
        return TextoExibido(ColunaGrade(), Valor(linha, coluna));
    if (coluna < 0 || coluna >= FColunas.size())
        return QString();
    return TextoExibido(FColunas.at(coluna), Valor(linha, FCampoDaColuna.at(coluna)));
}

int ModeloGrade::IdDaLinha(int linha) const
{
    const QVariant v = Valor(linha, FCampoChave);
    return v.isValid() ? v.toInt() : 0;
}

int ModeloGrade::LinhaDoId(int id) const
{
    const int campo = IndiceCampo(FCampoChave);
    if (campo < 0)
        return -1;
    for (int linha = 0; linha < Linhas(); ++linha)
        if (Valor(linha, campo).toInt() == id)
            return linha;
    return -1;
}

QString ModeloGrade::TextoExibido(const ColunaGrade& coluna, const QVariant& valor)
{
    if (coluna.formatar)
        return coluna.formatar(valor);
    const bool nulo = !valor.isValid() || valor.isNull();
    switch (coluna.tipo) {
    case TipoColuna::Moeda: {
        bool ok = true;
        const Dinheiro d = nulo ? Dinheiro() : Dinheiro::DeVariant(valor, &ok);
        return (ok ? d : Dinheiro()).Formatar(coluna.mascara.isEmpty() ? QStringLiteral("#,##0.00") : coluna.mascara);
    }
    case TipoColuna::Data:
        return FormatarData(DataDoValor(valor), coluna.mascara.compare(QLatin1String("dd/mm/yy"), Qt::CaseInsensitive) == 0);
    default:
        break;
    }
    if (nulo)
        return QString();
    if (!coluna.mascara.isEmpty()) {
        bool ok = false;
        const Dinheiro d = Dinheiro::DeVariant(valor, &ok);
        if (ok)
            return d.Formatar(coluna.mascara);
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormatarData(valor.toDate(), false);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default:
        return valor.toString().trimmed();
    }
}

int ModeloGrade::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Linhas(); }

int ModeloGrade::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return FColunas.isEmpty() ? static_cast<int>(Campos().size()) : static_cast<int>(FColunas.size());
}

int ModeloGrade::IndiceDaColuna(int coluna) const
{
    if (FColunas.isEmpty())
        return coluna;
    return coluna >= 0 && coluna < FCampoDaColuna.size() ? FCampoDaColuna.at(coluna) : -1;
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Linhas())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < FColunas.size())
            return QVariant::fromValue(FColunas.at(index.column()).alinhamento);
        return QVariant();
    case Qt::EditRole:
        return Valor(index.row(), IndiceDaColuna(index.column()));
    default:
        return QVariant();
    }
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (FColunas.isEmpty()) {
        if (role == Qt::DisplayRole && section >= 0 && section < Campos().size())
            return Campos().at(section);
        return QVariant();
    }
    if (section < 0 || section >= FColunas.size())
        return QVariant();
    const ColunaGrade& c = FColunas.at(section);
    if (role == Qt::DisplayRole)
        return c.titulo.isEmpty() ? c.campo : c.titulo;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alinhamento);
    return QVariant();
}

// ---------------------------------------------------------------------------
// DimensionarColunas
// ---------------------------------------------------------------------------
namespace {

// The margins and grid line around a cell's text.
constexpr int MargemCelula = 14;

// Keeps the columns of one grid sized: on every reload of its model and on
// every resize of its viewport.
class AjusteColunas : public QObject
{
public:
    AjusteColunas(QTableView* grade, ModeloGrade* modelo, bool preencher)
        : QObject(grade), FGrade(grade), FModelo(modelo), FPreencher(preencher), FFonte(grade->font()),
          FMedidas(FFonte)
    {
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
            MedirConteudo();
            Aplicar();
            // A new list starts at its first column.
            FGrade->horizontalScrollBar()->setValue(0);
        });
        // A column hidden or shown again changes what the others get.
        // (A section being hidden is resized to 0 before it counts as hidden.)
        connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int coluna, int antes, int depois) {
                    if (!FAplicando && (antes == 0 || depois == 0))
                        Aplicar(depois == 0 ? coluna : -1);
                });
        grade->viewport()->installEventFilter(this);
        MedirConteudo();
        Aplicar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize && objeto == FGrade->viewport())
            Aplicar();
        return false;
    }

private:
    // The widest text of every code, number, amount and date column.
    void MedirConteudo()
    {
        const QList<ColunaGrade>& colunas = FModelo->Colunas();
        FConteudo.fill(0, colunas.size());
        for (int c = 0; c < colunas.size(); ++c) {
            const ColunaGrade& coluna = colunas.at(c);
            if (!coluna.Fixa())
                continue;
            qreal maior = 0;
            // A zero-filled code is as wide as its mask, also on an empty list.
            if (coluna.tipo == TipoColuna::Codigo && !coluna.mascara.isEmpty())
                maior = Largura(coluna.mascara);
            for (int linha : LinhasAMedir(coluna, c))
                maior = qMax(maior, Largura(FModelo->Texto(linha, c)));
            FConteudo[c] = maior > 0 ? qCeil(maior) + MargemCelula : 0;
        }
    }

    // The rows whose texts can be the widest of a column. A long list of
    // amounts or of masked numbers is as wide as its largest or its smallest
    // value (the most digits, or the sign); a long list of dates is as wide
    // as any of its dates. Everything else, and every short list, is
    // measured row by row.
    QList<int> LinhasAMedir(const ColunaGrade& coluna, int c) const
    {
        const int linhas = FModelo->Linhas();
        QList<int> todas;
        const bool valores = coluna.tipo == TipoColuna::Moeda
            || (coluna.tipo == TipoColuna::Numero && !coluna.mascara.isEmpty());
        if (linhas <= 2000 || coluna.formatar || !(valores || coluna.tipo == TipoColuna::Data)) {
            todas.reserve(linhas);
            for (int linha = 0; linha < linhas; ++linha)
                todas << linha;
            return todas;
        }
        if (coluna.tipo == TipoColuna::Data)
            return {0, linhas / 2, linhas - 1};
        const QString campo = FModelo->Colunas().at(c).campo;
        const int indice = FModelo->IndiceCampo(campo);
        int maior = 0, menor = 0;
        Dinheiro vMaior = Dinheiro::DeVariant(FModelo->Valor(0, indice));
        Dinheiro vMenor = vMaior;
        for (int linha = 1; linha < linhas; ++linha) {
            const Dinheiro v = Dinheiro::DeVariant(FModelo->Valor(linha, indice));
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
    // characters (kept between reloads): a reload measures hundreds of short
    // texts made of a few distinct characters.
    qreal Largura(const QString& texto)
    {
        if (FGrade->font() != FFonte) {
            FFonte = FGrade->font();
            FMedidas = QFontMetricsF(FFonte);
            FAvancos.clear();
        }
        const QFontMetricsF& fm = FMedidas;
        qreal largura = 0;
        for (const QChar ch : texto) {
            if (ch.isSurrogate())
                return fm.horizontalAdvance(texto);
            auto it = FAvancos.constFind(ch.unicode());
            if (it == FAvancos.cend())
                it = FAvancos.insert(ch.unicode(), fm.horizontalAdvance(ch));
            largura += it.value();
        }
        return largura;
    }

    // The room a column title takes in the header.
    int LarguraTitulo(const QString& titulo) const
    {
        return FGrade->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + MargemCelula;
    }

    // Sizes the visible columns (`escondendo`: one about to be hidden).
    void Aplicar(int escondendo = -1)
    {
        const QList<ColunaGrade>& colunas = FModelo->Colunas();
        if (colunas.size() != FConteudo.size())
            return;
        QVector<int> larguras(colunas.size(), 0);
        int elastica = -1;
        int total = 0;
        auto oculta = [&](int c) { return c == escondendo || FGrade->isColumnHidden(c); };
        for (int c = 0; c < colunas.size(); ++c) {
            if (oculta(c))
                continue;
            const ColunaGrade& coluna = colunas.at(c);
            const int projetada = coluna.largura > 0 ? coluna.largura : FGrade->horizontalHeader()->defaultSectionSize();
            larguras[c] = qMax(projetada, FConteudo.at(c));
            // A code, number, amount or date column is never narrower than
            // its title: the title stays whole even on an empty list.
            if (coluna.Fixa())
                larguras[c] = qMax(larguras.at(c), LarguraTitulo(FModelo->headerData(c, Qt::Horizontal).toString()));
            if (!coluna.Fixa() && (elastica < 0 || projetada > larguras.at(elastica)))
                elastica = c;
            total += larguras.at(c);
        }
        if (elastica >= 0) {
            const int folga = FGrade->viewport()->width() - total;
            if (folga < 0 || FPreencher) {
                const ColunaGrade& texto = colunas.at(elastica);
                const int minimo = qMin(larguras.at(elastica),
                                        FGrade->fontMetrics().horizontalAdvance(texto.titulo) + MargemCelula);
                larguras[elastica] = qMax(minimo, larguras.at(elastica) + folga);
            }
        }
        FAplicando = true;
        for (int c = 0; c < colunas.size(); ++c)
            if (!oculta(c) && FGrade->columnWidth(c) != larguras.at(c))
                FGrade->setColumnWidth(c, larguras.at(c));
        FAplicando = false;
    }

    QTableView* FGrade;
    ModeloGrade* FModelo;
    bool FPreencher;
    bool FAplicando = false;
    QVector<int> FConteudo;
    QFont FFonte;
    QFontMetricsF FMedidas{QFont()};
    QHash<char16_t, qreal> FAvancos;
};

} // namespace

void DimensionarColunas(QTableView* grade, bool preencher)
{
    auto* modelo = qobject_cast<ModeloGrade*>(grade->model());
    if (!modelo)
        return;
    new AjusteColunas(grade, modelo, preencher);
}
