/*
 * Prints the products whose balance does not exceed their minimum, from a small dialog that
 * chooses the cost centre. BitBtn2Click turns the choice into a query, loads the rows into the
 * dialog's FProdutos and builds a TFormMinQui over them. The report keeps a pointer to those rows
 * and reads the company row itself when it is constructed. Modelo then lays out the company lines,
 * the columns and the CLASSE group, so the query has to deliver the fields named there and keep
 * the rows of one group together.
 */
#include "stock/formestmin.h"

#include "core/ui/edicao.h"
#include "core/base/datas.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// A quantity column ("##,##0.0"); a value that cannot be read prints as 0.
ColunaRelatorio ColunaQuantidade(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x, const char* campo)
{
    // The width is fixed at 70, so the column at 424 ends at 494, just before the cost at 496, and
    // the one at 574 ends at 644, before the unit at 650. A wider column means moving its
    // neighbours in Modelo.
    ColunaRelatorio c = ColunaValor(dados, nome, titulo, x, 70, campo);
    c.mascara = QStringLiteral("##,##0.0");
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// TFormMinQui
// ---------------------------------------------------------------------------

TFormMinQui::TFormMinQui(const DadosRelatorio* produtos, QSqlDatabase db)
    : FormRelatorio(QStringLiteral("TFormMinQui")), FProdutos(produtos)
{
    // There is no ORDER BY, so the company used is whichever row the database returns first.
    // Without a row the five strings stay empty and the lines show their captions alone.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA"));
    QStringList e(5);
    if (ProximaLinha(q))
        for (int i = 0; i < 5; ++i)
            e[i] = TextoAparado(q.value(i));
    q.finish();
    FEmpresa = {QStringLiteral("EMPRESA  ") + e[0], QStringLiteral("ENDEREÇO  ") + e[1],
                QStringLiteral("CIDADE  %1   ESTADO  %2").arg(e[2], e[3]), QStringLiteral("CNPJ  ") + e[4]};
}

ModeloRelatorio TFormMinQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    // The company lines stand under the title, which takes the page's width.
    m.mostrarEmpresa = false;
    m.titulo = QStringLiteral("Controle de Estoque - Estoque Minimo");
    m.filtros = FEmpresa.Linhas();
    m.nomesFiltros = {QStringLiteral("lblEmpresa"), QStringLiteral("lblEnderecoEmpresa"), QStringLiteral("lblCidadeEmpresa"),
                      QStringLiteral("lblDocumentoEmpresa")};
    m.mostrarEmitidoEm = false;
    m.linhasAlternadas = false;
    const DadosRelatorio* dados = FProdutos;
    ColunaRelatorio fornecedor = ColunaCampo("qrdFornecedor", QStringLiteral("FORNECEDOR"), 316, 104, "FORNECEDOR", TipoValor::Inteiro);
    // The supplier prints as a whole number: a missing value, or text that does not convert, comes
    // out as 0 rather than blank.
    fornecedor.texto = [](const LinhaRelatorio& l) {
        bool ok = false;
        const qint64 n = l.Valor(QStringLiteral("FORNECEDOR")).toLongLong(&ok);
        return QString::number(ok ? n : 0);
    };
    ColunaRelatorio custo = ColunaValor(dados, "qrdCusto", QStringLiteral("CUSTO"), 496, 74, "CUSTO");
    custo.mascara = QStringLiteral("##,##0.00");
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CODIGO"), 0, 90, "CODIGO"),
        ColunaLivre("qrdNome", QStringLiteral("PRODUTO"), 92, 222, "NOME"),
        fornecedor,
        ColunaQuantidade(dados, "qrdAtual", QStringLiteral("ATUAL"), 424, "ESTGERAL"),
        custo,
        ColunaQuantidade(dados, "qrdMinimo", QStringLiteral("MINIMO"), 574, "MINIMO"),
        ColunaCampo("qrdUnidade", QStringLiteral("Und"), 650, 40, "UNIDADE"),
    };
    // One heading per CLASSE value relies on the rows arriving sorted by it, which the ORDER BY in
    // BitBtn2Click provides.
    GrupoRelatorio grupo;
    grupo.campo = QStringLiteral("CLASSE");
    grupo.rotulo = QStringLiteral("CENTRO DE CUSTO : ");
    grupo.nomeValor = QStringLiteral("qrdClasse");
    grupo.temRodape = false;
    m.grupos = {grupo};
    return m;
}

// ---------------------------------------------------------------------------
// TFormEstMin
// ---------------------------------------------------------------------------

TFormEstMin::TFormEstMin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEstMin"));
    setWindowTitle(QStringLiteral("Listagem de Estoque Minimo"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(NovoRotulo(this, QStringLiteral("Listagem de Estoque Minimo"), QStringLiteral("lblTitulo"),
                               {.negrito = true, .aumento = 4}),
                    0, Qt::AlignHCenter);

    auto* data = new QHBoxLayout;
    MaskEdit1 = NovaEdicao(this, QStringLiteral("MaskEdit1"));
    CampoDataMascara(MaskEdit1, QStringLiteral("99/99/99;_"));
    MaskEdit1->setFixedWidth(80);
    MaskEdit1->setText(FormatarData(Relogio::Hoje()));
    data->addWidget(NovoRotulo(this, QStringLiteral("Data")));
    data->addWidget(MaskEdit1);
    data->addStretch(1);
    raiz->addLayout(data);

    // The cost centres: "0000 - Todos", then one entry per product group
    // carrying its code.
    ComboBox1 = Nomeado(new QComboBox(this), QStringLiteral("ComboBox1"));
    // BitBtn2Click reads the entry's data, not its text, and takes 0 as no filter.
    ComboBox1->addItem(QStringLiteral("0000 - Todos"), 0);
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO"));
    // The code is padded to four digits, so group 7 named GERAL reads "0007 - GERAL". The name is
    // substituted last, so a percent sign in it is not taken for a marker.
    while (ProximaLinha(q))
        ComboBox1->addItem(QStringLiteral("%1 - %2").arg(q.value(0).toInt(), 4, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1))),
                           q.value(0).toInt());
    q.finish();
    raiz->addWidget(NovoRotulo(this, QStringLiteral("Centro de Custo")));
    raiz->addWidget(ComboBox1);

    auto* botoes = new QHBoxLayout;
    BitBtn2 = NovoBotao(this, QStringLiteral("&Imprimir"), QStringLiteral("BitBtn2"), true);
    BitBtn3 = NovoBotao(this, QStringLiteral("&Retorna"), QStringLiteral("BitBtn3"), true);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn2);
    botoes->addWidget(BitBtn3);
    raiz->addLayout(botoes);

    connect(BitBtn2, &QPushButton::clicked, this, &TFormEstMin::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    MaskEdit1->installEventFilter(this);
}

void TFormEstMin::BitBtn2Click()
{
    // Disabled for the whole action, so a second click cannot start another listing meanwhile.
    // When ProtegerAcao returns false the dialog stays open and the button is enabled again for
    // another try.
    BitBtn2->setEnabled(false);
    const bool ok = ProtegerAcao([this] {
        // A product without a balance or a minimum is not listed.
        QString sql = QStringLiteral("SELECT CODIGO, NOME, ESTGERAL, ENTRADA, CUSTO, MINIMO, ESTOQUE, CLASSE, FORNECEDOR, VALOR, "
                                     "IMPFISCAL, UNIDADE FROM PRODUTOS WHERE ESTGERAL <= MINIMO ");
        QVariantMap p;
        const int grupo = ComboBox1->currentData().toInt();
        // The pieces before the ORDER BY end in a space so that the next can follow directly.
        // Group 7 adds "AND CLASSE = :CLASSE " together with its parameter; with 0 both are left
        // out, so the SQL and the parameters agree.
        if (grupo > 0) {
            sql += QStringLiteral("AND CLASSE = :CLASSE ");
            p.insert(QStringLiteral("CLASSE"), grupo);
        }
        sql += QStringLiteral("ORDER BY CLASSE, CODIGO");
        // The rows go into the member, not a local, so they outlive the report that points to them
        // and stay readable through Produtos afterwards.
        FProdutos.CarregarSql(Conexao(), sql, p);
        TFormMinQui relatorio(&FProdutos);
        relatorio.Visualizar(this);
    });
    if (!ok) {
        BitBtn2->setEnabled(true);
        return;
    }
    accept();
}

bool TFormEstMin::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the date moves to the print button and is consumed; passed on, it could reach the
    // dialog and press its default button. Qt has separate codes for the main and the keypad key,
    // so both are tested.
    if (objeto == MaskEdit1 && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            BitBtn2->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
