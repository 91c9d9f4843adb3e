/*
 * Builds the label sheets for products and addresses, the list of the month's birthdays and the
 * list of client e-mails. The functions in Etiquetas work without widgets: they find the products
 * or addresses, read the layout settings and return a FolhaEtiquetas whose preencher callback
 * draws one label by its index. The dialogs collect the input, hand it to these functions and show
 * the sheet with Visualizar. The layout goes from the adjusting dialogs to the sheets through two
 * line files, etiqueta2.INI and EtiHist.INI, so the line order is a contract between writer and
 * reader.
 */
#include "clients/etiquetas.h"

#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"
#include "registrations/buscas.h"
#include "core/base/sessao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Etiquetas {

namespace {
// Accepts only the ASCII digits 0 to 9, so signs, inner blanks and digits of other scripts make a
// code non-numeric. Empty text is not a number either, which keeps an empty limit out of the
// numeric comparison.
bool SoDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits without leading zeros compare as numbers of any length.
int CompararNumeros(QString a, QString b)
{
    // The last digit is kept, so "000" becomes "0" and not an empty text.
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    // Without leading zeros the longer number is the greater: "0099" against "100" becomes two
    // digits against three and gives -1.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // With equal lengths the text order is the numeric order. The result may be any negative or
    // positive number, so callers look only at its sign.
    return a.compare(b);
}

// Reduces a comparison result to -1, 0 or 1.
int Sinal(int v) { return (v > 0) - (v < 0); }

// Five labels of 42 mm make the 210 mm of an A4 sheet and fifteen of 19.8 mm make its 297 mm. That
// is why FolhaBarras sets the margins to zero; a larger label would no longer fit 15 by 5.
constexpr double LarguraBarras = 42 * PixelsPorMm;
constexpr double AlturaBarras = 19.8 * PixelsPorMm;
} // namespace

// Gives the text under the bars. The two blanks before "R$" are also the place where FolhaBarras
// breaks a text that is too wide, so both must change together.
QString LinhaValor(const QString& codigo, const Dinheiro& preco, bool semPreco)
{
    if (semPreco)
        return codigo;
    return codigo + QStringLiteral("  R$ ") + preco.Formatar(u"#,##0.00");
}

// Gives each record a full row of five equal labels, so the label count is five times the record
// count: 15 records fill the page with 75 labels.
FolhaEtiquetas FolhaBarras(const QList<RegistroBarras>& registros)
{
    FolhaEtiquetas f;
    f.nome = QStringLiteral("TFormEtiqueta5");
    f.papelMm = QSizeF(210, 297);
    f.margemEsquerdaMm = 0;
    f.margemTopoMm = 0;
    f.margemBaseMm = 0;
    f.alturaLinha = AlturaBarras;
    for (int i = 0; i < 5; ++i)
        f.colunas << i * LarguraBarras;
    f.linhasPorPagina = 15;
    f.quantidade = static_cast<int>(registros.size()) * 5;
    // The list is captured by value because the sheet is returned and calls this later, when the
    // caller's list may be gone.
    f.preencher = [registros](int indice, ConteudoEtiqueta& c) {
        // Integer division turns a label index into its record: labels 0 to 4 draw record 0 and 5
        // to 9 draw record 1.
        const RegistroBarras& r = registros.at(indice / 5);
        const double largura = LarguraBarras - 16;
        c.Texto(r.nome, 8, 3, largura, 12, FonteItem::Etiqueta9, 1, true);
        // A code and price wider than the label go on two lines, the price
        // under the code, and the bars give them the room.
        QString valor = r.valor;
        int linhas = 1;
        if (LarguraTextoRelatorio(FonteItem::Etiqueta9, valor) > largura) {
            // The break replaces both blanks, so the price starts its line without an indent. A
            // code printed without a price has no such gap: it stays one text, but still gets the
            // height of two lines.
            const qsizetype separa = valor.indexOf(QStringLiteral("  "));
            if (separa > 0)
                valor = valor.left(separa) + QLatin1Char('\n') + valor.mid(separa + 2);
            linhas = 2;
        }
        // The second line takes 13 pixels from the bars: their height drops from 40 to 27 and the
        // text starts at 45 instead of 58. The lower edge of the text stays at 71 in both cases.
        const double abaixo = 13 * (linhas - 1);
        c.barras.append({TipoBarrasProduto(r.codigo), r.codigo, QRectF(12, 16, LarguraBarras - 24, 40 - abaixo)});
        c.Texto(valor, 8, 58 - abaixo, largura, 13, FonteItem::Etiqueta9, linhas);
    };
    return f;
}

// Drops leading zeros from an all-digit code, so "007" becomes "7". Codes with other characters,
// and numbers above the signed 64-bit limit, are only trimmed.
QString NormalizarCodigo(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    if (ok && SoDigitos(t) && n <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
        return QString::number(n);
    return t;
}

// Looks for the code as typed and then in its normalized form, so with "007" typed a product
// stored as "007" wins over one stored as "7". On a miss it returns false and leaves produto as it
// was. A null price is read as 0.
bool LocalizarProduto(QSqlDatabase db, const QString& digitado, Produto& produto)
{
    const QString exato = digitado.trimmed();
    for (const QString& codigo : {exato, NormalizarCodigo(exato)}) {
        if (codigo.isEmpty())
            continue;
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, COALESCE(VALOR, 0) FROM PRODUTOS "
                                                         "WHERE CODIGO = :CODIGO"),
                                      {{QStringLiteral("CODIGO"), codigo}});
        if (ProximaLinha(q)) {
            produto = {TextoAparado(q.value(0)), TextoAparado(q.value(1)), q.value(2).toString()};
            q.finish();
            return true;
        }
        q.finish();
    }
    return false;
}

AjusteSimples LerAjusteSimples()
{
    AjusteSimples a;
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("etiqueta2.INI")));
    if (!arq.Carregar())
        return a;
    const auto ler = [&](int linha, double& destino) {
        bool ok = false;
        const int v = arq.Linha(linha).trimmed().toInt(&ok);
        // Zero or negative positions and heights would stack or hang the
        // sheet: they keep the default.
        if (ok && v > 0)
            destino = v;
    };
    ler(1, a.alturaLinha);
    for (int i = 0; i < 5; ++i)
        ler(2 + i, a.posicoes[i]);
    ler(9, a.topoMm);
    return a;
}

QStringList PadraoAjusteTela()
{
    return {QStringLiteral("57"), QStringLiteral("4"), QStringLiteral("109"), QStringLiteral("213"), QStringLiteral("322"),
            QStringLiteral("428"), QStringLiteral("534"), QStringLiteral("640"), QStringLiteral("12")};
}

// Puts numeric codes first, by value, and the others after them in text order: "10", "A1", "9"
// sorts as "9", "10", "A1". Codes such as "007" and "7" compare as equal, so only a stable sort
// keeps their order predictable.
int CompararCodigos(const QString& a, const QString& b)
{
    const bool da = SoDigitos(a), db = SoDigitos(b);
    if (da && db)
        return Sinal(CompararNumeros(a, b));
    if (da != db)
        return da ? -1 : 1;
    return Sinal(a.compare(b));
}

// Reads the whole product table and filters here, because a range in SQL would compare the codes
// as text: from "1" to "10" that would leave out "2". Both limits are included.
QList<Produto> ProdutosNaFaixa(QSqlDatabase db, const QString& de, const QString& ate)
{
    const QString inicio = de.trimmed(), fim = ate.trimmed();
    // Numbers are compared by value only if both limits and the code itself are all digits. With
    // any other mix the range is tested as text.
    const bool numerico = SoDigitos(inicio) && SoDigitos(fim);
    QList<Produto> r;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CODIGO, NOME, VALOR FROM PRODUTOS ORDER BY CODIGO"));
    while (ProximaLinha(q)) {
        const QString codigo = TextoAparado(q.value(0));
        bool dentro;
        if (numerico && SoDigitos(codigo))
            dentro = CompararNumeros(codigo, inicio) >= 0 && CompararNumeros(codigo, fim) <= 0;
        else
            dentro = codigo.compare(inicio) >= 0 && codigo.compare(fim) <= 0;
        // A null price stays an empty text here, and FolhaSimples then prints it as zero.
        if (dentro)
            r.append({codigo, TextoAparado(q.value(1)), q.value(2).isNull() ? QString() : q.value(2).toString()});
    }
    q.finish();
    std::stable_sort(r.begin(), r.end(),
                     [](const Produto& a, const Produto& b) { return CompararCodigos(a.codigo, b.codigo) < 0; });
    return r;
}

// Lays out one label per product, in the order received, with the positions and row height of the
// adjustment. The paper is Letter or A4; the side and bottom margins are fixed at 10 mm, and only
// the top one can be adjusted.
FolhaEtiquetas FolhaSimples(const QList<Produto>& produtos, const AjusteSimples& ajuste, bool carta)
{
    FolhaEtiquetas f;
    f.nome = QStringLiteral("TFormEtiqSimpQui");
    f.papelMm = carta ? QSizeF(215.9, 279.4) : QSizeF(210, 297);
    f.margemEsquerdaMm = 10;
    f.margemBaseMm = 10;
    f.margemTopoMm = ajuste.topoMm;
    f.alturaLinha = ajuste.alturaLinha;
    f.colunas = ajuste.posicoes;
    f.quantidade = static_cast<int>(produtos.size());
    f.preencher = [produtos](int indice, ConteudoEtiqueta& c) {
        const Produto& p = produtos.at(indice);
        c.Texto(p.nome.left(25).left(15), 0, 10, 104, 11, FonteItem::Etiqueta9);
        bool ok = false;
        // A price that cannot be read does not stop the sheet: ok turns false and the label shows
        // zero.
        const Dinheiro preco = Dinheiro::DeTexto(p.valor, &ok);
        c.Texto(QStringLiteral("R$ ") + (ok ? preco : Dinheiro()).Formatar(u"#0.00"), 0, 21, 104, 13, FonteItem::Normal);
        const QString codigo = p.codigo.trimmed();
        // Code 39 can encode only a limited set of characters. Any other code is printed as plain
        // text between asterisks, so the label still identifies the product.
        if (CodificavelCode39(codigo))
            c.barras.append({TipoBarras::Code39, codigo, QRectF(0, 35, 100, 22)});
        else
            c.Texto(QLatin1Char('*') + codigo + QLatin1Char('*'), 0, 35, 104, 14, FonteItem::Normal);
    };
    return f;
}

// Returns 100 when the file is missing or its first line is not a whole number. Zero and negative
// values do pass through; FolhaEndereco turns those into 100.
int LerAlturaEndereco()
{
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("EtiHist.INI")));
    if (!arq.Carregar())
        return 100;
    bool ok = false;
    const int v = arq.Linha(1).trimmed().toInt(&ok);
    return ok ? v : 100;
}

// Replaces the file's content with one line. Text that is not a whole number is stored as 100, so
// a typing slip does not leave an unreadable setting; a failed write is raised as ErroSistema.
void GravarAlturaEndereco(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toInt(&ok);
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("EtiHist.INI")));
    arq.DefinirLinhas({ok ? texto.trimmed() : QStringLiteral("100")});
    if (!arq.Salvar())
        throw ErroSistema(QStringLiteral("Não foi possível gravar ") + arq.Caminho());
}

// Places the texts of one address label from top to bottom, trying up to three layouts. With a
// height of 100 the room is 92 pixels: four single lines take 64 and fit. If two of the texts need
// two lines each, the total is 96 and does not fit; those two in the smaller font, still on two
// lines, bring it down to 80.
QList<LinhaEndereco> LinhasEndereco(const QList<QPair<QString, FonteItem>>& campos, double altura)
{
    constexpr double Topo = 8, Passo = 16, PassoPequeno = 12;
    // The room under the first line: the row less the top, never less than
    // the four lines of a label.
    const double espaco = std::max(4 * Passo, altura - Topo);
    // Each text over the lines it needs in a font, one under the other.
    const auto montar = [&](const QList<FonteItem>& fontes) {
        // Returns the placed texts together with the height they use, so the caller can compare
        // each attempt with the room. It starts afresh on every call and takes fontes in the same
        // order as campos.
        QList<LinhaEndereco> r;
        double topo = Topo;
        for (qsizetype k = 0; k < campos.size(); ++k) {
            LinhaEndereco l;
            l.texto = campos.at(k).first;
            l.fonte = fontes.at(k);
            l.altura = l.fonte == FonteItem::Etiqueta9 ? PassoPequeno : Passo;
            l.linhas = static_cast<int>(QuebrarTextoRelatorio(l.fonte, l.texto, LarguraEndereco).size());
            l.topo = topo;
            topo += l.linhas * l.altura;
            r.append(l);
        }
        return std::pair{r, topo - Topo};
    };
    QList<FonteItem> fontes;
    for (const auto& c : campos)
        fontes.append(c.second);
    // Each text in its font, wrapped into the spare lines ...
    auto [linhas, usado] = montar(fontes);
    // The half pixel absorbs rounding, so a layout that just fits is not rejected.
    if (usado <= espaco + 0.5)
        return linhas;
    // ... else the texts that wrap in a smaller font ...
    for (qsizetype k = 0; k < campos.size(); ++k)
        if (linhas.at(k).linhas > 1)
            fontes[k] = FonteItem::Etiqueta9;
    // The layout is computed again because a smaller font changes both the line height and where
    // the text wraps.
    std::tie(linhas, usado) = montar(fontes);
    if (usado <= espaco + 0.5)
        return linhas;
    // ... else every text in the smaller font; on a row too low even for
    // that, the lines that do not fit share the last one of their text.
    fontes.fill(FonteItem::Etiqueta9);
    std::tie(linhas, usado) = montar(fontes);
    // Each turn takes one line from the text with the most lines, the first one on a tie, and
    // moves the texts below it up. With a room of 64, seven lines of 12 use 84 and drop to 72 and
    // then 60. It stops when the texts fit or when each has a single line left.
    while (usado > espaco + 0.5) {
        qsizetype maior = -1;
        for (qsizetype k = 0; k < linhas.size(); ++k)
            if (linhas.at(k).linhas > 1 && (maior < 0 || linhas.at(k).linhas > linhas.at(maior).linhas))
                maior = k;
        if (maior < 0)
            break;
        --linhas[maior].linhas;
        usado -= linhas.at(maior).altura;
        for (qsizetype k = maior + 1; k < linhas.size(); ++k)
            linhas[k].topo -= linhas.at(maior).altura;
    }
    return linhas;
}

// Lays the addresses out in three columns 240 pixels apart on Letter paper. A height of zero or
// less becomes 100, since rows need a positive height. With malaDireta the texts are in capitals
// and the lines after the name use the Normal font.
FolhaEtiquetas FolhaEndereco(const QList<Endereco>& enderecos, int altura, bool malaDireta, const QString& nome)
{
    FolhaEtiquetas f;
    f.nome = nome;
    f.papelMm = QSizeF(215.9, 279.4);
    f.alturaLinha = altura > 0 ? altura : 100;
    f.colunas = {8, 248, 488};
    f.quantidade = static_cast<int>(enderecos.size());
    const double alturaEtiqueta = f.alturaLinha;
    f.preencher = [enderecos, malaDireta, alturaEtiqueta](int indice, ConteudoEtiqueta& c) {
        const Endereco& e = enderecos.at(indice);
        const auto caixa = [malaDireta](const QString& t) { return malaDireta ? t.toUpper() : t; };
        const FonteItem outras = malaDireta ? FonteItem::Normal : FonteItem::Etiqueta12;
        // The texts are laid out anew for each label, because the wrapping depends on the address.
        // When the city or the state is empty, trimmed() removes the two joining blanks.
        for (const LinhaEndereco& l :
             LinhasEndereco({{caixa(e.nome), FonteItem::Etiqueta12},
                             {caixa(e.endereco), outras},
                             {caixa(e.cidade + QStringLiteral("  ") + e.estado).trimmed(), outras},
                             {caixa(e.cep), outras}},
                            alturaEtiqueta))
            c.Texto(l.texto, 0, l.topo, LarguraEndereco, l.altura, l.fonte, l.linhas);
    };
    return f;
}

// Loads the clients with one query and then picks them by code, instead of one query per code. The
// result has the size and order of codigos: a repeated code gives a repeated label, and an unknown
// one gives an empty address, so the positions do not shift.
QList<Endereco> EnderecosDosClientes(QSqlDatabase db, const QList<int>& codigos)
{
    QHash<int, Endereco> clientes;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP FROM CLIENTES"));
    while (ProximaLinha(q))
        clientes.insert(q.value(0).toInt(), {TextoAparado(q.value(1)), TextoAparado(q.value(2)), TextoAparado(q.value(3)),
                                             TextoAparado(q.value(4)), TextoAparado(q.value(5))});
    q.finish();
    QList<Endereco> r;
    for (int c : codigos)
        r.append(clientes.value(c));
    return r;
}

} // namespace Etiquetas

namespace {
// Recognizes Return and the keypad's Enter. The event type must be tested first, because the cast
// to QKeyEvent is valid only for key events.
bool Enter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(evento)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// "Restaurar Padrão" on the left, "Confirmar" and "Retornar" on the right.
QHBoxLayout* BotoesAjuste(QWidget* pai, QPushButton*& restaurar, QPushButton*& confirmar, QPushButton*& retornar)
{
    // The three buttons go back through the reference parameters and belong to pai. The layout is
    // created without a parent, so the caller must add it to its own layout, as both adjusting
    // dialogs do.
    auto* h = new QHBoxLayout;
    restaurar = NovoBotao(pai, QStringLiteral("Restaurar Padrão"), QStringLiteral("BitBtn3"), true);
    confirmar = NovoBotao(pai, QStringLiteral("Confirmar"), QStringLiteral("BitBtn1"), true);
    retornar = NovoBotao(pai, QStringLiteral("Retornar"), QStringLiteral("BitBtn2"), true);
    h->addWidget(restaurar);
    h->addStretch(1);
    h->addWidget(confirmar);
    h->addWidget(retornar);
    return h;
}

// Reads the columns by position, so the SELECT must list name, address, city, state and CEP in
// this order. It consumes and finishes the query it is given.
QList<Etiquetas::Endereco> EnderecosDaConsulta(QSqlQuery& q)
{
    QList<Etiquetas::Endereco> r;
    while (ProximaLinha(q))
        r.append({TextoAparado(q.value(0)), TextoAparado(q.value(1)), TextoAparado(q.value(2)), TextoAparado(q.value(3)),
                  TextoAparado(q.value(4))});
    q.finish();
    return r;
}
} // namespace

// ---------------------------------------------------------------------------
// TFormEtiqueta5
// ---------------------------------------------------------------------------
TFormEtiqueta5::TFormEtiqueta5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEtiqueta5"));
    setWindowTitle(QStringLiteral("Etiquetas com código de barras"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(NovoRotulo(this, QStringLiteral("ETIQUETAS COM CÓDIGO DE BARRAS"), QStringLiteral("lblTitulo"), {true, 0, 1.0, 4}));
    v->addWidget(NovoRotulo(this, QStringLiteral("Informe os produtos que ocuparão as linhas da folha de etiquetas.")));
    v->addWidget(NovaLegenda(this, QStringLiteral("Configuração da folha de etiquetas A4")));
    v->addWidget(NovoRotulo(this, QStringLiteral("Modelo CA4371 — 42 x 19,8 mm — 75 etiquetas (15 x 5)")));
    auto* g = new QGridLayout;
    for (int i = 1; i <= 15; ++i) {
        QLineEdit* e = NovaEdicao(this, QStringLiteral("Edit%1").arg(i), 14);
        // setText puts the cursor at the end, so its position is saved and restored; without this,
        // typing in the middle of a code would jump. textEdited is not emitted by setText, so the
        // handler does not call itself.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        // The search buttons are named 1, 3, 4 and so on up to 16, because SpeedButton2 is the
        // button that repeats the first line.
        QPushButton* b = NovoBotao(this, QStringLiteral("..."), QStringLiteral("SpeedButton%1").arg(i == 1 ? 1 : i + 1));
        // Without this, Enter in a field could trigger a search button instead of the default
        // button that generates the labels.
        b->setAutoDefault(false);
        const int coluna = (i - 1) / 8 * 3, linha = (i - 1) % 8;
        g->addWidget(NovoRotulo(this, QStringLiteral("Linha %1").arg(i, 2, 10, QLatin1Char('0'))), linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        g->addWidget(b, linha, coluna + 2);
        Linhas << e;
        BotoesBusca << b;
        connect(b, &QPushButton::clicked, this, [this, e] {
            ProtegerAcao([&] {
                // The search returns its choice through this shared variable. Clearing it first
                // keeps the code of an earlier search from being taken when nothing is chosen now.
                CodigoSelecionado.clear();
                BuscarProdutoOuComposicao(this);
                QString codigo = CodigoSelecionado.trimmed();
                if (codigo.startsWith(QLatin1Char('*')))
                    codigo.remove(0, 1);
                if (!codigo.isEmpty())
                    e->setText(codigo);
                e->setFocus();
            });
        });
    }
    v->addLayout(g);
    CheckBox1 = Nomeado(new QCheckBox(QStringLiteral("Não imprimir o preço de venda"), this), QStringLiteral("CheckBox1"));
    v->addWidget(CheckBox1);
    auto* h = new QHBoxLayout;
    SpeedButton2 = NovoBotao(this, QStringLiteral("REPETIR A PRIMEIRA"), QStringLiteral("SpeedButton2"));
    SpeedButton2->setAutoDefault(false);
    BitBtn2 = NovoBotao(this, QStringLiteral("GERAR ETIQUETAS"), QStringLiteral("BitBtn2"), true);
    BitBtn2->setDefault(true);
    BitBtn3 = NovoBotao(this, QStringLiteral("VOLTAR"), QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    h->addWidget(SpeedButton2);
    h->addStretch(1);
    h->addWidget(BitBtn2);
    h->addWidget(BitBtn3);
    v->addLayout(h);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormEtiqueta5::SpeedButton2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormEtiqueta5::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 533);
}

// The number starts at 1, as on the screen, while the list starts at 0. Numbers outside 1 to 15
// raise ErroSistema.
QLineEdit* TFormEtiqueta5::LinhaEtiqueta(int numero) const
{
    if (numero < 1 || numero > 15)
        throw ErroSistema(QStringLiteral("Índice de linha inválido."));
    return Linhas.at(numero - 1);
}

// Copies the first line over the other fourteen, replacing whatever they hold. With an empty first
// line it asks for a product and leaves the others as they are.
void TFormEtiqueta5::SpeedButton2Click()
{
    const QString primeira = Linhas.first()->text().trimmed();
    Linhas.first()->setText(primeira);
    if (primeira.isEmpty()) {
        Dialogos::Informacao(QStringLiteral("Informe ou selecione o produto da primeira linha."));
        Linhas.first()->setFocus();
        return;
    }
    for (int i = 1; i < Linhas.size(); ++i)
        Linhas.at(i)->setText(primeira);
}

// Turns the filled lines into records in screen order. Empty or unfound lines leave no gap on the
// paper: the next record moves up to their row. The same code on several lines gives several
// records, which is how a product gets more than one row.
QList<Etiquetas::RegistroBarras> TFormEtiqueta5::MontarEtiquetas()
{
    QList<Etiquetas::RegistroBarras> r;
    int preenchidas = 0;
    for (int i = 1; i <= 15; ++i) {
        QLineEdit* linha = LinhaEtiqueta(i);
        const QString texto = linha->text().trimmed();
        linha->setText(texto);
        if (texto.isEmpty())
            continue;
        ++preenchidas;
        Etiquetas::Produto p;
        // A line that cannot be read or found is left out; the others print.
        bool achou = false;
        try {
            achou = Etiquetas::LocalizarProduto(Conexao(), texto, p);
        } catch (const ErroBanco&) {
            achou = false;
        }
        if (!achou)
            continue;
        // Shows the stored code in place of the typed one, so "007" becomes "7" if that is how the
        // product was found.
        linha->setText(p.codigo);
        r.append({p.codigo, p.nome,
                  Etiquetas::LinhaValor(p.codigo, Dinheiro::DeTexto(p.valor), CheckBox1->isChecked())});
    }
    // The order of the checks matters: nothing typed and nothing found are errors that stop the
    // printing, and the warning comes only when at least one record is left to print.
    if (preenchidas == 0)
        throw ErroSistema(QStringLiteral("Informe pelo menos um código de produto."));
    if (r.isEmpty())
        throw ErroSistema(QStringLiteral("Nenhum dos produtos informados foi localizado."));
    if (r.size() < preenchidas)
        Dialogos::Aviso(QStringLiteral("Alguns códigos não foram encontrados e não serão impressos."));
    return r;
}

void TFormEtiqueta5::BitBtn2Click()
{
    // The button stays off while the sheet is built and shown, so a second click cannot start
    // another run. The inner block ends the wait cursor before the button comes back.
    BitBtn2->setEnabled(false);
    bool gerou = false;
    {
        CursorEspera espera;
        gerou = ProtegerAcao([&] { Etiquetas::FolhaBarras(MontarEtiquetas()).Visualizar(this); },
                             QStringLiteral("Não foi possível gerar as etiquetas."));
    }
    BitBtn2->setEnabled(true);
    // The dialog closes only after success; after an error the typed lines stay there to be
    // corrected.
    if (gerou)
        accept();
}

// ---------------------------------------------------------------------------
// TFormEtiqsimples
// ---------------------------------------------------------------------------
TFormEtiqsimples::TFormEtiqsimples(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEtiqsimples"));
    setWindowTitle(QStringLiteral(".: Etiquetas Simples"));
    auto* g = new QGridLayout(this);
    g->addWidget(NovoRotulo(this, QStringLiteral("Pimaco A4251 tamanho 21,2 X 38,2")), 0, 0, 1, 4);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 14);
    Edit2 = NovaEdicao(this, QStringLiteral("Edit2"), 14);
    g->addWidget(NovaLegenda(this, QStringLiteral("Codigo")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(NovoRotulo(this, QStringLiteral("a")), 1, 2);
    g->addWidget(Edit2, 1, 3);
    ComboBox1 = Nomeado(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Folha Carta"), QStringLiteral("Folha A4")});
    g->addWidget(NovaLegenda(this, QStringLiteral("| Tipo de Papel |")), 2, 0);
    g->addWidget(ComboBox1, 2, 1, 1, 3);
    BitBtn2 = NovoBotao(this, QStringLiteral("Confirmar"), QStringLiteral("BitBtn2"), true);
    BitBtn1 = NovoBotao(this, QStringLiteral("Retornar"), QStringLiteral("BitBtn1"), true);
    BitBtn3 = NovoBotao(this, QStringLiteral("Ajustar Etiqueta na folha"), QStringLiteral("BitBtn3"), true);
    g->addWidget(BitBtn3, 3, 0, 1, 2);
    g->addWidget(BitBtn2, 3, 2);
    g->addWidget(BitBtn1, 3, 3);
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT CODIGO FROM PRODUTOS ORDER BY CODIGO"));
    bool primeiro = true;
    // Proposes the first and the last code of the query as the range. The second field is
    // overwritten on each row and so ends on the last one; with no products both stay empty.
    while (ProximaLinha(q)) {
        if (primeiro)
            Edit1->setText(TextoAparado(q.value(0)));
        primeiro = false;
        Edit2->setText(TextoAparado(q.value(0)));
    }
    q.finish();
    for (QLineEdit* e : {Edit1, Edit2})
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(CompletarCodigo(e->text())); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { BitBtn2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        TFormAjuEti2 ajuste(this);
        Dialogos::Executar(ajuste);
    });
}

// Pads a whole number to six digits: "12" becomes "000012" and "1234567" stays as it is. Negative
// numbers are not padded, and other text is only trimmed. ProdutosNaFaixa ignores leading zeros
// when it compares numbers, so the padding does not change a numeric range.
QString TFormEtiqsimples::CompletarCodigo(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return t;
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The layout is read from the file at each print, so an adjustment saved from this same dialog
// takes effect at once. Index 0 of the combo is Letter paper, so its items must keep their order.
// An exception skips accept and leaves the dialog open.
void TFormEtiqsimples::BitBtn2Click()
{
    const QList<Etiquetas::Produto> produtos = Etiquetas::ProdutosNaFaixa(Conexao(), Edit1->text(), Edit2->text());
    const FolhaEtiquetas folha =
        Etiquetas::FolhaSimples(produtos, Etiquetas::LerAjusteSimples(), ComboBox1->currentIndex() == 0);
    folha.Visualizar(this);
    accept();
}

// ---------------------------------------------------------------------------
// TFormAjuEti2
// ---------------------------------------------------------------------------
TFormAjuEti2::TFormAjuEti2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAjuEti2"));
    setWindowTitle(QStringLiteral(".: Ajusta Etiqueta :."));
    static const char* const legendas[] = {
        "Distância de uma etiqueta para outra (Vertical)", "Distância da Etiqueta margem para 1 (Horizontal)",
        "Distância da Etiqueta 1 para a 2 (Horizontal)",   "Distância da Etiqueta 2 para a 3 (Horizontal)",
        "Distância da Etiqueta 3 para a 4 (Horizontal)",   "Distância da Etiqueta 4 para a 5 (Horizontal)",
        "Distância da Etiqueta 5 para a 6 (Horizontal)",   "Distância da Etiqueta 6 para a 7 (Horizontal)",
        "Alinhamento do top da Etiqueta (Vertical)"};
    auto* g = new QGridLayout(this);
    const QStringList padrao = Etiquetas::PadraoAjusteTela();
    ArquivoLinhas arq(Caminhos::Salao(QStringLiteral("etiqueta2.INI")));
    arq.Carregar();
    // The index ties four things together: the caption, the default, the field EditN and line i +
    // 1 of the file. Inserting or moving a setting means changing them all, and LerAjusteSimples
    // too.
    for (int i = 0; i < 9; ++i) {
        QLineEdit* e = NovaEdicao(this, QStringLiteral("Edit%1").arg(i + 1), 6);
        CampoNumerico(e);
        // Only a missing line takes the default; a line that exists is shown as stored, even if
        // LerAjusteSimples would ignore it.
        e->setText(arq.TemLinha(i + 1) ? arq.Linha(i + 1) : padrao.at(i));
        g->addWidget(NovoRotulo(this, QString::fromUtf8(legendas[i])), i, 0);
        g->addWidget(e, i, 1);
        Campos << e;
    }
    g->addWidget(NovoRotulo(this, QStringLiteral("Coordenadas informadas em Pixels")), 9, 0, 1, 2);
    g->addWidget(NovoRotulo(this, QStringLiteral("Somente informar numeros inteiros")), 10, 0, 1, 2);
    g->addLayout(BotoesAjuste(this, BitBtn3, BitBtn1, BitBtn2), 11, 0, 1, 2);
    // Only refills the fields. The file changes when the user confirms, so Retornar still drops
    // the restored values.
    connect(BitBtn3, &QPushButton::clicked, this, [this, padrao] {
        for (int i = 0; i < 9; ++i)
            Campos.at(i)->setText(padrao.at(i));
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        ArquivoLinhas saida(Caminhos::Salao(QStringLiteral("etiqueta2.INI")));
        QStringList linhas;
        // The list order becomes the line order of the file. The texts are stored as typed, and
        // LerAjusteSimples does the checking when it reads them.
        for (QLineEdit* e : Campos)
            linhas << e->text().trimmed();
        saida.DefinirLinhas(linhas);
        // A failed write keeps the dialog open, so the typed values are not lost.
        if (!saida.Salvar()) {
            Dialogos::Erro(QStringLiteral("Não foi possível gravar ") + saida.Caminho());
            return;
        }
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------------------
// TFormMalaDir
// ---------------------------------------------------------------------------
TFormMalaDir::TFormMalaDir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormMalaDir"));
    setWindowTitle(QStringLiteral(".: Mala Direta - Etiquetas Endereços :."));
    auto* g = new QGridLayout(this);
    g->addWidget(NovoRotulo(this, QStringLiteral("Mala Direta"), QString(), {true, 0, 1.0, 4}), 0, 0, 1, 3);
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 6);
    Edit1->setText(QString::number(Etiquetas::LerAlturaEndereco()));
    CampoNumerico(Edit1);
    g->addWidget(NovaLegenda(this, QStringLiteral("Tamanho da Etiqueta (megapixal)")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(NovoRotulo(this, QStringLiteral("Coordenadas informadas em Pixels")), 2, 0, 1, 3);
    g->addWidget(NovoRotulo(this, QStringLiteral("Somente informar numeros inteiros")), 3, 0, 1, 3);
    ComboBox1 = Nomeado(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("00 - Todos os Clientes"), QStringLiteral("01 - Filtrar por aniversario"),
                         QStringLiteral("02 - Filtrar por cliente (Cod)")});
    g->addWidget(NovaLegenda(this, QStringLiteral("Filtro para impressão")), 4, 0);
    g->addWidget(ComboBox1, 4, 1, 1, 2);
    Label5 = NovoRotulo(this, QString(), QStringLiteral("Label5"));
    Edit2 = NovaEdicao(this, QStringLiteral("Edit2"), 9);
    CampoNumerico(Edit2);
    Edit2->setText(QStringLiteral("1"));
    Label5->hide();
    Edit2->hide();
    g->addWidget(Label5, 5, 0);
    g->addWidget(Edit2, 5, 1);
    g->addLayout(BotoesAjuste(this, BitBtn3, BitBtn1, BitBtn2), 6, 0, 1, 3);
    Timer1 = new QTimer(this);
    // The timer is started and stopped by eventFilter, so this one-second tick runs only while the
    // combo has the focus.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormMalaDir::Timer1Timer);
    ComboBox1->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        ProtegerAcao([this] {
            // Saves as soon as the field is left, then reads the file back so that the field shows
            // what was stored: an invalid text appears as 100.
            Etiquetas::GravarAlturaEndereco(Edit1->text());
            Edit1->setText(QString::number(Etiquetas::LerAlturaEndereco()));
        });
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Edit1->setText(QStringLiteral("100")); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the filter field that matches the choice, filled with a starting value, and moves the
// focus to it. That takes the focus from the combo, which stops the timer; otherwise the next tick
// would overwrite what the user is typing. For "00" the field stays hidden and the focus does not
// move.
void TFormMalaDir::Timer1Timer()
{
    Label5->hide();
    Edit2->hide();
    const QString escolha = ComboBox1->currentText().left(2);
    if (escolha == QLatin1String("01")) {
        Label5->setText(QStringLiteral("Aniversariante do mes "));
        Edit2->setText(QStringLiteral("01"));
    } else if (escolha == QLatin1String("02")) {
        Label5->setText(QStringLiteral("Codigo do Cliente "));
        Edit2->setText(QStringLiteral("0"));
    } else {
        return;
    }
    Label5->show();
    Edit2->show();
    Edit2->setFocus();
}

// Ties the timer to the combo's focus and makes Enter move on: from the combo to the filter field,
// or straight to the confirm button for "00", and from the filter field to that button.
bool TFormMalaDir::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ComboBox1) {
        if (evento->type() == QEvent::FocusIn)
            Timer1->start();
        else if (evento->type() == QEvent::FocusOut)
            Timer1->stop();
        else if (Enter(evento)) {
            if (ComboBox1->currentText().startsWith(QLatin1String("00"))) {
                BitBtn1->setFocus();
            } else {
                Label5->show();
                Edit2->show();
                Edit2->setFocus();
            }
            // Returning true consumes the key, so the dialog does not also act on Enter with its
            // default button.
            return true;
        }
    } else if (objeto == Edit2 && Enter(evento)) {
        BitBtn1->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Reads the clients chosen by the first two characters of the combo's text: "01" filters by month,
// "02" by client code, and the rest takes them all. A filter value that is not a whole number
// becomes 1 and is shown so in the field.
QList<Etiquetas::Endereco> TFormMalaDir::Enderecos()
{
    bool ok = false;
    int valor = Edit2->text().trimmed().toInt(&ok);
    if (!ok) {
        valor = 1;
        Edit2->setText(QStringLiteral("1"));
    }
    const QString filtro = ComboBox1->currentText().left(2);
    QString sql = QStringLiteral("SELECT NOME, ENDERECO, CIDADE, ESTADO, CEP FROM CLIENTES");
    QVariantMap p;
    if (filtro == QLatin1String("01")) {
        // Months are stored with two digits ("03").
        sql += QStringLiteral(" WHERE DEPEN4 = :MES");
        p.insert(QStringLiteral("MES"), QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')));
    } else if (filtro == QLatin1String("02")) {
        sql += QStringLiteral(" WHERE CODIGO = :CODIGO");
        p.insert(QStringLiteral("CODIGO"), valor);
    }
    QSqlQuery q = ExecutarNomeado(Conexao(), sql, p);
    return EnderecosDaConsulta(q);
}

// Takes the height from the field and not from the file, so a restored 100 is used even before it
// is saved. The dialog closes only if the sheet was shown without an exception.
void TFormMalaDir::BitBtn1Click()
{
    bool ok = false;
    int altura = Edit1->text().trimmed().toInt(&ok);
    if (!ok) {
        altura = 100;
        Edit1->setText(QStringLiteral("100"));
    }
    Etiquetas::FolhaEndereco(Enderecos(), altura, true, QStringLiteral("TFormHisEtiQui2")).Visualizar(this);
    accept();
}

// ---------------------------------------------------------------------------
// TFormAnivQui / TFormAniv
// ---------------------------------------------------------------------------
TFormAnivQui::TFormAnivQui() : FormRelatorio(QStringLiteral("TFormAnivQui")) {}

// Must run before the report is shown, since Modelo reads the fields set here. The data set is
// kept as a pointer and not owned, so it has to outlive the report. Both checks come first, so a
// refused call leaves the fields unchanged.
void TFormAnivQui::Configurar(const DadosRelatorio* AClientes, const QString& AMes)
{
    if (!AClientes)
        throw ErroSistema(QStringLiteral("A consulta de aniversariantes nao foi informada."));
    if (!AClientes->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de aniversariantes nao esta aberta."));
    FClientes = AClientes;
    FMes = AMes;
    FEmpresa = CabecalhoEmpresa::LerCurtoVariante(Conexao());
}

ModeloRelatorio TFormAnivQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("ANIVERSARIANTES");
    m.filtros = {QStringLiteral("Mes: ") + FMes};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    m.rodape = QStringLiteral("Lumiva Quirvel - aniversariantes");
    ColunaRelatorio nascimento = ColunaCampo("qrdNascimento", QStringLiteral("NASCIMENTO"), 560, 100, "DIA_NASC");
    // Replaces the plain field text with day and month joined, such as "05/03", from two separate
    // columns of the query.
    nascimento.texto = [](const LinhaRelatorio& l) {
        return l.Texto(QStringLiteral("DIA_NASC")) + QLatin1Char('/') + l.Texto(QStringLiteral("MES_NASC"));
    };
    // Each column starts 4 pixels after the end of the one before it: 8 + 70 is followed by 82, 82
    // + 330 by 416 and 416 + 140 by 560. A wider column must push the following ones.
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CODIGO"), 8, 70, "CODIGO"),
        ColunaLivre("qrdNome", QStringLiteral("CLIENTE"), 82, 330, "NOME"),
        ColunaCampo("qrdTelefone", QStringLiteral("TELEFONE"), 416, 140, "TELEFONE"),
        nascimento,
    };
    m.resumo = ResumoContagem(QStringLiteral("Total:"), QStringLiteral("%1 cliente(s)").arg(FClientes ? FClientes->Quantidade() : 0));
    return m;
}

TFormAniv::TFormAniv(QWidget* parent)
    : TelaGerarRelatorio({QStringLiteral("TFormAniv"), QStringLiteral("Aniversariantes"), QStringLiteral("Aniversariantes"),
                          QStringLiteral("Clientes que fazem aniversario no mes"), QStringLiteral("Gerar relatorio"), 18},
                         parent)
{
    edtMes = NovaEdicao(pnlCard, QStringLiteral("edtMes"), 2);
    CampoNumerico(edtMes);
    // Limits the typing to two digits but still lets "00" or "45" through, so MesInformado checks
    // the range again.
    edtMes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtMes));
    edtMes->setText(QStringLiteral("%1").arg(Relogio::Hoje().month(), 2, 10, QLatin1Char('0')));
    AdicionarFiltro(QStringLiteral("Mes de consulta"), edtMes);
    AdicionarNota(QStringLiteral("Informe o mes com dois digitos. Exemplo: 01, 02, 12."));
    Status(QStringLiteral("Informe o mes e gere o relatorio."));
}

// Returns the month from 1 to 12, or 0 for empty or out-of-range text; Gerar treats 0 as the sign
// of bad input.
int TFormAniv::MesInformado() const
{
    bool ok = false;
    const int mes = edtMes->text().trimmed().toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? mes : 0;
}

// Gives the text for the report's filter line: 3 becomes "03 - Marco". The range check protects
// the access to the array of twelve names.
QString TFormAniv::TextoMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12)
        return QStringLiteral("Mes invalido");
    return QStringLiteral("%1 - %2").arg(mes, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(nomes[mes - 1]));
}

// Enter in the month field acts as a click on the generate button. True tells the caller that the
// key was handled; other keys give false.
bool TFormAniv::TeclaFiltro(QObject* alvo, QKeyEvent* tecla)
{
    if (alvo == edtMes && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        btnImprimirClick();
        return true;
    }
    return false;
}

// Checks the month, loads the clients and shows the report only if there are any.
void TFormAniv::Gerar()
{
    const int mes = MesInformado();
    if (mes == 0)
        throw ErroSistema(QStringLiteral("Informe um mes valido entre 01 e 12."));
    // DEPEN4 is compared as text with two digits, so a typed "3" has to become "03" or the query
    // would miss those rows. The same text goes back into the field.
    const QString doisDigitos = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    edtMes->setText(doisDigitos);
    FClientes.CarregarSql(Conexao(),
                          QStringLiteral("SELECT CODIGO, NOME, FAX AS TELEFONE,\nDEPEN3 AS DIA_NASC, DEPEN4 AS MES_NASC\n"
                                         "FROM CLIENTES\nWHERE DEPEN4 = :MES\nORDER BY DEPEN3, NOME"),
                          {{QStringLiteral("MES"), doisDigitos}});
    Status(QStringLiteral("%1 aniversariante(s) localizado(s).").arg(FClientes.Quantidade()));
    if (FClientes.Vazio()) {
        Dialogos::Informacao(QStringLiteral("Nenhum aniversariante encontrado para o mes informado."));
        return;
    }
    // The report is local and points to the member FClientes, which lives as long as this screen
    // and so outlasts it.
    TFormAnivQui relatorio;
    relatorio.Configurar(&FClientes, TextoMes(mes));
    relatorio.Visualizar(this);
}

// ---------------------------------------------------------------------------
// TFormEmails
// ---------------------------------------------------------------------------
TFormEmails::TFormEmails(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEmails"));
    setWindowTitle(QStringLiteral(":: Gerar Endereços de E-mails ::"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(NovoRotulo(this, QStringLiteral("Deve copiar e colar no seu programa de e-mails os endereços")));
    Memo1 = Nomeado(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);
    auto* h = new QHBoxLayout;
    btnVisualizar = NovoBotao(this, QStringLiteral("Gerar lista"), QStringLiteral("btnVisualizar"), true);
    btnVisualizar->setDefault(true);
    btnCancelar = NovoBotao(this, QStringLiteral("Fechar"), QStringLiteral("btnCancelar"), true);
    h->addStretch(1);
    h->addWidget(btnVisualizar);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { btnVisualizarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 380);
}

// Writes one address per line, each followed by a comma, the last included, so the list can be
// pasted as recipients. Empty addresses are skipped and repeated ones stay. Each run replaces the
// previous text.
void TFormEmails::btnVisualizarClick()
{
    QStringList linhas;
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT EMAIL FROM CLIENTES"));
    while (ProximaLinha(q)) {
        const QString email = TextoAparado(q.value(0));
        if (!email.isEmpty())
            linhas << email + QLatin1Char(',');
    }
    q.finish();
    Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
    MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral(" Final do relatório....  "), QStringLiteral("1"));
}
