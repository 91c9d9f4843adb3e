/*
 * Schedules a client's return: a dialog shows the service already done, takes a return date and a
 * note, and stores them as a row in HISTORICO. Confirming reads the labels and fields into a
 * NovoRetorno, checks it and passes it to Retorno::Gravar. The labels are input as well as
 * display, so they must be filled before the user confirms.
 */
#include "registrations/agendarretorno.h"

#include "core/ui/edicao.h"
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/datas.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Retorno {

// Gravar does no checking of its own; dates and client must be valid on arrival, as BitBtn1Click
// ensures.
void Gravar(QSqlDatabase db, const NovoRetorno& r)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        c.Rodar(QStringLiteral("INSERT INTO HISTORICO (ID, DATA, VALIDADE, SERVICO, FUNCIONARIO, OBS1, CLIENTE) "
                               "VALUES (:ID, :DATA, :VALIDADE, :SERVICO, :FUNCIONARIO, :OBS1, :CLIENTE)"),
                {{QStringLiteral("ID"), c.NovoId(QStringLiteral("HISTORICO"))},
                 {QStringLiteral("DATA"), r.data},
                 {QStringLiteral("VALIDADE"), r.validade},
                 {QStringLiteral("SERVICO"), r.servico.left(30)},
                 {QStringLiteral("FUNCIONARIO"), r.funcionario.left(30)},
                 {QStringLiteral("OBS1"), r.obs.left(30)},
                 {QStringLiteral("CLIENTE"), r.cliente}});
    });
}

// Tells an unfilled mask from a typed date: with the slashes removed, "  /  /  " is blank and
// gives a null date, while "05/03/26" goes on to LerData. The text is copied first because remove
// changes the string in place.
QDate DataCampo(const QString& texto)
{
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};
    return LerData(texto);
}

// anoLongo chooses between a four-digit and a two-digit year in the mask.
QLineEdit* CampoData(QWidget* pai, const QString& nome, bool anoLongo)
{
    QLineEdit* e = NovaEdicao(pai, nome);
    CampoDataMascara(e, anoLongo ? QStringLiteral("99/99/9999;_") : QStringLiteral("99/99/99;_"));
    return e;
}

} // namespace Retorno

namespace {
// Accepts both Enter keys, since Qt reports the main one as Key_Return and the keypad one as
// Key_Enter.
bool Enter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(evento)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
} // namespace

// ---------------------------------------------------------------------------
// TFormInsHisto
// ---------------------------------------------------------------------------
TFormInsHisto::TFormInsHisto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormInsHisto"));
    setWindowTitle(QStringLiteral(".: Programar retorno do Cliente :."));
    auto* g = new QGridLayout(this);
    // Adds one row to the grid. The row number is taken once, before adding, because rowCount
    // grows with the first widget. Without a second widget, the first spans both columns.
    const auto linha = [&](const QString& legenda, QWidget* a, QWidget* b = nullptr) {
        const int r = g->rowCount();
        g->addWidget(NovaLegenda(this, legenda), r, 0);
        g->addWidget(a, r, 1, 1, b ? 1 : 2);
        if (b)
            g->addWidget(b, r, 2);
    };
    // The five labels start empty. On confirming, Label4 has to hold a readable date and Label9 a
    // whole number, or the entry is refused.
    Label4 = NovoRotulo(this, QString(), QStringLiteral("Label4"));
    Label5 = NovoRotulo(this, QString(), QStringLiteral("Label5"));
    Label6 = NovoRotulo(this, QString(), QStringLiteral("Label6"));
    Label9 = NovoRotulo(this, QString(), QStringLiteral("Label9"));
    Label10 = NovoRotulo(this, QString(), QStringLiteral("Label10"));
    MaskEdit1 = Retorno::CampoData(this, QStringLiteral("MaskEdit1"), false);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 30);
    linha(QStringLiteral("Data do Serviço"), Label4);
    linha(QStringLiteral("Serviço"), Label5);
    linha(QStringLiteral("Funcionário"), Label6);
    linha(QStringLiteral("Cliente"), Label9, Label10);
    linha(QStringLiteral("Retornar em"), MaskEdit1);
    linha(QStringLiteral("Observação"), Edit1);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = NovoBotao(this, QStringLiteral("&Confirmar"), QStringLiteral("BitBtn1"), true);
    BitBtn2 = NovoBotao(this, QStringLiteral("&Retornar"), QStringLiteral("BitBtn2"), true);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    g->addLayout(botoes, g->rowCount(), 0, 1, 3);
    // Without these two filters the fields' key presses would not reach eventFilter, and Enter
    // would not move the focus.
    MaskEdit1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInsHisto::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormInsHisto::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter goes from the date to the note and from the note to the confirm button. Returning true
    // consumes the key, so the dialog doesn't also treat it as a press of its default button.
    if (Enter(evento) && (objeto == MaskEdit1 || objeto == Edit1)) {
        (objeto == MaskEdit1 ? static_cast<QWidget*>(Edit1) : BitBtn1)->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormInsHisto::BitBtn1Click()
{
    Retorno::NovoRetorno r;
    r.data = LerData(Label4->text());
    r.validade = Retorno::DataCampo(MaskEdit1->text());
    bool ok = false;
    // ok stays false for an empty or non-numeric label, which keeps a failed conversion from being
    // stored as client 0.
    r.cliente = Label9->text().trimmed().toInt(&ok);
    // A blank or impossible return date is refused like any other bad entry:
    // a return without a date would never be listed.
    if (!r.data.isValid() || !r.validade.isValid() || !ok) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("   Houve erro no preenchimento....   "),
                        QStringLiteral("1"));
        MaskEdit1->setFocus();
        return;
    }
    r.servico = Label5->text();
    r.funcionario = Label6->text();
    r.obs = Edit1->text();
    // A failed write shows the same message and returns without closing, so what was typed is
    // still there for another try.
    try {
        Retorno::Gravar(Conexao(), r);
    } catch (const std::exception&) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("   Houve erro no preenchimento....   "),
                        QStringLiteral("1"));
        return;
    }
    // Reached after a successful write, so an accepted result tells the caller that the return was
    // stored.
    accept();
}

