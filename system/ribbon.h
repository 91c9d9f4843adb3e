#pragma once
#include <QTabWidget>

class QToolButton;

// The main window's ribbon: tabs of groups of large buttons, with an accent
// colour. The commands are added by whoever owns them.
class TRibbon : public QTabWidget
{
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    enum Destaque { Azul = 0, Verde = 1, Laranja = 2, Roxo = 3, Amarelo = 4 };
    void DefinirDestaque(Destaque destaque);
    Destaque DestaqueAtual() const { return FDestaque; }

    // Adds (or finds) a tab and a group, and a large button in it, with
    // the picture of that name from the icon theme above its caption.
    QWidget* Aba(const QString& titulo);
    QToolButton* AdicionarBotao(const QString& aba, const QString& grupo, const QString& legenda,
                                const QString& nomeObjeto, const QString& icone = QString());

    static constexpr int LadoIcone = 32;

    static QColor CorDestaque(Destaque destaque);

private:
    Destaque FDestaque = Azul;
};

// A button's caption as the ribbon shows it: captions longer than 12
// characters are split in two lines at the blank nearest the middle.
QString LegendaEmDuasLinhas(const QString& legenda);
