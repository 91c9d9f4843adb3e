/*
 * Holds the price arithmetic and three screens: a sale price table by group, a percentage update
 * of sale or cost prices, and the upkeep of the COUVER codes. TFormVenda loads the products and
 * hands the table to TFormVenQui, which describes the printed page. TFormAtuPreco checks the
 * percentage and the access right before Atualizar recalculates the products through NovoValor.
 * Both price screens pick a group from the texts of EscolhasGrupo, read back by GrupoDaEscolha,
 * with 0 meaning no filter. TFormCouver tracks the record being edited in FId, FNovo and
 * FAlterado.
 */
#include "clients/precos.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/acesso/acesso.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/ui/edicao.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace Precos {

namespace {
// Ten-thousandths of 10^9.
constexpr qint64 LimiteBruto = Q_INT64_C(1000000000) * Dinheiro::Escala;

// v * (100 + p) / 100 with v and p in ten-thousandths, rounded to cents
// (half away from zero), in ten-thousandths.
bool Multiplicar(qint64 v, qint64 p, qint64& resultado)
{
    // 128 bits are needed because the product of two scaled 64-bit numbers can pass the qint64
    // range. For 12.50 plus 10%, v is 125000 and the factor is 1000000 + 100000, which gives
    // 137500000000, then 1375 cents and a result of 137500, or 13.75.
    const __int128 numerador = static_cast<__int128>(v) * (static_cast<__int128>(100) * Dinheiro::Escala + p);
    // numerador is in 1e-10 units of currency; cents are 1e-2: divide by 1e8.
    const __int128 divisor = 100000000;
    __int128 centavos = numerador / divisor;
    // Division truncates toward zero and the remainder takes the sign of the numerator, hence one
    // test per sign. For 0.05 plus 10%, 550000000 leaves 5 cents and a remainder of 50000000,
    // exactly half, so it becomes 6 cents; -0.05 becomes -6 cents.
    const __int128 resto = numerador % divisor;
    if (resto * 2 >= divisor)
        ++centavos;
    else if (resto * 2 <= -divisor)
        --centavos;
    const __int128 bruto = centavos * 100;
    // The limit also guarantees that the cast below fits in a qint64. An amount of exactly
    // 1,000,000,000.00 still passes, and a refusal leaves resultado untouched.
    if (bruto > LimiteBruto || bruto < -LimiteBruto)
        return false;
    resultado = static_cast<qint64>(bruto);
    return true;
}
} // namespace

// Returns false, with novo untouched, when the base value is NULL, can't be read as an amount or
// gives a result beyond the limit. Atualizar counts such products as kept instead of failing the
// whole run.
bool NovoValor(Alvo alvo, const QVariant& valorAtual, const Dinheiro& percentual, Dinheiro& novo)
{
    if (valorAtual.isNull())
        return false;
    bool ok = false;
    Dinheiro v = Dinheiro::DeVariant(valorAtual, &ok);
    if (!ok)
        return false;
    // Sale prices are cut to cents before the percentage, while a cost uses the four decimals of
    // the base. With 1.006 and 100%, a sale price goes 1.01 then 2.02, but a cost is 2.012 rounded
    // to 2.01.
    if (alvo == Alvo::Venda)
        v = v.Arredondar(2);
    qint64 r = 0;
    if (!Multiplicar(v.Bruto(), percentual.Bruto(), r))
        return false;
    novo = Dinheiro::DeBruto(r);
    return true;
}

// Accepts a dot or a comma as the decimal mark: the text is checked with a comma and parsed with a
// dot, so "12.5" and "12,5" both give 12.5. Exponents are refused separately. The lowest
// percentage allowed is -100, which brings a price to zero, and percentual changes only on
// success.
bool LerPercentual(const QString& texto, Dinheiro& percentual)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.isEmpty() || NumeroValido(t) != QLatin1String("S") || t.contains(QLatin1Char('E'), Qt::CaseInsensitive))
        return false;
    Dinheiro p;
    if (!Dinheiro::Ler(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), p) || p < Dinheiro(-100))
        return false;
    percentual = p;
    return true;
}

// Recalculates one price column for a group, or for the whole product table when grupo is 0,
// inside a single Escrever call. The policy refuses to start while another transaction is open, so
// the update isn't mixed into someone else's work. Errors leave as exceptions, which the caller
// has to handle.
Resultado Atualizar(QSqlDatabase db, Alvo alvo, const Dinheiro& percentual, int grupo)
{
    PoliticaEscrita politica;
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = TextoOutraOperacao(QStringLiteral("atualizar os preços"));
    return Escrever(db, politica, [&](ComandosEscrita& c) {
        Resultado r;
        QString sql = QStringLiteral("SELECT ID, VALOR, CUSTO FROM PRODUTOS");
        QVariantMap parametros;
        if (grupo != 0) {
            sql += QStringLiteral(" WHERE CLASSE = :CLASSE");
            parametros.insert(QStringLiteral("CLASSE"), grupo);
        }
        // valor is the base of the calculation and atual is the present content of the column to
        // be written. For a sale update they are the same. For a cost update the base is still
        // VALOR, so a VALOR of 20.00 with -40% sets CUSTO to 12.00 whatever it was before.
        struct Linha {
            int id;
            QVariant valor;
            QVariant atual;
        };
        QList<Linha> linhas;
        QSqlQuery& q = c.Rodar(sql, parametros);
        // The rows are copied out and the cursor is closed before the first UPDATE, so no product
        // changes under a select that is still being read.
        while (ProximaLinha(q))
            linhas.append({q.value(0).toInt(), q.value(1), q.value(alvo == Alvo::Venda ? 1 : 2)});
        q.finish();
        const QString atualizar = alvo == Alvo::Venda ? QStringLiteral("UPDATE PRODUTOS SET VALOR = :V WHERE ID = :ID")
                                                      : QStringLiteral("UPDATE PRODUTOS SET CUSTO = :V WHERE ID = :ID");
        QVariantMap p;
        for (const Linha& l : linhas) {
            Dinheiro novo;
            if (!NovoValor(alvo, l.valor, percentual, novo)) {
                ++r.mantidos;
                continue;
            }
            // Counted before the comparison below, so atualizados includes products that already
            // had the new price and needed no UPDATE.
            ++r.atualizados;
            bool ok = false;
            if (!l.atual.isNull() && Dinheiro::DeVariant(l.atual, &ok) == novo && ok)
                continue; // already holds it
            // Inserting into the map replaces the previous product's values, so p can be reused
            // from one row to the next.
            p.insert(QStringLiteral("V"), novo.ParaVariant());
            p.insert(QStringLiteral("ID"), l.id);
            c.Rodar(atualizar, p);
        }
        return r;
    });
}

// The query must return the code first and the name second. The code is padded to four digits, as
// in "0012 - Bebidas", because GrupoDaEscolha and TextoGrupo cut the text at fixed positions. The
// name is filled in last, so a percent sign in it isn't read as a placeholder.
QStringList EscolhasGrupo(QSqlDatabase db, const QString& sql)
{
    QStringList r{QStringLiteral("0000 - Todos")};
    QSqlQuery q = ExecutarNomeado(db, sql);
    while (ProximaLinha(q))
        r << QStringLiteral("%1 - %2").arg(q.value(0).toInt(), 4, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1)));
    q.finish();
    return r;
}

int GrupoDaEscolha(const QString& escolha) { return escolha.left(4).toInt(); }

} // namespace Precos

// ---------------------------------------------------------------------------
// TFormVenQui
// ---------------------------------------------------------------------------
TFormVenQui::TFormVenQui() : FormRelatorio(QStringLiteral("TFormVenQui")) {}

// Keeps a pointer to the caller's table, which must outlive the report. The checks come first, so
// a refused call changes nothing, and the company header is read from the database here so that
// Modelo can reuse it.
void TFormVenQui::Configurar(const DadosRelatorio* AProdutos, const QString& AFiltroGrupo)
{
    if (!AProdutos)
        throw ErroSistema(QStringLiteral("A consulta de produtos nao foi informada."));
    if (!AProdutos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de produtos nao esta aberta."));
    FProdutos = AProdutos;
    FFiltro = AFiltroGrupo;
    FEmpresa = CabecalhoEmpresa::LerCurtoVariante(Conexao());
}

ModeloRelatorio TFormVenQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.margemMm = 10;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("TABELA DE VENDA");
    m.filtros = {QStringLiteral("Grupo: ") + FFiltro};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    m.rodape = QStringLiteral("Lumiva Quirvel - tabela de venda");
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CODIGO"), 8, 110, "CODIGO"),
        ColunaLivre("qrdNome", QStringLiteral("PRODUTO"), 122, 380, "NOME"),
        ColunaCampo("qrdUnidade", QStringLiteral("UNID."), 506, 50, "UNIDADE"),
        ColunaValor(FProdutos, "qrdValor", QStringLiteral("VALOR"), 560, 110, "VALOR"),
    };
    GrupoRelatorio g;
    // Grouping by CLASSE relies on the rows arriving sorted by that field, as TFormVenda::Gerar
    // does; otherwise the products of a group would be scattered.
    g.campo = QStringLiteral("CLASSE");
    g.rotulo = QStringLiteral("GRUPO");
    g.nomeValor = QStringLiteral("lblGrupo");
    // A NULL CLASSE converts to 0 and has no name, so those products come under "0000 - Sem
    // grupo".
    g.texto = [](const LinhaRelatorio& l) {
        const QString nome = l.Texto(QStringLiteral("GRUPO_NOME"));
        return QStringLiteral("%1 - %2")
            .arg(l.Valor(QStringLiteral("CLASSE")).toInt(), 4, 10, QLatin1Char('0'))
            .arg(nome.isEmpty() ? QStringLiteral("Sem grupo") : nome);
    };
    g.rotuloRodape = QString();
    m.grupos = {g};
    // Adds up the listed unit prices for the footer under the VALOR column. Without a table n is 0
    // and the sum stays at zero.
    Dinheiro soma;
    const int n = FProdutos ? FProdutos->Quantidade() : 0;
    for (int i = 0; i < n; ++i)
        soma += ValorCampoMoeda(FProdutos, i, QStringLiteral("VALOR"));
    m.resumo = ResumoContagem(QStringLiteral("Totais:"), QStringLiteral("%1 produto(s)").arg(n),
                              {ItemResumoValor(QStringLiteral("VALOR"), "lblTotalValor", "qrdValor", soma)},
                              QStringLiteral("lblQuantidade"));
    return m;
}

// ---------------------------------------------------------------------------
// TFormVenda
// ---------------------------------------------------------------------------
namespace {
TelaGerarRelatorio::Opcoes OpcoesVenda()
{
    return {QStringLiteral("TFormVenda"), QStringLiteral("Tabela de venda"), QStringLiteral("Tabela de venda"),
            QStringLiteral("Produtos e precos de venda por grupo")};
}
} // namespace

TFormVenda::TFormVenda(QWidget* parent) : TelaGerarRelatorio(OpcoesVenda(), parent)
{
    ComboBox1 = Nomeado(new QComboBox(pnlCard), QStringLiteral("ComboBox1"));
    AdicionarFiltro(QStringLiteral("Grupo de venda"), ComboBox1);
    AdicionarNota(QStringLiteral("Use Todos para listar a tabela completa ou escolha um grupo especifico."));
    ComboBox1->addItems(Precos::EscolhasGrupo(Conexao(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY NOME")));
    ComboBox1->setCurrentIndex(0);
    Status(QStringLiteral("Escolha um grupo e gere o relatorio."));
}

int TFormVenda::GrupoSelecionado() const { return Precos::GrupoDaEscolha(ComboBox1->currentText()); }

QString TFormVenda::TextoGrupo() const
{
    if (GrupoSelecionado() == 0)
        return QStringLiteral("Todos os grupos");
    // The name starts after the four digits and the three characters " - ", hence position 7:
    // "0012 - Bebidas" gives "Bebidas".
    return ComboBox1->currentText().mid(7).trimmed();
}

// Enter in the combo starts the report, as the screen has no further filter to move to. True
// reports the key as handled.
bool TFormVenda::TeclaFiltro(QObject* alvo, QKeyEvent* tecla)
{
    if (alvo == ComboBox1 && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        btnImprimirClick();
        return true;
    }
    return false;
}

void TFormVenda::Gerar()
{
    // The left join keeps products whose CLASSE is NULL or matches no group, and COALESCE turns
    // the missing name into an empty text that TFormVenQui prints as Sem grupo.
    QString sql = QStringLiteral("SELECT P.CODIGO, P.CLASSE, P.NOME, P.UNIDADE, P.VALOR, "
                                 "COALESCE(T.NOME, '') AS GRUPO_NOME FROM PRODUTOS P "
                                 "LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE");
    QVariantMap parametros;
    if (GrupoSelecionado() != 0) {
        sql += QStringLiteral(" WHERE P.CLASSE = :CLASSE");
        parametros.insert(QStringLiteral("CLASSE"), GrupoSelecionado());
    }
    // CLASSE has to lead the sort because the report groups on it; name and code only order the
    // products within a group.
    sql += QStringLiteral(" ORDER BY P.CLASSE NULLS FIRST, P.NOME, P.CODIGO");
    FProdutos.CarregarSql(Conexao(), sql, parametros);
    Status(QStringLiteral("%1 produto(s) localizado(s).").arg(FProdutos.Quantidade()));
    if (FProdutos.Vazio()) {
        Dialogos::Informacao(QStringLiteral("Nenhum produto encontrado para o filtro selecionado."));
        return;
    }
    // The report is local but points at FProdutos, a member, so the table is still there for the
    // whole preview.
    TFormVenQui relatorio;
    relatorio.Configurar(&FProdutos, TextoGrupo());
    relatorio.Visualizar(this);
}

// ---------------------------------------------------------------------------
// TFormAtuPreco
// ---------------------------------------------------------------------------
TFormAtuPreco::TFormAtuPreco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAtuPreco"));
    setWindowTitle(QStringLiteral("Atualiza Preços  (Custos/Vendas)"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(NovaLegenda(this, QStringLiteral("| Selecione o Grupo |")));
    ComboBox1 = Nomeado(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->addItems(Precos::EscolhasGrupo(Conexao(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO")));
    raiz->addWidget(ComboBox1);
    // Builds one percentage row and hands the new widgets back through the pointer references, so
    // the sale and cost rows differ only in title, names and target members.
    const auto bloco = [&](const QString& titulo, QLineEdit*& campo, const char* nomeCampo, QPushButton*& botao,
                           const char* nomeBotao) {
        raiz->addWidget(NovaLegenda(this, titulo));
        auto* linha = new QHBoxLayout;
        linha->addWidget(NovoRotulo(this, QStringLiteral("Entre com o percentual")));
        campo = NovaEdicao(this, QString::fromLatin1(nomeCampo), 12);
        CampoNumerico(campo);
        campo->setText(QStringLiteral("0"));
        campo->installEventFilter(this);
        linha->addWidget(campo);
        linha->addWidget(NovoRotulo(this, QStringLiteral("%")));
        botao = NovoBotao(this, QStringLiteral("Confirma"), QString::fromLatin1(nomeBotao), true);
        linha->addWidget(botao);
        raiz->addLayout(linha);
    };
    bloco(QStringLiteral("| Atualiza Preços de Vendas |"), Edit1, "Edit1", BitBtn1, "BitBtn1");
    bloco(QStringLiteral("| Atualiza Preços de Custo |"), Edit2, "Edit2", BitBtn3, "BitBtn3");
    BitBtn2 = NovoBotao(this, QStringLiteral("Retorna"), QStringLiteral("BitBtn2"), true);
    raiz->addWidget(BitBtn2, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAtuPreco::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormAtuPreco::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns a typed dot into a comma, which helps with numeric keypads. Pasted text doesn't pass
// through here, but LerPercentual accepts both marks. Enter moves to the matching button instead
// of starting the update; consuming it keeps QDialog from pressing a default button, so a mass
// price change takes a second, deliberate key press.
bool TFormAtuPreco::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == Edit1 || objeto == Edit2)) {
        auto* campo = static_cast<QLineEdit*>(objeto);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->text() == QLatin1String(".")) {
            campo->insert(QStringLiteral(","));
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            (campo == Edit1 ? BitBtn1 : BitBtn3)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormAtuPreco::BitBtn1Click() { AtualizarPrecos(Precos::Alvo::Venda, Edit1); }

void TFormAtuPreco::BitBtn3Click() { AtualizarPrecos(Precos::Alvo::Custo, Edit2); }

void TFormAtuPreco::AtualizarPrecos(Precos::Alvo alvo, QLineEdit* campo)
{
    campo->setText(campo->text().trimmed());
    Dinheiro percentual;
    if (!Precos::LerPercentual(campo->text(), percentual)) {
        Dialogos::Aviso(QStringLiteral("Informe um percentual válido (número não menor que -100)."));
        campo->setFocus();
        return;
    }
    if (!VerificarAcesso(DireitoProdutos, false)) {
        AvisarNaoAutorizado();
        return;
    }
    // The success message is inside the protected block, so an exception from Atualizar skips it.
    ProtegerAcao([&] {
        CursorEspera espera;
        const Precos::Resultado r =
            Precos::Atualizar(Conexao(), alvo, percentual, Precos::GrupoDaEscolha(ComboBox1->currentText()));
        QString texto = alvo == Precos::Alvo::Venda ? QStringLiteral("|      Preços de Vendas Atualizados         |")
                                                    : QStringLiteral("|      Preços de Custos Atualizados         |");
        // Tells the user how many products NovoValor refused, since the run still counts as
        // successful when some were left unchanged.
        if (r.mantidos > 0)
            texto += QStringLiteral("\n%1 produto(s) sem preço ou com valor acima de 1.000.000.000,00 mantido(s) sem "
                                    "alteração.")
                         .arg(r.mantidos);
        MostrarMensagem(QStringLiteral("ATENÇÃO"), texto, QStringLiteral("1"));
    });
}

// ---------------------------------------------------------------------------
// TFormCouver
// ---------------------------------------------------------------------------
TFormCouver::TFormCouver(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCouver"));
    setWindowTitle(QStringLiteral("Codigos de Serviços / Couver"));
    auto* raiz = new QVBoxLayout(this);
    DBGrid1 = Nomeado(new QTableView(this), QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Arquivo com os codigos de despesas"));
    FModelo = new ::ModeloGrade(this);
    FModelo->DefinirColunas({ColunaGrade(QStringLiteral("CODIGO"), QStringLiteral("Codigo"), 70, TipoColuna::Codigo),
                             ColunaGrade(QStringLiteral("NOME"), QStringLiteral("Nome"), 300)});
    PrepararGrade(DBGrid1, FModelo);
    raiz->addWidget(DBGrid1, 1);
    auto* campos = new QGridLayout;
    DBEdit1 = NovaEdicao(this, QStringLiteral("DBEdit1"), 9);
    CampoNumerico(DBEdit1);
    // Allows an optional minus and up to nine digits, which fits an int. It also lets a lone "-"
    // through as unfinished input, and Confirmar catches that.
    DBEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), DBEdit1));
    DBEdit2 = NovaEdicao(this, QStringLiteral("DBEdit2"), 30); // NOME VARCHAR(30)
    campos->addWidget(NovaLegenda(this, QStringLiteral("Codigo")), 0, 0);
    campos->addWidget(DBEdit1, 0, 1);
    campos->addWidget(NovaLegenda(this, QStringLiteral("Nome")), 1, 0);
    campos->addWidget(DBEdit2, 1, 1);
    raiz->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    BitBtn2 = NovoBotao(this, QStringLiteral("Cadastrar"), QStringLiteral("BitBtn2"), true);
    BitBtn4 = NovoBotao(this, QStringLiteral("Confirmar"), QStringLiteral("BitBtn4"), true);
    BitBtn3 = NovoBotao(this, QStringLiteral("Excluir"), QStringLiteral("BitBtn3"), true);
    BitBtn1 = NovoBotao(this, QStringLiteral("Retornar"), QStringLiteral("BitBtn1"), true);
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn1})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);
    // setText puts the cursor at the end, so the position is saved and restored to let the user
    // edit in the middle of the name. It doesn't emit textEdited, so the handler doesn't call
    // itself.
    connect(DBEdit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = DBEdit2->cursorPosition();
        DBEdit2->setText(t.toUpper());
        DBEdit2->setCursorPosition(pos);
    });
    // textEdited reports typing but not setText, so loading a row into the fields doesn't mark the
    // record as changed.
    for (QLineEdit* e : {DBEdit1, DBEdit2})
        connect(e, &QLineEdit::textEdited, this, [this] { FAlterado = true; });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        // Pending edits are saved before the fields are cleared. If that fails the user stays on
        // the current record with the typed text intact.
        if (FAlterado && !Confirmar())
            return;
        FCarregando = true;
        FNovo = true;
        FId = 0;
        DBEdit1->clear();
        DBEdit2->clear();
        FCarregando = false;
        FAlterado = false;
        DBEdit1->setFocus();
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        // FId is 0 when no row is selected or a new record is being typed, so there is nothing to
        // delete.
        if (FId == 0)
            return;
        if (MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja Excluir Este Registro ?"),
                            QStringLiteral("2"), QStringLiteral("1")) != QLatin1String("S"))
            return;
        const int id = FId;
        // The list is reloaded only when the delete went through. Passing 0 matches no stored
        // record, so the first row becomes current.
        if (ProtegerAcao([&] {
                Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
                    c.Alterar(QStringLiteral("DELETE FROM COUVER WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
                });
            }))
            Recarregar(0);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCouver::reject);
    // QTableView makes a new selection model whenever a model is set, so this connection has to
    // come after PrepararGrade; setting another model later would leave it on the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LinhaAtual(); });
    Recarregar(0);
    resize(460, 420);
}

// Reloads the grid and selects the record with the given ID, or the first row when it isn't found.
// FCarregando keeps LinhaAtual from reacting to row changes while the model is being replaced.
void TFormCouver::Recarregar(int id)
{
    FCarregando = true;
    FModelo->Carregar(Conexao(), QStringLiteral("SELECT ID, CODIGO, NOME FROM COUVER ORDER BY CODIGO, ID"));
    FCarregando = false;
    int linha = 0;
    for (int i = 0; i < FModelo->Linhas(); ++i)
        if (FModelo->Valor(i, QStringLiteral("ID")).toInt() == id)
            linha = i;
    FNovo = false;
    if (FModelo->Linhas() > 0)
        DBGrid1->setCurrentIndex(FModelo->index(linha, 0));
    // Called directly because setCurrentIndex emits nothing when the current row is unchanged, and
    // isn't called at all for an empty grid. The fields and flags are refreshed in both cases.
    LinhaAtual();
}

// Copies the current grid row into the edit fields and makes it the record that Confirmar and the
// delete button work on. Both flags are cleared, so text still being typed gives way to the row's
// stored values. With no valid row, FId becomes 0 and the fields are emptied.
void TFormCouver::LinhaAtual()
{
    if (FCarregando)
        return;
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    FNovo = false;
    FAlterado = false;
    if (linha < 0 || linha >= FModelo->Linhas()) {
        FId = 0;
        DBEdit1->clear();
        DBEdit2->clear();
        return;
    }
    FId = FModelo->Valor(linha, QStringLiteral("ID")).toInt();
    DBEdit1->setText(FModelo->Texto(linha, QStringLiteral("CODIGO")));
    DBEdit2->setText(FModelo->Texto(linha, QStringLiteral("NOME")));
}

// Saves the record being edited and returns true when the caller may go on, which includes having
// no record to save. False means the input was refused or the write failed, and the typed text is
// still in the fields. The new-record button and reject depend on this result before they discard
// anything.
bool TFormCouver::Confirmar()
{
    if (!FNovo && FId == 0)
        return true;
    const QString codigoTexto = DBEdit1->text().trimmed();
    // ok starts as true for an empty code, which is stored as NULL. Otherwise toInt sets it, so a
    // lone "-" ends in the warning.
    bool ok = codigoTexto.isEmpty();
    const QVariant codigo = codigoTexto.isEmpty() ? InteiroNulo() : QVariant(codigoTexto.toInt(&ok));
    if (!ok) {
        Dialogos::Aviso(QStringLiteral("Código inválido. Informe um número inteiro."));
        DBEdit1->setFocus();
        return false;
    }
    // Cut to the 30 characters of the column after upper-casing, because some letters grow in
    // upper case: "ß" becomes "SS".
    const QString nome = DBEdit2->text().trimmed().toUpper().left(30);
    int id = FId;
    const bool salvo = ProtegerAcao([&] {
        Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
            QVariantMap p{{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}};
            if (FNovo) {
                // The ID is assigned to the outer variable so that Recarregar can select the new
                // record after the write.
                id = c.NovoId(QStringLiteral("COUVER"));
                p.insert(QStringLiteral("ID"), id);
                c.Rodar(QStringLiteral("INSERT INTO COUVER (ID, CODIGO, NOME) VALUES (:ID, :CODIGO, :NOME)"), p);
            } else {
                p.insert(QStringLiteral("ID"), id);
                // An ID matches one row, so another count means the record is gone. The exception
                // makes ProtegerAcao return false, and the fields keep what was typed.
                if (c.Alterar(QStringLiteral("UPDATE COUVER SET CODIGO = :CODIGO, NOME = :NOME WHERE ID = :ID"), p) != 1)
                    throw ErroSistema(QStringLiteral("O registro foi excluído por outro terminal."));
            }
        });
    }, QStringLiteral("Não foi possível gravar o código de serviço."));
    if (!salvo)
        return false;
    Recarregar(id);
    return true;
}

// Enter goes from code to name and from name to the confirm button. The object isn't tested
// further because the constructor installs this filter on those two fields alone. Consuming the
// key keeps QDialog from acting on it.
bool TFormCouver::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            (objeto == DBEdit1 ? static_cast<QWidget*>(DBEdit2) : BitBtn4)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The Retornar button, Escape and closing the window all arrive here, so pending edits are saved
// on each way out. If saving fails the dialog stays open.
void TFormCouver::reject()
{
    if (FAlterado && !Confirmar())
        return;
    QDialog::reject();
}
