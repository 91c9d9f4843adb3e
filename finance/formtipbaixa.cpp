/*
 * Edits the write-off types directly in a grid whose model is the only working copy. Each row
 * carries its database ID in a hidden role of the code cell, 0 meaning not stored yet; that ID
 * decides whether confirming inserts or updates, and whether deleting touches the database.
 * Reading and writing go through TiposBaixa, GravarTipoBaixa and ExcluirTipoBaixa, and a row
 * changes in the grid only after its write has succeeded.
 */
#include "finance/formtipbaixa.h"

#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "finance/pagar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Kept on the column 0 item, apart from the visible text, so editing the code never changes which
// record the row stands for.
constexpr int PapelId = Qt::UserRole + 1;
}

TFormTipBaixa::TFormTipBaixa(QWidget* parent) : QDialog(parent)
{
    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormTipBaixa"));
    setWindowTitle(QStringLiteral("Cadastro de Tipos"));
    resize(380, 360);

    FModelo = new QStandardItemModel(0, 2, this);
    FModelo->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    gridTipos = new QTableView(this);
    gridTipos->setObjectName(QStringLiteral("gridTipos"));
    gridTipos->setModel(FModelo);
    gridTipos->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridTipos->setSelectionMode(QAbstractItemView::SingleSelection);
    gridTipos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridTipos->verticalHeader()->setDefaultSectionSize(22);
    gridTipos->setColumnWidth(0, 80);
    gridTipos->setColumnWidth(1, 150);

    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    btnRetornar->setObjectName(QStringLiteral("btnRetornar"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnNovo, btnConfirmar, btnExcluir, btnRetornar}) {
        // Inside a QDialog, buttons are auto-default, so Enter could press one while the user is
        // typing in the grid.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(gridTipos, 1);
    raiz->addLayout(botoes);

    // Novo and Excluir are wrapped here, while Confirmar wraps its own write because it has to
    // answer whether the row was stored.
    connect(btnNovo, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { btnNovoClick(); }); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { btnExcluirClick(); }); });
    connect(btnRetornar, &QPushButton::clicked, this, &QDialog::accept);

    Carregar();
}

void TFormTipBaixa::Carregar()
{
    // Removing the rows keeps the column headers, which clear() would drop.
    FModelo->removeRows(0, FModelo->rowCount());
    for (const TipoBaixa& t : TiposBaixa(Conexao())) {
        auto* codigo = new QStandardItem(QString::number(t.codigo));
        codigo->setData(t.id, PapelId);
        FModelo->appendRow({codigo, new QStandardItem(t.nome)});
    }
    if (FModelo->rowCount() > 0)
        gridTipos->setCurrentIndex(FModelo->index(0, 0));
}

void TFormTipBaixa::btnNovoClick()
{
    auto* codigo = new QStandardItem;
    // ID 0 makes GravarTipoBaixa insert the row; nothing reaches the database until it is
    // confirmed.
    codigo->setData(0, PapelId);
    FModelo->appendRow({codigo, new QStandardItem});
    const QModelIndex i = FModelo->index(FModelo->rowCount() - 1, 0);
    gridTipos->setCurrentIndex(i);
    gridTipos->setFocus();
}

bool TFormTipBaixa::btnConfirmarClick()
{
    const int linha = gridTipos->currentIndex().row();
    if (linha < 0)
        return false;
    // A cell still being edited is committed first (moving to the row's
    // other cell commits and closes its editor).
    const QModelIndex atual = gridTipos->currentIndex();
    gridTipos->setCurrentIndex(FModelo->index(linha, atual.column() == 0 ? 1 : 0));
    // Read after the move above, so the texts include what the user was just typing.
    QStandardItem* codigo = FModelo->item(linha, 0);
    QStandardItem* nome = FModelo->item(linha, 1);
    const QString texto = codigo ? codigo->text().trimmed() : QString();
    // An optional minus and up to nine digits, which always fit an int: "-12" passes, "1234567890"
    // and "1a" do not.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!numero.match(texto).hasMatch()) {
        Dialogos::Aviso(QStringLiteral("Informe um código numérico para o tipo de baixa."));
        return false;
    }
    TipoBaixa t;
    t.id = codigo->data(PapelId).toInt();
    t.codigo = texto.toInt();
    t.nome = nome ? nome->text() : QString();
    bool gravado = false;
    ProtegerAcao(
        [&] {
            const int id = GravarTipoBaixa(Conexao(), t);
            // Remembering the new ID makes a second confirmation update this record instead of
            // inserting another. The cells then take the stored form: " 007" becomes "7", and the
            // name is trimmed and cut to 20 as in GravarTipoBaixa.
            codigo->setData(id, PapelId);
            codigo->setText(QString::number(t.codigo));
            if (nome)
                nome->setText(t.nome.trimmed().left(20));
            // Set last, so an exception anywhere above leaves the answer false.
            gravado = true;
        },
        QStringLiteral("Não foi possível gravar o tipo de baixa."));
    return gravado;
}

void TFormTipBaixa::btnExcluirClick()
{
    const int linha = gridTipos->currentIndex().row();
    if (linha < 0)
        return;
    // A row that was never saved has ID 0 and only leaves the grid. For a stored one the database
    // goes first: if the delete throws, the row stays visible.
    const int id = FModelo->item(linha, 0)->data(PapelId).toInt();
    if (id > 0)
        ExcluirTipoBaixa(Conexao(), id);
    FModelo->removeRow(linha);
}
