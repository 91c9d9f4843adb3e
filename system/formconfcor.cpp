/*
 * Lets the user choose the system's main colour and the menu highlight, shows the result in a
 * small mock window and saves it. The constructor builds the widgets and Carregar reads the stored
 * choice; after that, each change sets FCorSelecionada or the combo, marks FAlterado and calls
 * Previa, which repaints everything from those fields. Saving goes through
 * TemaCores::SalvarEAplicar, which writes the database first and then updates the theme globals
 * and the open main window. Every way out passes through done, which asks before unsaved changes
 * are dropped.
 */
#include "system/formconfcor.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/coresjanela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "system/formprincipal.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace TemaCores {

// The position in this list is the tag of the palette panel, but what gets saved is the colour
// number, so reordering the list does not alter a stored theme.
const QList<CorPronta>& CoresProntas()
{
    static const QList<CorPronta> cores{
        {"Azul Petróleo", 9726208},   {"Verde Esmeralda", 8951296}, {"Verde Floresta", 3308846},
        {"Roxo Moderno", 12008039},   {"Laranja Queimado", 27887},  {"Vermelho Vinho", 1842359},
        {"Cinza Grafite", 5195575},   {"Azul Ardósia", 15042590},   {"Índigo", 11882815},
        {"Azul Royal", 16736809},
    };
    return cores;
}

// A tag outside the list, such as -1 or 10 with the ten colours above, falls back to the first
// colour.
int CorDaEtiqueta(int etiqueta)
{
    return etiqueta >= 0 && etiqueta < CoresProntas().size() ? CoresProntas().at(etiqueta).cor : 9726208;
}

// CORMENU stores the position in this list, not the name. Add new names at the end; one inserted
// in the middle would change the meaning of values already saved.
QStringList Destaques()
{
    return {QStringLiteral("Azul"), QStringLiteral("Verde"), QStringLiteral("Laranja"), QStringLiteral("Roxo"),
            QStringLiteral("Amarelo")};
}

// The lowest byte is red, then green, then blue. For 27887, hexadecimal 6CEF, red is EF = 239,
// green is 6C = 108 and blue is 0, which gives "$00006CEF  •  RGB(239, 108, 0)".
QString TextoCor(int cor)
{
    const int r = cor & 0xFF;
    const int g = (cor >> 8) & 0xFF;
    const int b = (cor >> 16) & 0xFF;
    return QStringLiteral("$%1  •  RGB(%2, %3, %4)").arg(cor, 8, 16, QLatin1Char('0')).toUpper().arg(r).arg(g).arg(b);
}

// The write comes first: if it throws, no global has changed and the running program still matches
// the database.
void SalvarEAplicar(int cor, int destaque)
{
    const int clara = ClarearCor(cor, 80);
    PoliticaEscrita politica;
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = TextoOutraOperacao(QStringLiteral("salvar o tema"));
    Escrever(Conexao(), politica, [&](ComandosEscrita& c) {
        // There is no WHERE, so every row of EMPRESA gets the same theme and it does not matter
        // which one Carregar's SELECT FIRST 1 returns.
        c.Rodar(QStringLiteral("UPDATE EMPRESA SET CORBORDA = :CORBORDA, CORFUNDO = :CORFUNDO, CORTITULO = :CORTITULO, "
                               "CORMENU = :CORMENU"),
                {{QStringLiteral("CORBORDA"), QString::number(cor)},
                 {QStringLiteral("CORFUNDO"), QString::number(clara)},
                 {QStringLiteral("CORTITULO"), QString::number(cor)},
                 {QStringLiteral("CORMENU"), QString::number(destaque)}});
    });
    TemaCorBorda = cor;
    TemaCorTitulo = cor;
    TemaCorFundo = clara;
    TemaDestaqueMenu = QString::number(destaque);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* principal = qobject_cast<TFormPrincipal*>(w))
            principal->AplicarCorJanela(clara);
    CorFormTop = QString::number(cor);
    CorBotao1 = QString::number(cor);
    CorForm = QString::number(clara);
    CorCard = QStringLiteral("16777215");
    CorBotao2 = QString::number(EscurecerCor(cor, 18));
    CorBotao3 = QString::number(ClarearCor(cor, 18));
    CorBotaoFont = QStringLiteral("clWhite");
}

} // namespace TemaCores

namespace {

QString Hex(int cor) { return CorParaQColor(cor).name(); }

// The class and object name in the selector keep the background on this widget alone; a bare
// "background" rule would spread to its children. The widget therefore needs an object name before
// it is painted.
void Pintar(QWidget* w, int cor)
{
    w->setStyleSheet(QStringLiteral("%1#%2 { background: %3; }")
                         .arg(QLatin1String(w->metaObject()->className()), w->objectName(), Hex(cor)));
}

} // namespace

TFormConfCor::TFormConfCor(QWidget* parent) : QDialog(parent)
{
    // Comes before any widget is built, because Carregar at the end of the constructor needs the
    // connection.
    ExigirConexao(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormConfCor"));
    setWindowTitle(QStringLiteral("Aparência do Sistema"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(840, 534);

    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Aparência do Sistema"),
        QStringLiteral("Escolha uma cor e visualize o resultado antes de salvar"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody, 10);
    pnlEspaco = NovoPainel(pnlBody, QStringLiteral("pnlEspaco"));
    auto* espaco = new QHBoxLayout(pnlEspaco);
    corpo->addWidget(pnlEspaco, 1);

    // The palette card.
    pnlPaleta = NovoPainel(pnlEspaco, QStringLiteral("pnlPaleta"));
    auto* paleta = new QVBoxLayout(pnlPaleta);
    paleta->addWidget(NovoRotulo(pnlPaleta, QStringLiteral("Paleta de cores"), QStringLiteral("lblPaleta"), {.negrito = true, .aumento = 2}));
    paleta->addWidget(NovoRotulo(pnlPaleta, QStringLiteral("Selecione uma opção pronta ou escolha uma cor personalizada."),
                                 QStringLiteral("lblPaletaSub")));
    auto* cores = new QGridLayout;
    for (int i = 0; i < TemaCores::CoresProntas().size(); ++i) {
        const auto& c = TemaCores::CoresProntas().at(i);
        QFrame* p = NovoPainel(pnlPaleta, QStringLiteral("pnlCor%1").arg(i));
        // The tag leads from a clicked panel back to its colour: eventFilter reads it and
        // TemaClick looks it up.
        p->setProperty("tag", i);
        p->setMinimumSize(150, 34);
        p->setCursor(Qt::PointingHandCursor);
        Pintar(p, c.cor);
        auto* l = new QHBoxLayout(p);
        QLabel* legenda = NovoRotulo(p, QString::fromUtf8(c.legenda));
        TextoBranco(legenda);
        // Lets clicks on the caption go to the panel beneath, which is the object eventFilter
        // looks for in pnlCores.
        legenda->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(legenda);
        pnlCores.append(p);
        // Two columns, filled row by row: colour 5 goes to row 2, column 1.
        cores->addWidget(p, i / 2, i % 2);
    }
    paleta->addLayout(cores);
    btnCorPersonalizada = NovoBotao(pnlPaleta, QStringLiteral("Escolher outra cor..."), QStringLiteral("btnCorPersonalizada"), true);
    paleta->addWidget(btnCorPersonalizada);
    cbMenu = Nomeado(new QComboBox(pnlPaleta), QStringLiteral("cbMenu"));
    // Filled before the signal is connected below, so the first selection the combo makes by
    // itself is not taken for a change.
    cbMenu->addItems(TemaCores::Destaques());
    paleta->addWidget(CampoComLegenda(pnlPaleta, QStringLiteral("Destaque do menu"), cbMenu));
    paleta->addStretch();
    espaco->addWidget(pnlPaleta, 1);

    // The preview card.
    pnlPrevia = NovoPainel(pnlEspaco, QStringLiteral("pnlPrevia"));
    auto* previa = new QVBoxLayout(pnlPrevia);
    previa->addWidget(NovoRotulo(pnlPrevia, QStringLiteral("Pré-visualização"), QStringLiteral("lblPrevia"), {.negrito = true, .aumento = 2}));
    previa->addWidget(NovoRotulo(pnlPrevia, QStringLiteral("Veja como a cor será aplicada aos principais elementos."),
                                 QStringLiteral("lblPreviaSub")));
    previa->addWidget(NovoRotulo(pnlPrevia, QStringLiteral("COR SELECIONADA"), QStringLiteral("lblCorSelecionada"), {.negrito = true}));
    lblCorValor = NovoRotulo(pnlPrevia, QString(), QStringLiteral("lblCorValor"));
    previa->addWidget(lblCorValor);
    pnlMiniatura = NovoPainel(pnlPrevia, QStringLiteral("pnlMiniatura"));
    pnlMiniatura->setMinimumHeight(200);
    auto* mini = new QVBoxLayout(pnlMiniatura);
    pnlMiniCabecalho = NovoPainel(pnlMiniatura, QStringLiteral("pnlMiniCabecalho"));
    auto* miniCab = new QHBoxLayout(pnlMiniCabecalho);
    QLabel* minhaTela = NovoRotulo(pnlMiniCabecalho, QStringLiteral("Minha tela"), QString(), {.negrito = true});
    TextoBranco(minhaTela);
    miniCab->addWidget(minhaTela);
    mini->addWidget(pnlMiniCabecalho);
    pnlMiniCard = NovoPainel(pnlMiniatura, QStringLiteral("pnlMiniCard"));
    auto* miniCard = new QVBoxLayout(pnlMiniCard);
    miniCard->addWidget(NovoRotulo(pnlMiniCard, QStringLiteral("Conteúdo principal")));
    btnMiniAcao = NovoBotao(pnlMiniCard, QStringLiteral("Ação principal"), QStringLiteral("btnMiniAcao"));
    btnMiniAcao->setFocusPolicy(Qt::NoFocus);
    miniCard->addWidget(btnMiniAcao, 0, Qt::AlignLeft);
    mini->addWidget(pnlMiniCard, 1);
    previa->addWidget(pnlMiniatura, 1);
    espaco->addWidget(pnlPrevia, 1);

    auto* botoes = new QHBoxLayout;
    btnCancelar = NovoBotao(pnlBody, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    btnSalvar = NovoBotao(pnlBody, QStringLiteral("Aplicar e salvar"), QStringLiteral("btnSalvar"), true);
    btnSalvar->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnSalvar);
    corpo->addLayout(botoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormConfCor::btnSalvarClick);
    connect(btnCorPersonalizada, &QPushButton::clicked, this, &TFormConfCor::btnCorPersonalizadaClick);
    connect(cbMenu, &QComboBox::currentIndexChanged, this, [this] {
        if (FCarregando)
            return;
        FAlterado = true;
        Previa();
    });
    PreverTeclas(this);
    // Must stay last: it ends in Previa, which uses the panels, labels and buttons created above.
    Carregar();
}

void TFormConfCor::Carregar()
{
    // Setting the combo below can emit currentIndexChanged; this flag stops the handler from
    // marking the dialog as altered while it loads.
    FCarregando = true;
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 CORBORDA, CORFUNDO, CORTITULO, CORMENU FROM EMPRESA"));
    // The defaults hold when EMPRESA has no row or its fields cannot be used.
    FCorSelecionada = 9726208;
    int destaque = 0;
    if (ProximaLinha(q)) {
        bool ok = false;
        // Column 2 is CORTITULO, stored as text. A null, blank or non-numeric value leaves ok
        // false and the default colour stays.
        const int cor = q.value(2).toString().trimmed().toInt(&ok);
        if (ok)
            FCorSelecionada = cor;
        // A number outside the combo's list is ignored: with five highlights, 4 is accepted and 5
        // leaves the first one selected.
        const int menu = q.value(3).toString().trimmed().toInt(&ok);
        if (ok && menu >= 0 && menu < cbMenu->count())
            destaque = menu;
    }
    q.finish();
    cbMenu->setCurrentIndex(destaque);
    FAlterado = false;
    FCarregando = false;
    Previa();
}

void TFormConfCor::Previa()
{
    // The same lightening of 80 as in SalvarEAplicar, so the light areas seen here are the ones
    // that get saved.
    const int clara = ClarearCor(FCorSelecionada, 80);
    const int escura = EscurecerCor(FCorSelecionada, 10);
    Pintar(pnlHeader, FCorSelecionada);
    Pintar(pnlBody, FCorSelecionada);
    Pintar(pnlEspaco, clara);
    Pintar(pnlPaleta, clara);
    Pintar(pnlPrevia, clara);
    Pintar(pnlMiniCabecalho, FCorSelecionada);
    Pintar(pnlMiniatura, FCorSelecionada);
    Pintar(pnlMiniCard, clara);
    btnMiniAcao->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; padding: 6px 14px; }")
                                   .arg(Hex(escura)));
    lblCorValor->setText(TemaCores::TextoCor(FCorSelecionada));
    for (const char* titulo : {"lblPaleta", "lblPrevia", "lblCorSelecionada"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(titulo)))
            l->setStyleSheet(QStringLiteral("color: %1;").arg(Hex(3419691)));
    for (const char* sub : {"lblPaletaSub", "lblPreviaSub"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(sub)))
            l->setStyleSheet(QStringLiteral("color: %1;").arg(Hex(7037534)));
    // The constructor's call comes before the window is shown and laid out, so rounding waits for
    // the call from showEvent.
    if (isVisible()) {
        ArredondarJanela(pnlPaleta, 16);
        ArredondarJanela(pnlPrevia, 16);
        ArredondarJanela(pnlMiniatura, 12);
        ArredondarJanela(pnlMiniCard, 10);
        ArredondarJanela(btnMiniAcao, 8);
        ArredondarForm(this, 16, false, 1, CorPreta);
    }
    btnSalvar->setEnabled(FAlterado);
}

void TFormConfCor::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A show that comes from the window system, such as a restore after minimising, needs no new
    // placement.
    if (evento->spontaneous())
        return;
    AjustarAreaTrabalho(this);
    Previa();
}

void TFormConfCor::TemaClick(int etiqueta)
{
    FCorSelecionada = TemaCores::CorDaEtiqueta(etiqueta);
    FAlterado = true;
    Previa();
}

void TFormConfCor::btnCorPersonalizadaClick()
{
    QColorDialog dialogo(CorParaQColor(FCorSelecionada), this);
    dialogo.setObjectName(QStringLiteral("ColorDialog1"));
    // Cancelling leaves both the colour and FAlterado as they were.
    if (Dialogos::Executar(dialogo) != QDialog::Accepted)
        return;
    // Falls back to the colour highlighted in the dialog when no final selection was recorded.
    const QColor escolhida = dialogo.selectedColor().isValid() ? dialogo.selectedColor() : dialogo.currentColor();
    FCorSelecionada = QColorParaCor(escolhida);
    FAlterado = true;
    Previa();
}

void TFormConfCor::btnSalvarClick()
{
    try {
        // The combo gives -1 when nothing is selected; qMax turns that into the first highlight.
        TemaCores::SalvarEAplicar(FCorSelecionada, qMax(0, cbMenu->currentIndex()));
    } catch (const std::exception& e) {
        // The dialog stays open with FAlterado still set, so the user can try again or is asked
        // before leaving.
        Dialogos::Erro(QStringLiteral("Não foi possível salvar as cores.\n") + MensagemDe(e));
        return;
    }
    FAlterado = false;
    Dialogos::Informacao(QStringLiteral("As cores do sistema foram atualizadas com sucesso."));
    // Must be set before accept, which calls done, where it rules out the question about
    // discarding.
    FSalvo = true;
    accept();
}

// QDialog sends both accept and reject through here, so one test covers the close button, Cancelar
// and Escape. Returning without calling QDialog::done keeps the dialog open with its changes.
void TFormConfCor::done(int resultado)
{
    if (!FSalvo && FAlterado &&
        !Dialogos::Confirmar(QStringLiteral("Existem alterações de cor que ainda não foram salvas. Deseja descartá-las?")))
        return;
    QDialog::done(resultado);
}

bool TFormConfCor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (auto* p = qobject_cast<QFrame*>(objeto); p && pnlCores.contains(p)) {
            TemaClick(p->property("tag").toInt());
            return true;
        }
    }
    // Returning true consumes the key; if it went on to QDialog, its own Escape handling could
    // reject again and repeat the question.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
