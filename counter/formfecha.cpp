/*
 * Frameless dialog in which the user picks a cash register number and previews the summary coupon
 * of its movement. The constructor builds and connects the widgets without reading data; the
 * register list is read when the window is shown, and again from the refresh button. Loading,
 * selection, success and failure messages all go through Estado to one status pane. Generating
 * reads the figures of the selected number, turns them into a Cupom42 and hands that to the
 * preview. Exceptions from reading the list or building the coupon are caught here and shown as
 * text.
 */
#include "counter/formfecha.h"

#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "counter/fechamento.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormFecha::TFormFecha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormFecha"));
    setWindowTitle(QStringLiteral("Fechamento de caixa"));
    setWindowFlag(Qt::FramelessWindowHint);
    setMinimumSize(760, 480);
    setMaximumSize(1000, 600);
    resize(820, 500);
    MontarTela();
}

void TFormFecha::MontarTela()
{
    // The call also fills pnlCabecalho, lblTitulo and lblSubtitulo, which nothing else here
    // assigns; showEvent paints pnlCabecalho later and depends on it.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Fechamento de caixa"),
        QStringLiteral("Conferência consolidada de vendas, recebimentos, despesas e saldo final"), pnlCabecalho, lblTitulo,
        lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlConteudo = NovoPainel(this, QStringLiteral("pnlConteudo"));
    auto* conteudo = new QHBoxLayout(pnlConteudo);
    conteudo->setContentsMargins(12, 12, 12, 12);
    conteudo->setSpacing(12);
    cabecalho.raiz->addWidget(pnlConteudo, 1);

    pnlParametros = NovoPainel(pnlConteudo, QStringLiteral("pnlParametros"));
    auto* param = new QVBoxLayout(pnlParametros);
    param->setContentsMargins(16, 16, 16, 16);
    param->setSpacing(8);
    cbCaixa = new QComboBox(pnlParametros);
    cbCaixa->setObjectName(QStringLiteral("cbCaixa"));
    btnAtualizar = NovoBotao(pnlParametros, QStringLiteral("Atualizar"), QStringLiteral("btnAtualizar"));
    auto* linhaCaixa = new QHBoxLayout;
    linhaCaixa->addWidget(cbCaixa, 1);
    linhaCaixa->addWidget(btnAtualizar);
    param->addWidget(NovaLegenda(pnlParametros, QStringLiteral("Caixa")));
    param->addLayout(linhaCaixa);
    cbSaida = new QComboBox(pnlParametros);
    cbSaida->setObjectName(QStringLiteral("cbSaida"));
    cbSaida->addItem(QStringLiteral("Visualizar cupom de fechamento - 78 mm"));
    cbSaida->setCurrentIndex(0);
    // With a single entry and the control disabled, this field just informs. btnGerarClick does
    // not read it, so a second entry would also need a branch there.
    cbSaida->setEnabled(false);
    param->addWidget(NovaLegenda(pnlParametros, QStringLiteral("Saída")));
    param->addWidget(cbSaida);
    pnlEstado = NovoPainel(pnlParametros, QStringLiteral("pnlEstado"), true);
    auto* estado = new QHBoxLayout(pnlEstado);
    estado->setContentsMargins(10, 8, 10, 8);
    lblEstado = NovoRotulo(pnlEstado, QString(), QStringLiteral("lblEstado"));
    lblEstado->setWordWrap(true);
    estado->addWidget(lblEstado, 1);
    param->addWidget(pnlEstado);
    param->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar fechamento"), pnlParametros);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnGerar->setDefault(true);
    btnGerar->setMinimumHeight(34);
    param->addWidget(btnGerar);
    conteudo->addWidget(pnlParametros, 3);

    pnlAjuda = NovoPainel(pnlConteudo, QStringLiteral("pnlAjuda"));
    auto* ajuda = new QVBoxLayout(pnlAjuda);
    ajuda->setContentsMargins(16, 16, 16, 16);
    ajuda->setSpacing(10);
    ajuda->addWidget(NovoRotulo(pnlAjuda, QStringLiteral("Fechamento seguro"), QStringLiteral("lblAjudaTitulo"),
                                {.negrito = true, .pontos = 12}));
    for (const QString& texto :
         {QStringLiteral("1   Confira se o número do caixa corresponde ao movimento desejado."),
          QStringLiteral("2   Visualize o cupom de 78 mm para revisar os totais antes da impressão."),
          QStringLiteral("3   O saldo final considera vendas, recebimentos, fundo de caixa e despesas.")}) {
        QLabel* passo = NovoRotulo(pnlAjuda, texto);
        passo->setWordWrap(true);
        ajuda->addWidget(passo);
    }
    ajuda->addStretch();
    btnCancelar = NovoBotao(pnlAjuda, QStringLiteral("Fechar"), QStringLiteral("btnCancelar"));
    ajuda->addWidget(btnCancelar, 0, Qt::AlignRight);
    conteudo->addWidget(pnlAjuda, 2);

    Estado(QStringLiteral("Carregando os caixas disponíveis..."));

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAtualizar, &QPushButton::clicked, this, &TFormFecha::CarregarCaixas);
    connect(btnGerar, &QPushButton::clicked, this, &TFormFecha::btnGerarClick);
    // Fires when the user picks another number. CarregarCaixas blocks this signal while it refills
    // the list and calls AtualizarSelecao itself.
    connect(cbCaixa, &QComboBox::currentIndexChanged, this, [this] { AtualizarSelecao(); });
}

// Recolours pane and text together, red tones for an error and blue ones otherwise. It starts from
// the label's current palette so that roles other than WindowText stay as they are.
void TFormFecha::Estado(const QString& texto, bool erro)
{
    lblEstado->setText(texto);
    CorDeFundo(pnlEstado, erro ? QColor(0xFF, 0xEB, 0xED) : QColor(0xE8, 0xF3, 0xF7));
    QPalette p = lblEstado->palette();
    p.setColor(QPalette::WindowText, erro ? QColor(0xCC, 0x33, 0x33) : QColor(0x20, 0x4B, 0x61));
    lblEstado->setPalette(p);
}

void TFormFecha::CarregarCaixas()
{
    const QString anterior = cbCaixa->currentText();
    try {
        // Read before the combo is cleared: if this throws, the old list and selection remain and
        // just the status changes.
        const QList<int> caixas = CaixasFechamento();
        // Clearing and refilling would emit currentIndexChanged for passing states, such as the
        // empty list. The blocker lasts until the end of the try block.
        const QSignalBlocker bloqueio(cbCaixa);
        cbCaixa->clear();
        for (int caixa : caixas)
            cbCaixa->addItem(QString::number(caixa), caixa);
        // The selection is kept by text, not by position. With "2" selected, a new list of 1, 2, 5
        // selects index 1; a new list of 1, 5 finds nothing and falls back to index 0; an empty
        // list gives -1.
        const int indice = cbCaixa->findText(anterior);
        cbCaixa->setCurrentIndex(indice >= 0 ? indice : (cbCaixa->count() > 0 ? 0 : -1));
    } catch (const std::exception& e) {
        Estado(MensagemDe(e), true);
        return;
    }
    AtualizarSelecao();
}

void TFormFecha::AtualizarSelecao()
{
    if (cbCaixa->currentIndex() < 0)
        Estado(QStringLiteral("Nenhum caixa foi localizado. Verifique se há movimento cadastrado."), true);
    else
        Estado(QStringLiteral("Caixa ") + cbCaixa->currentText()
               + QStringLiteral(" selecionado. Gere o cupom para conferir o fechamento."));
}

void TFormFecha::btnGerarClick()
{
    int caixa = 0;
    Cupom42 cupom;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        btnGerar->setEnabled(false);
        // The destructor restores cursor and button on leaving the block, by the normal way or by
        // the return in the catch. Each setOverrideCursor needs its own restore, because Qt keeps
        // these cursors on a stack.
        struct Restaurar {
            QPushButton* b;
            ~Restaurar()
            {
                QApplication::restoreOverrideCursor();
                b->setEnabled(true);
            }
        } restaurar{btnGerar};
        try {
            bool ok = false;
            // Without a selection ok stays false, so an empty list and a text that is not a number
            // end in the same error message.
            if (cbCaixa->currentIndex() >= 0)
                caixa = cbCaixa->currentText().trimmed().toInt(&ok);
            if (!ok)
                throw ErroSistema(QStringLiteral("Selecione um caixa válido para gerar o fechamento."));
            cupom = CupomFechamento(LerFechamento(caixa), Relogio::Agora());
        } catch (const std::exception& e) {
            Estado(MensagemDe(e), true);
            Dialogos::Erro(QStringLiteral("Não foi possível gerar o fechamento.\n") + MensagemDe(e));
            return;
        }
    }
    // Placed after the inner block so that the preview opens with the normal cursor and the button
    // enabled again.
    VisualizarCupom(cupom, QStringLiteral("Fechamento do caixa %1").arg(caixa));
    Estado(QStringLiteral("Fechamento do caixa %1 gerado e exibido em 78 mm.").arg(caixa));
}

// Showing the dialog reloads the registers, so the loading message set by MontarTela lasts until
// the first show.
void TFormFecha::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AplicarEstiloFundo(pnlParametros, TemaCorFundo);
    AplicarEstiloFundo(pnlAjuda, TemaCorFundo);
    AplicarEstiloFundo(pnlConteudo, TemaCorBorda);
    AplicarEstiloFundo(pnlCabecalho, TemaCorTitulo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    CarregarCaixas();
}
