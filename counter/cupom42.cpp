/*
 * Builds receipts as lists of text lines ColunasCupom characters wide and sends them to a printer
 * or to the preview window. Drawing a sale has two stages: the database is read into a
 * LidoCupomVenda, then the lines are composed from it and the sale's own data without further
 * queries. Text passes through helpers that blank out control characters and cut or break it to
 * the width. Where a finished receipt goes is read from the setup file by DestinoCupom: a printer
 * name, the preview or nowhere.
 */
#include "counter/cupom42.h"

#include "core/relatorio/naoimpresso.h"

#include "core/base/arquivolinhas.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/base/relogio.h"
#include "counter/formvisao.h"
#include "counter/impressao.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

// Both words are compared without regard to case. A destination that matches neither is handed on
// as a printer name.
const QString DestinoVisualizar = QStringLiteral("Visualizar");
const QString DestinoNaoImprimir = QStringLiteral("Nao Imprimir");

// A receipt line is one printed line: control characters (tabs, line
// breaks) inside a text become blanks.
QString SemControles(const QString& texto)
{
    // Each control character is replaced by one blank, so the length stays the same and column
    // counts made from it hold.
    QString t = texto;
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return t;
}

QString Brancos(int quantidade) { return QString(qMax(quantidade, 0), QLatin1Char(' ')); }

// The payment-form code: the first two characters of the listed text as an
// integer, 0 when they are not one.
int CodigoForma(const QString& forma)
{
    // "01 DINHEIRO" gives 1 and "AB" gives 0. CupomVenda leaves out payments whose code is 0.
    bool ok = false;
    const int codigo = forma.left(2).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

bool EhNaoImprimir(const QString& destino) { return destino.compare(DestinoNaoImprimir, Qt::CaseInsensitive) == 0; }
bool EhVisualizar(const QString& destino) { return destino.compare(DestinoVisualizar, Qt::CaseInsensitive) == 0; }

void Visualizar(const Cupom42& cupom, const QString& titulo)
{
    TFormVisao visao(QApplication::activeWindow());
    visao.ConfigurarCupom78(cupom.Linhas(), titulo);
    Dialogos::Executar(visao);
}

void EmitirPara(const QString& destino, const Cupom42& cupom, const QString& titulo)
{
    if (EhNaoImprimir(destino))
        return;
    if (EhVisualizar(destino)) {
        Visualizar(cupom, titulo);
        return;
    }
    Impressao::ImprimirLinhas(destino, cupom.Linhas(), titulo, Impressao::FonteCupom(8));
}

} // namespace

QString CentralizarCupom(const QString& texto)
{
    // Trimmed before the cut, so outer blanks do not use up the width. Only the left side is
    // padded: with 15 spare columns, 7 blanks go in front and nothing is added behind.
    const QString t = SemControles(texto).trimmed().left(ColunasCupom);
    return Brancos((ColunasCupom - t.size()) / 2) + t;
}

QString FormatarLinhaValor(const QString& rotulo, const Dinheiro& valor)
{
    // The amount has priority and is not cut. The label is shortened to leave room for it and one
    // blank: beside "1.234,50" (8 characters) it can take ColunasCupom - 9.
    const QString v = valor.Formatar(u"#,##0.00");
    const QString r = SemControles(rotulo).trimmed().left(qMax(ColunasCupom - 1 - v.size(), 0));
    return r + Brancos(qMax(ColunasCupom - r.size() - v.size(), 1)) + v;
}

void QuebrarLinhaCupom(QStringList& linhas, const QString& texto)
{
    QString resto = SemControles(texto).trimmed();
    while (resto.size() > ColunasCupom) {
        // Looks for the last blank within the width, and the line ends there. A single word longer
        // than the width has none and is cut at the full width.
        const int branco = resto.left(ColunasCupom).lastIndexOf(QLatin1Char(' '));
        const int fim = branco >= 0 ? branco + 1 : ColunasCupom;
        linhas.append(resto.left(fim).trimmed());
        // At least one character is consumed on each pass, so the loop ends. The blanks skipped
        // next keep the rest from starting with one, which would otherwise be found as a break and
        // add an empty line.
        resto = resto.mid(fim);
        int inicio = 0;
        while (inicio < resto.size() && resto.at(inicio).isSpace())
            ++inicio;
        resto = resto.mid(inicio);
    }
    // An empty or blank text adds no line at all, unlike Cupom42::Linha, which adds an empty one.
    if (!resto.isEmpty())
        linhas.append(resto);
}

QString ReguaDuplaCupom() { return QString(ColunasCupom, QLatin1Char('=')); }
QString ReguaSimplesCupom() { return QString(ColunasCupom, QLatin1Char('-')); }

void Cupom42::Linha(const QString& texto)
{
    // A text that fits keeps its leading and inner blanks, which hand-aligned lines need. A longer
    // one loses its outer blanks and is broken into several lines.
    if (texto.size() <= Colunas)
        FLinhas.append(SemControles(texto));
    else
        QuebrarLinhaCupom(FLinhas, texto);
}

void Cupom42::Centralizada(const QString& texto) { FLinhas.append(CentralizarCupom(texto)); }
void Cupom42::Valor(const QString& rotulo, const Dinheiro& valor) { FLinhas.append(FormatarLinhaValor(rotulo, valor)); }
void Cupom42::Quebrada(const QString& texto) { QuebrarLinhaCupom(FLinhas, texto); }
void Cupom42::ReguaDupla() { FLinhas.append(ReguaDuplaCupom()); }
void Cupom42::ReguaSimples() { FLinhas.append(ReguaSimplesCupom()); }

void Cupom42::Encerrar()
{
    FLinhas.append(QString());
    FLinhas.append(QString());
}

// Pads to at least six digits: 42 becomes "000042".
QString NumeroVendaCupom(int venda) { return QStringLiteral("%1").arg(venda, 6, 10, QLatin1Char('0')); }

QString TituloCupomVenda(int venda) { return QStringLiteral("Cupom de venda ") + NumeroVendaCupom(venda); }

void CabecalhoEmpresaCupom(Cupom42& cupom, QSqlDatabase db)
{
    QString empresa, endereco, cidade, estado, cnpj;
    // A missing row and NULL fields both end up as empty texts. Address, place and CNPJ are then
    // left out, while the name line is always written, with a fallback text.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA"));
    if (ProximaLinha(q)) {
        empresa = q.value(0).toString().trimmed();
        endereco = q.value(1).toString().trimmed();
        cidade = q.value(2).toString().trimmed();
        estado = q.value(3).toString().trimmed();
        cnpj = q.value(4).toString().trimmed();
    }
    q.finish();

    cupom.Centralizada(empresa.isEmpty() ? QStringLiteral("LUMIVA QUIRVEL") : empresa);
    if (!endereco.isEmpty())
        cupom.Centralizada(endereco);
    QString local = cidade;
    if (!estado.isEmpty())
        local += QStringLiteral(" - ") + estado;
    if (!local.trimmed().isEmpty())
        cupom.Centralizada(local);
    if (!cnpj.isEmpty())
        cupom.Centralizada(QStringLiteral("CNPJ: ") + cnpj);
}

LidoCupomVenda LerCupomVenda(int vendedor, QSqlDatabase db)
{
    // Fills the header lines and the professional's name but not the items: lido.itens is left for
    // the caller to fill from LerItensCupom.
    LidoCupomVenda lido;
    CabecalhoEmpresaCupom(lido.cabecalho, db);
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), vendedor}});
    // An unknown code leaves the name empty, and CupomVenda then omits the professional's line.
    lido.profissional = ProximaLinha(q) ? q.value(0).toString().trimmed() : QString();
    q.finish();
    return lido;
}

std::vector<ItemCupom> LerItensCupom(int comanda, QSqlDatabase db)
{
    std::vector<ItemCupom> itens;
    // The items come from the live ticket, so they must be read before ExcluirAtendimento removes
    // them; afterwards the list is empty.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT NOMEP, QUANT, VALOR FROM MESA WHERE MESA=:MESA ORDER BY ID"),
                                  {{QStringLiteral("MESA"), comanda}});
    while (ProximaLinha(q))
        itens.push_back({q.value(0).toString().trimmed(), Dinheiro::DeVariant(q.value(1)), Dinheiro::DeVariant(q.value(2))});
    q.finish();
    return itens;
}

Cupom42 CupomVenda(const VendaCupom& venda, QSqlDatabase db)
{
    LidoCupomVenda lido = LerCupomVenda(venda.vendedor, db);
    lido.itens = LerItensCupom(venda.comanda, db);
    return CupomVenda(venda, lido);
}

Cupom42 CupomVenda(const VendaCupom& venda, const LidoCupomVenda& lido)
{
    // Works on a copy of the header lines, so the same lido can be used to draw the receipt again.
    Cupom42 c = lido.cabecalho;
    c.ReguaDupla();
    c.Centralizada(QStringLiteral("CUPOM DE VENDA"));
    c.ReguaSimples();

    // A sale without a valid moment gets the current time, so the receipt still carries a date.
    const QDateTime momento = venda.momento.isValid() ? venda.momento : Relogio::Agora();
    c.Linha(QStringLiteral("Venda: ") + NumeroVendaCupom(venda.venda) + QStringLiteral("   Comanda: ")
            + QString::number(venda.comanda));
    c.Linha(QStringLiteral("Data: ") + momento.toString(QStringLiteral("dd/MM/yyyy  hh:mm")));
    c.Linha(QStringLiteral("Caixa: ") + QString::number(venda.caixa));
    c.Quebrada(QStringLiteral("Cliente: ") + venda.cliente.trimmed());
    if (!lido.profissional.isEmpty())
        c.Quebrada(QStringLiteral("Profissional: ") + lido.profissional);

    c.ReguaSimples();
    c.Linha(QStringLiteral("DESCRICAO"));
    c.Linha(QStringLiteral("QTD x UNIT.") + Brancos(18) + QStringLiteral("TOTAL"));
    c.ReguaSimples();
    for (const ItemCupom& item : lido.itens) {
        c.Quebrada(item.descricao);
        // Quantity and unit price form the label and their product the amount: 2 at 12,50 prints
        // 25,00 at the right edge.
        c.Valor(item.quantidade.Formatar(u"0.###") + QStringLiteral(" x ") + item.unitario.Formatar(u"#,##0.00"),
                item.quantidade * item.unitario);
    }

    c.ReguaSimples();
    // Printed as given with the sale, not added up from the items above.
    c.Valor(QStringLiteral("TOTAL R$"), venda.total);
    c.ReguaSimples();

    // Each form with what its title holds, so the receipt, the closing
    // coupon and the card statement tell the same amounts.
    c.Linha(QStringLiteral("PAGAMENTOS"));
    for (const PagamentoCupom& p : venda.pagamentos) {
        if (CodigoForma(p.forma) > 0 && p.valor > Dinheiro()) {
            // The name is what follows the two-character code: "01 DINHEIRO" prints as "DINHEIRO",
            // and a bare "01" gets the general word.
            QString nome = p.forma.mid(2).trimmed();
            if (nome.isEmpty())
                nome = QStringLiteral("Pagamento");
            c.Valor(nome, p.valor);
        }
    }
    RodapeCupomVenda(c, venda.recebido, venda.total);
    return c;
}

void RodapeCupomVenda(Cupom42& cupom, const Dinheiro& recebido, const Dinheiro& total)
{
    // Received 50,00 for a total of 37,50 gives change of 12,50. When less than the total was
    // received the difference is negative and the change prints as zero.
    const Dinheiro troco = recebido - total;
    cupom.Valor(QStringLiteral("Recebido R$"), recebido);
    cupom.Valor(QStringLiteral("Troco R$"), troco.Negativo() ? Dinheiro() : troco);
    cupom.ReguaDupla();
    cupom.Centralizada(QStringLiteral("Obrigado pela preferencia!"));
    cupom.Centralizada(QStringLiteral("Documento sem valor fiscal"));
    cupom.Encerrar();
}

QString DestinoCupom()
{
    ArquivoLinhas setup(Caminhos::Salao(QStringLiteral("setup.INI")));
    if (setup.Existe() && setup.Carregar() && setup.Quantidade() > 15) {
        const QString destino = setup.Linha(16).trimmed();
        if (!destino.isEmpty())
            return destino;
    }
    return DestinoVisualizar;
}

void EmitirCupom(const Cupom42& cupom, const QString& titulo) { EmitirPara(DestinoCupom(), cupom, titulo); }

bool EmitirCupomOuVisualizar(const Cupom42& cupom, const QString& titulo, const QString& primeiraLinha)
{
    const QString destino = DestinoCupom();
    // A printer that failed: the preview lets the user print the document
    // on another printer or save a copy.
    std::function<void()> visualizar;
    // The preview is offered as a way out just when a real printer was the target and there is
    // something to show; otherwise the function object stays empty.
    if (!EhNaoImprimir(destino) && !EhVisualizar(destino) && !cupom.Vazio())
        visualizar = [&] { Visualizar(cupom, titulo); };
    // The destination read above is reused here, so the choice of a way out and the printing
    // cannot disagree if the setup file changes in between.
    return ImprimirOuEscolher([&] { EmitirPara(destino, cupom, titulo); }, visualizar, Dialogos::Icone::Aviso,
                              primeiraLinha);
}

// Ignores the configured destination: the preview opens even when the setup says not to print.
void VisualizarCupom(const Cupom42& cupom, const QString& titulo) { Visualizar(cupom, titulo); }
