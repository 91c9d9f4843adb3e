#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

// The search of every list and lookup: the text the user typed, compared
// with some columns; a row is found when any comparison holds.
//
// The text travels in one parameter that has a text type of its own,
// CAST(:BUSCA AS VARCHAR(n)), never the type of the column beside it (which
// the engine would give a bare placeholder): a text longer than a column
// simply does not match that column, whatever its length, and nothing of the
// text is cut. The text itself never enters the SQL.

// Reads a search text as a record's code; the screens differ in what they
// take for one (a whole number, the digits of the text...).
using LeitorCodigo = std::function<bool(const QString&, int&)>;

// The text as QString::toInt reads it (an optional sign, then digits, within
// the 32-bit range): the whole number of most searches.
bool LerInteiroSimples(const QString& texto, int& valor);

class FiltroPesquisa
{
public:
    // The characters a search edit of a list or a lookup accepts.
    static constexpr int TamanhoMaximo = 100;

    // `texto` as typed; blanks around it do not count.
    explicit FiltroPesquisa(const QString& texto);

    bool Vazio() const { return FTexto.isEmpty(); }
    const QString& Texto() const { return FTexto; }

    // <coluna> CONTAINING the text (any letter case).
    FiltroPesquisa& Contem(const QString& coluna);
    // <coluna> STARTING WITH the text.
    FiltroPesquisa& ComecaCom(const QString& coluna);
    // UPPER(<coluna>) LIKE the upper-cased text between "%" signs; "%", "_"
    // and "\" typed by the user are characters to find, not wildcards.
    FiltroPesquisa& ContemMaiusculas(const QString& coluna);
    // <coluna> = the code, when `ler` reads the text as one (else nothing).
    FiltroPesquisa& Codigo(const QString& coluna, const LeitorCodigo& ler);

    // "(a OR b ...)" with its parameters put in `parametros`; empty (and no
    // parameter) for an empty text; a false condition when no comparison
    // takes the text. A text longer than a search parameter
    // takes is refused (ErroSistema).
    QString Condicao(QVariantMap& parametros) const;
    // Appends "<ligacao>(a OR b ...) " to `sql`; nothing for an empty text.
    void Acrescentar(QString& sql, QVariantMap& parametros, const QString& ligacao = QStringLiteral("AND ")) const;

private:
    enum class Forma { Contem, ComecaCom, ContemMaiusculas, Codigo };
    struct Comparacao {
        Forma forma;
        QString coluna;
        int codigo = 0;
    };
    QString FTexto;
    QList<Comparacao> FComparacoes;
};
