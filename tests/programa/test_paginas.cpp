// Every printed document of the program laid out on a salon day whose texts
// are as long as the tables hold: a 40-character company name and address,
// clients of 40 characters, amounts up to 999.999.999,99, dates with two-digit
// days and months. Each report form is reached from its screen as a user
// reaches it, and its pages are checked as they print: no title, heading,
// date, amount, code or declaration cut with an ellipsis or wider than its
// box, no text over another, no dark band without its captions. Only a free
// text in a fixed column (a name, a history) may be cut, and only while no
// column of its table is wider than its widest value; no address label is
// cut. The cases cover the whole table of report forms, so a new form
// without a case fails.
#include "core/banco/banco.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "core/relatorio/membrosrelatorio.h"
#include "core/relatorio/paginador.h"
#include "core/relatorio/relatoriosaida.h"
#include "clients/etiquetas.h"
#include "clients/formficcli.h"
#include "clients/precos.h"
#include "clients/retorno.h"
#include "counter/formfecha.h"
#include "counter/formrecupom.h"
#include "counter/formvisao.h"
#include "finance/formcontche.h"
#include "finance/formdesp.h"
#include "finance/formficmovx.h"
#include "finance/relpagar.h"
#include "finance/relperiodox.h"
#include "finance/relreceber.h"
#include "finance/relreceberantigo.h"
#include "reports/listagens.h"
#include "reports/relvendas.h"
#include "reports/retornos.h"
#include "staff/formcomissao.h"
#include "staff/formdebcrefunc.h"
#include "staff/formvalefic.h"
#include "stock/formestmin.h"
#include "stock/formficmov2.h"
#include "stock/formimprap.h"
#include "stock/formlistgeral.h"
#include "stock/relestoque.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/capturaprevia.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;
using PassosDialogos::Mostrar;

namespace {

// The day every case runs on: init() sets the test clock to 23:59 of it. Day and month both have
// two digits, so a printed date takes its full width. Moving it means moving the dates typed into
// the screens in Caminhos() too, and the date in the file name that tituloEmUmaLinha expects.
const QDate Hoje(2026, 12, 28);
// A day of the same year as Hoje, in December unless a month is given: Dia(27) is 27/12/2026 and
// Dia(30, 11) is 30/11/2026. An impossible day gives an invalid QDate, not an error.
QDate Dia(int dia, int mes = 12) { return QDate(2026, mes, dia); }

// The texts, each as long as its column holds.
const QString Empresa = QStringLiteral("STUDIO DE BELEZA MARIA APARECIDA LTDA ME");
const QString Endereco = QStringLiteral("AVENIDA BRIGADEIRO LUIS ANTONIO, 2367-AP");
const QString Cidade = QStringLiteral("SANTA BARBARA DOESTE");
const QString Cliente1 = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA");
const QString Cliente2 = QStringLiteral("JOSEFINA CONCEICAO DE ALBUQUERQUE NEVES");
const QString Profissional1 = QStringLiteral("PATRICIA GOMES FERREIRA SOUZA");
const QString Profissional2 = QStringLiteral("ANA PAULA CRISTINA DE ALMEIDA");
const QString Fornecedor1 = QStringLiteral("DISTRIBUIDORA DE COSMETICOS BELA PELE LT");
const QString Produto1 = QStringLiteral("KIT HIDRATACAO PROFUNDA OLEO DE ARGAN 1L");
const QString Produto2 = QStringLiteral("ESCOVA PROGRESSIVA COM QUERATINA E ARGAN");
const QString Codigo1 = QStringLiteral("7891234567895");
const QString Codigo2 = QStringLiteral("78912345678901");
const QString Email = QStringLiteral("maria.aparecida.oliveira@provedor.com.br");
// Kept as text with a decimal point, so it reaches the database without passing through a
// floating-point number. The screens and receipts show it as 999.999.999,99, the form that
// cupomSemTextoCortado looks for.
const char* const Maximo = "999999999.99";

// ---------------------------------------------------------------------------
// The salon day
// ---------------------------------------------------------------------------
void Inserir(const QString& tabela, const QVariantMap& colunas)
{
    // One list gives both the column names and the placeholders, so they pair up whatever order
    // the map keeps. With CODIGO and NOME for TIPOS the statement becomes INSERT INTO TIPOS (ID,
    // CODIGO, NOME) VALUES (GEN_ID(TIPOS, 1), :CODIGO, :NOME). The table needs a generator of its
    // own name, and the map at least one column, or the SQL is malformed.
    const QStringList nomes = colunas.keys();
    ExecutarNomeadoSemLinhas(Conexao(),
                             QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (GEN_ID(%1, 1), :%3)")
                                 .arg(tabela, nomes.join(QStringLiteral(", ")), nomes.join(QStringLiteral(", :"))),
                             colunas);
}

// Fills the tables for every case of this test: first the registers (company, clients, products,
// suppliers), then the movements that point to them by code. Several UPDATE statements have no
// WHERE and change every row present at that moment, so their place in the sequence matters as
// much as their values.
void DiaLongo()
{
    // Stands for a column left NULL in the calls below, which is not the same as an empty text or
    // a zero.
    const QVariant nulo;
    DiaSalao dia;
    // Two cash registers: 1234566 closed on the 27th and 1234567 open on the 28th. The sales,
    // expenses and cheque below are booked in these two, and the screens that ask for a register
    // range are given the same numbers.
    dia.Empresa(Empresa, Endereco, Cidade, QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"),
                QStringLiteral("123.456.789.110"))
        .Numerador(999998)
        .CaixaFechado(1234566, Maximo, Dia(27))
        .CaixaAberto(1234567, Maximo, Dia(28))
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO DE CREDITO"), QStringLiteral("C"))
        .FormaPagamento(3, QStringLiteral("CARTAO DE DEBITO"), QStringLiteral("C"))
        .FormaPagamento(4, QStringLiteral("CONTA CORRENTE CLIEN"), QStringLiteral("N"))
        .FormaPagamento(5, QStringLiteral("PIX TRANSFERENCIA"), QStringLiteral("S"))
        .FormaPagamento(6, QStringLiteral("CHEQUE PRE DATADO"), QStringLiteral("N"))
        .FormaPagamento(7, QStringLiteral("VALE PRESENTE"), QStringLiteral("S"))
        .Cliente(999998, Cliente1)
        .Cliente(999999, Cliente2)
        .Profissional(999998, Profissional1)
        .Profissional(999999, Profissional2)
        .Produto(Codigo1, Produto1, Maximo, "9")
        .Produto(Codigo2, Produto2, "1234.56", "-12.5")
        .Fornecedor(999998, Fornecedor1, QStringLiteral("12.345.678/0001-90"))
        .Fornecedor(999999, QStringLiteral("IMPORTADORA E DISTRIBUIDORA DE PRODUTOS"), QStringLiteral("98.765.432/0001-10"))
        .TipoBaixa(1, QStringLiteral("TRANSFERENCIA BANCAR"))
        .TipoBaixa(2, QStringLiteral("DINHEIRO"));
    // Both groups go in under the same name and the next statement renames the second, so the
    // listings by group have two different headings, each of 20 characters.
    for (const char* grupo : {"1", "2"})
        Inserir(QStringLiteral("TIPOS"), {{QStringLiteral("CODIGO"), QString::fromLatin1(grupo)},
                                          {QStringLiteral("NOME"), QStringLiteral("CABELOS E TRATAMENTO")}});
    Executar(QStringLiteral("UPDATE TIPOS SET NOME = 'UNHAS MAOS PES ESTET' WHERE CODIGO = 2"));
    // Runs for the two clients that exist so far. DEPEN3 and DEPEN4 repeat the day and month of
    // NASC, 28 and 12, and December is the month the TFormAnivQui case types. Client 999997 is
    // created further down and gets just a phone and an e-mail.
    for (const QString& c : {QStringLiteral("999998"), QStringLiteral("999999")})
        Executar(QStringLiteral("UPDATE CLIENTES SET ENDERECO = 'RUA PROFESSORA MARIA JOSE BARONE FERNANDES, 1234', "
                                "CIDADE = 'SANTA BARBARA DOESTE', ESTADO = 'SP', CEP = '13456-789', "
                                "FONE = '(019) 99876-5432', FAX = '(019) 98765-4321', CNPJ = '12.345.678/0001-90', "
                                "ESTADUAL = '123.456.789.110', CPF = '123.456.789-01', EMAIL = ?, "
                                "DEPEN3 = '28', DEPEN4 = '12', NASC = '1980-12-28', LIMITE = 999999999.99 "
                                "WHERE CODIGO = ?"),
                 {Email, c.toInt()});
    // Without a WHERE it gives both suppliers the same address, phones and state registration; the
    // names and CNPJ numbers set above stay different.
    Executar(QStringLiteral("UPDATE FORNECEDOR SET ENDERECO = 'AVENIDA DOS AUTONOMISTAS, 4567 - SALA 12', "
                            "CIDADE = 'SANTA BARBARA DOESTE', ESTADO = 'SP', CEP = '13456-789', "
                            "FONE = '(019) 99876-5432', FAX = '(019) 98765-4321', ESTADUAL = '123.456.789.110'"));
    // A stock worth up to 999.999.999,99: the price of the first, the
    // quantity of the second.
    Executar(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 1, CUSTO = 99999.99, MINIMO = 99999.999, ESTOQUE = ESTGERAL, "
                            "UNIDADE = 'UN', ENTRADA = 99999.999, FORNECEDOR = 999998"));
    // Must follow the UPDATE of all products, which would otherwise put this one back in class 1
    // with the other cost. Its stock at its sale price is 99999.999 x 9999.99, about
    // 999.998.990,00: nine digits before the comma reached through the quantity rather than the
    // price.
    Executar(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 2, VALOR = 9999.99, CUSTO = 999.99, ESTGERAL = 99999.999, "
                            "ESTOQUE = 99999.999 WHERE CODIGO = ?"),
             {Codigo2});
    Executar(QStringLiteral("UPDATE VENDEDOR SET VALOR = 45.5, ALUGUEL = 99999.99"));

    // A sale of 999.999.999,99 in each of the last two cash registers, with
    // its titles (one per payment form: the first takes what the others
    // leave), its line and its stock movements, as the posting writes them.
    for (int k = 0; k < 2; ++k) {
        // The first pass writes sale 999998 in register 1234567, for Cliente1 on the 28th; the
        // second writes sale 999999 in register 1234566, for Cliente2 on the 27th. The sale number
        // rises while the register and the date go back.
        const int nota = 999998 + k;
        const int caixa = 1234567 - k;
        const QString cliente = k == 0 ? Cliente1 : Cliente2;
        Inserir(QStringLiteral("FATURA"), {{QStringLiteral("NOTA"), nota},
                                           {QStringLiteral("DATA"), Dia(28 - k)},
                                           {QStringLiteral("CLIENTE"), cliente},
                                           {QStringLiteral("VALOR"), Maximo},
                                           {QStringLiteral("VENDEDOR"), 999998},
                                           {QStringLiteral("CODCLIENTE"), 999998 + k},
                                           {QStringLiteral("CAIXA"), caixa}});
        // The seven payment forms are split between the two sales, so each form has exactly one
        // title in the day.
        const QList<int> formas = k == 0 ? QList<int>{1, 2, 3, 4} : QList<int>{5, 6, 7};
        for (int forma : formas) {
            const bool primeira = forma == formas.first();
            // The first title closes the sum. For sale 999998, 999629629.65 plus three times
            // 123456.78 is 999999999.99; for sale 999999, 999753086.43 plus twice 123456.78 gives
            // the same. Adding or removing a form means working out the first amount again.
            const char* valor = !primeira ? "123456.78" : (k == 0 ? "999629629.65" : "999753086.43");
            // The number joins form and sale with leading zeros, such as 01-999998. Forms 4 and 6
            // pass a null date where the others pass the day of the sale, which leaves one title
            // of that kind in each sale.
            dia.TituloReceber(QStringLiteral("%1-%2").arg(forma, 2, 10, QLatin1Char('0')).arg(nota, 6, 10, QLatin1Char('0')),
                              999998 + k, cliente, Dia(28 - k), Dia(28), forma == 4 || forma == 6 ? QDate() : Dia(28 - k),
                              valor, nota, "12345.67", 999998, forma);
        }
        // The titles were created without naming a register, so it is set here for all titles of
        // the sale at once. It has to come after the loop: before it there would be no row with
        // this NFISCAL to update.
        Executar(QStringLiteral("UPDATE RECARQ SET CAIXA = ?, CAIXABAIXA = ? WHERE NFISCAL = ?"), {caixa, caixa, nota});
        // The service line is created first and then completed by the UPDATE below, which finds it
        // through CONTROLE, the sale number passed here as the first argument.
        dia.Servico(nota, 1, caixa, Maximo, 999998 + k);
        Executar(QStringLiteral("UPDATE SERVICO SET DATA = ?, CLIENTE = ?, SERVICO = ?, SERVICONOME = ?, COMISSAO = 45.5 "
                                "WHERE CONTROLE = ?"),
                 {Dia(28 - k), 999998 + k, Codigo1, Produto1, nota});
        // Each sale moves both products. The history is cut to 50 characters because the whole
        // text would be longer: "VENDA NF 999998 " takes 16 and the client's name up to 40.
        for (const QString& codigo : {Codigo1, Codigo2})
            Inserir(QStringLiteral("ESTFIC"), {{QStringLiteral("CODIGO"), codigo},
                                               {QStringLiteral("DATA"), Dia(28 - k)},
                                               {QStringLiteral("HISTORICO"), QStringLiteral("VENDA NF %1 %2").arg(nota).arg(cliente).left(50)},
                                               {QStringLiteral("ENTRADA"), 0},
                                               {QStringLiteral("SAIDA"), "9999.999"},
                                               {QStringLiteral("NFISCAL"), nota},
                                               {QStringLiteral("VENDEDOR"), 999998},
                                               {QStringLiteral("VALOR"), "99999.99"},
                                               {QStringLiteral("CLIENTE"), 999998 + k},
                                               {QStringLiteral("CAIXA"), caixa}});
    }
    // A purchase and an older sale of the stock card.
    for (const QString& codigo : {Codigo1, Codigo2}) {
        // The purchase brings in 99999.999 units and names neither a client nor a register, unlike
        // the sales around it. Its history is also longer than 50 characters before the cut, 18
        // for the prefix and 40 for the supplier.
        Inserir(QStringLiteral("ESTFIC"), {{QStringLiteral("CODIGO"), codigo},
                                           {QStringLiteral("DATA"), Dia(10)},
                                           {QStringLiteral("HISTORICO"), (QStringLiteral("COMPRA NF 9999999 ") + Fornecedor1).left(50)},
                                           {QStringLiteral("ENTRADA"), "99999.999"},
                                           {QStringLiteral("SAIDA"), 0},
                                           {QStringLiteral("NFISCAL"), 9999999},
                                           {QStringLiteral("VALOR"), "9999.99"}});
        // Dated 30 November, so a period starting on 1 December leaves it out while the one of
        // PeriodoDoMes takes it in. Its sale number, 999990, has no row in FATURA: the movement
        // exists in the stock card alone.
        Inserir(QStringLiteral("ESTFIC"), {{QStringLiteral("CODIGO"), codigo},
                                           {QStringLiteral("DATA"), Dia(30, 11)},
                                           {QStringLiteral("HISTORICO"), (QStringLiteral("VENDA NF 999990 ") + Cliente1).left(50)},
                                           {QStringLiteral("ENTRADA"), 0},
                                           {QStringLiteral("SAIDA"), "1"},
                                           {QStringLiteral("NFISCAL"), 999990},
                                           {QStringLiteral("VALOR"), Maximo},
                                           {QStringLiteral("CLIENTE"), 999998},
                                           {QStringLiteral("CAIXA"), 1234566}});
    }
    // A client who has not come back for two months.
    dia.Cliente(999997, QStringLiteral("ANTONIA APARECIDA FERREIRA DOS SANTOS ME"));
    // This client was created after the UPDATE of the clients' addresses, so the phone and the
    // e-mail are set separately and the address stays as DiaSalao leaves it.
    Executar(QStringLiteral("UPDATE CLIENTES SET FONE = '(019) 99876-5432', EMAIL = ? WHERE CODIGO = 999997"), {Email});
    // The one stock movement of client 999997, dated 28 October, exactly two months before Hoje.
    // The other two clients have movements on 27 or 28 December. A later movement for this client
    // would take away the absence that the return listing needs.
    Inserir(QStringLiteral("ESTFIC"), {{QStringLiteral("CODIGO"), Codigo1},
                                       {QStringLiteral("DATA"), Dia(28, 10)},
                                       {QStringLiteral("HISTORICO"), QStringLiteral("VENDA NF 999980")},
                                       {QStringLiteral("ENTRADA"), 0},
                                       {QStringLiteral("SAIDA"), "1"},
                                       {QStringLiteral("NFISCAL"), 999980},
                                       {QStringLiteral("VALOR"), Maximo},
                                       {QStringLiteral("CLIENTE"), 999997},
                                       {QStringLiteral("CAIXA"), 1234565}});

    // Current-account entries of the clients.
    dia.TituloReceber(QStringLiteral("CC-9999999"), 999998, QStringLiteral(":AJUSTE DE SALDO DO MES DE NOVEMBRO"), Dia(10),
                      Dia(30), {}, Maximo);
    // The second entry carries a date in the place where the first passes an empty one, so the
    // account has one entry of each kind, with a large and a small amount.
    dia.TituloReceber(QStringLiteral("CC-9999998"), 999998, QStringLiteral(":PAGAMENTO EM DINHEIRO NO BALCAO"), Dia(11),
                      Dia(11), Dia(11), "1234.56");

    // Payables with their movements.
    for (int k = 0; k < 3; ++k) {
        // Gives NF-999990/12, NF-999991/12 and NF-999992/12. The first is plain, the second
        // carries a name of its own in place of the null, and the third has a settlement date and
        // the settlement type 1 registered above.
        const QString duplicata = QStringLiteral("NF-99999%1/12").arg(k);
        dia.TituloPagar(duplicata, 999998, k == 1 ? QVariant(QStringLiteral("FILIAL DE COSMETICOS BELA PELE")) : nulo,
                        Dia(1), Dia(28), k == 2 ? Dia(28) : QDate(), Maximo, "12345.67", k == 2 ? 1 : nulo);
        // Each title gets its debit on the 1st, on the same number, so the supplier's card and the
        // list of payables tell the same story.
        dia.MovimentoPagar(999998, duplicata, Dia(1), QStringLiteral("D"), Maximo, nulo, Dia(28));
    }
    // The credit that matches the third title, the one given a settlement date in the loop. The
    // number is written out here, so a change to the pattern in the loop has to be repeated.
    dia.MovimentoPagar(999998, QStringLiteral("NF-999992/12"), Dia(28), QStringLiteral("C"), Maximo, "12345.67", Dia(28));
    // A debit from November with no title of its own. It falls inside the period that starts on 1
    // November and gives the card a second month.
    dia.MovimentoPagar(999998, QStringLiteral("NF-999900/11"), Dia(20, 11), QStringLiteral("D"), Maximo, nulo, Dia(30, 11));

    // Professionals' account.
    for (int k = 0; k < 2; ++k)
        Inserir(QStringLiteral("VALES"), {{QStringLiteral("CODIGO"), 999998},
                                          {QStringLiteral("DATA"), Dia(28 - k * 10)},
                                          {QStringLiteral("HISTORICO"), QStringLiteral("ADIANTAMENTO PARA COMPRA DE MATERIAL DE ")},
                                          {QStringLiteral("DEBITO"), k == 0 ? QVariant(Maximo) : QVariant()},
                                          {QStringLiteral("CREDITO"), k == 1 ? QVariant("12345678.90") : QVariant()}});
    Inserir(QStringLiteral("VALES"), {{QStringLiteral("CODIGO"), 999998},
                                      {QStringLiteral("DATA"), Dia(10, 11)},
                                      {QStringLiteral("HISTORICO"), QStringLiteral("SALDO ANTERIOR")},
                                      {QStringLiteral("DEBITO"), Maximo}});

    // Expenses, cheques, return history.
    for (int caixa : {1234566, 1234567})
        Inserir(QStringLiteral("DESPLOJA"), {{QStringLiteral("DATA"), Dia(28)},
                                             {QStringLiteral("HISTORICO"), QStringLiteral("MANUTENCAO DO AR CONDICIONADO DA SALA 12")},
                                             {QStringLiteral("VALOR"), Maximo},
                                             {QStringLiteral("CAIXA"), caixa}});
    // Tied to sale 999998 and to the open register 1234567. The issuer's name is the client's cut
    // to 30 characters, and the number fields are filled with nines to take their full width.
    Inserir(QStringLiteral("CHEQUES"), {{QStringLiteral("BANCO"), 999},
                                        {QStringLiteral("CHEQUE"), 9999999},
                                        {QStringLiteral("CONTA"), 99999999},
                                        {QStringLiteral("EMISSAO"), Dia(28)},
                                        {QStringLiteral("VENCIMENTO"), Dia(28)},
                                        {QStringLiteral("VALOR"), Maximo},
                                        {QStringLiteral("JUROS"), "12345.67"},
                                        {QStringLiteral("CODCLI"), 999998},
                                        {QStringLiteral("NOMEEMITENTE"), QStringLiteral("MARIA APARECIDA DOS SANTOS OLI")},
                                        {QStringLiteral("FATURA"), QStringLiteral("999998")},
                                        {QStringLiteral("TERMINAL"), 999998},
                                        {QStringLiteral("CAIXA"), 1234567}});
    // One return for each of the two clients with a full address, dated inside December, the
    // period typed by both the TFormVisHistQui and the TFormHisEtiQui cases.
    for (int k = 0; k < 2; ++k)
        Inserir(QStringLiteral("HISTORICO"), {{QStringLiteral("DATA"), Dia(28)},
                                              {QStringLiteral("VALIDADE"), Dia(28)},
                                              {QStringLiteral("SERVICO"), QStringLiteral("HIDRATACAO COM OLEO DE ARGAN E")},
                                              {QStringLiteral("FUNCIONARIO"), Profissional1},
                                              {QStringLiteral("OBS1"), QStringLiteral("TRAZER O PRODUTO QUE COMPROU N")},
                                              {QStringLiteral("OBS2"), QStringLiteral("LIGAR UM DIA ANTES DO RETORNO ")},
                                              {QStringLiteral("CLIENTE"), 999998 + k}});
}

// ---------------------------------------------------------------------------
// The check of a document
// ---------------------------------------------------------------------------
QString Descrever(const ItemPagina& i)
{
    // Both values go into a single arg() call, so a percent sign followed by a digit in the
    // printed text is left as it is. An item without a name is shown by its text alone, with no
    // empty parentheses.
    return QStringLiteral("\"%1\"%2").arg(i.texto, i.nome.isEmpty() ? QString() : QStringLiteral(" (") + i.nome + QLatin1Char(')'));
}

// Sheets where Defeitos treats even a free text as one that must print whole. The entries are
// compared with folha.nome, so a sheet renamed elsewhere would quietly fall back to the looser
// rule.
const QStringList EtiquetasEndereco{QStringLiteral("TFormHisEtiQui"), QStringLiteral("TFormHisEtiQui2")};

// The columns of a table with the room each leaves unused: its width less
// its widest value (detail cells and subtotals, over every page, each digit
// as wide as the widest: an amount's column holds any amount of as many
// digits) and the
// widest word of its caption (a caption may wrap), with the cell's inner
// margins; and the tops of the lines where each prints within its pages.
struct SobraColuna {
    // Used to name the column in the message about a cut text.
    QString titulo;
    // In pixels; negative when the widest value or caption word does not fit the column with its
    // margins.
    double sobra = 0;
    // The top is rounded to a whole pixel, and Defeitos rounds the same way when it looks a line
    // up. Changing one rounding alone would make the lookups miss.
    QSet<QPair<int, int>> linhas; // page, top
};
// Returns one entry per column of the sheet, in the sheet's order. A column in which nothing
// printed keeps an empty set of lines, so it can never be held against a cut text, however wide it
// is.
QList<SobraColuna> SobraDasColunas(const DocumentoRelatorio& documento)
{
    // The text box of a cell starts 3 px inside the column and ends 3 px before its end; the extra
    // pixel makes a total of 7 to take off the width.
    constexpr double Folga = 3, Borda = 2 * Folga + 1;
    QList<SobraColuna> sobras;
    for (const ColunaFolha& c : documento.folha.colunas) {
        SobraColuna s;
        s.titulo = c.titulo;
        double largura = 0;
        for (const QString& palavra : c.titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            largura = std::max(largura, LarguraTextoRelatorio(FonteItem::PequenaSemi, palavra));
        // An item carries no column number, so it is matched by its place: a column at x = 100 and
        // 80 px wide owns the texts whose box starts at 103 and is 74 px wide, within half a
        // pixel. A text that spans several columns matches none and does not count.
        for (const PaginaRelatorio& p : documento.paginas)
            for (const ItemPagina& i : p.itens)
                if (i.tipo == ItemPagina::Texto && (i.banda == Banda::Detalhe || i.banda == Banda::RodapeGrupo)
                    && qAbs(i.ret.left() - Folga - c.x) < 0.5 && qAbs(i.ret.width() + 2 * Folga - c.largura) < 0.5) {
                    // Measured with wide digits, so a value full of narrow ones does not make the
                    // column look roomier than it is for other amounts of the same length.
                    largura = std::max(largura, LarguraDigitosLargos(i.fonte, i.texto));
                    s.linhas.insert({p.numero, qRound(i.ret.top())});
                }
        // A column of 100 px whose widest value takes 80 has 100 - 80 - 7 = 13 px to spare.
        s.sobra = c.largura - largura - Borda;
        sobras.append(s);
    }
    return sobras;
}

// The faults of a document's pages.
QStringList Defeitos(const DocumentoRelatorio& documento)
{
    // Gathers every fault instead of stopping at the first, so one run shows all that is wrong
    // with a document. An empty list means the document passed.
    QStringList defeitos;
    // A free text may be cut only when no column printed on its line has
    // room to spare.
    const QList<SobraColuna> sobras = SobraDasColunas(documento);
    // Finds the first column with more than 2 px to spare that printed on the same page and line
    // as the item, and describes it. An empty answer means no such column, and the cut is then
    // accepted. The 2 px absorb differences of rounding and measuring.
    const auto comSobra = [&](int pagina, const ItemPagina& i) {
        for (const SobraColuna& c : sobras)
            if (c.sobra > 2 && c.linhas.contains({pagina, qRound(i.ret.top())}))
                return QStringLiteral("\"%1\" tem %2 px sobrando").arg(c.titulo).arg(c.sobra, 0, 'f', 0);
        return QString();
    };
    for (const PaginaRelatorio& p : documento.paginas) {
        const QString pagina = QStringLiteral("página %1: ").arg(p.numero);
        // What a text really covers on the sheet, with the item it came from for the message. The
        // pointer refers to the page's own list, which does not change while the page is checked.
        struct Tinta {
            QRectF ret;
            const ItemPagina* item;
        };
        QList<Tinta> tintas;
        for (const ItemPagina& i : p.itens) {
            // Rectangles and blank texts leave no ink, so they can neither be cut nor overlap
            // anything. The dark bands are looked at separately below.
            if (i.tipo != ItemPagina::Texto || i.texto.trimmed().isEmpty())
                continue;
            SaidaRelatorio::TextoComposto t;
            // A text that cannot be composed is a fault in itself. It is left out of the remaining
            // checks because there is no position or width to check.
            if (!SaidaRelatorio::ComporTexto(i, t, true)) {
                defeitos << pagina + Descrever(i) + QStringLiteral(" não pôde ser composto");
                continue;
            }
            // The width of the whole text before any cut, to be compared with the box; t.largura
            // further down is the width of what was composed.
            const double largura = LarguraTextoRelatorio(i.fonte, i.texto);
            // An address label is mailed: none of its texts may be cut.
            const bool livre = i.Livre() && !EtiquetasEndereco.contains(documento.folha.nome);
            // Being cut is not enough for a free text to fail: the line must also have a column
            // with room that could have been given to it.
            if (livre && t.reticencias)
                if (const QString sobra = comSobra(p.numero, i); !sobra.isEmpty())
                    defeitos << pagina + Descrever(i) + QStringLiteral(" cortado enquanto a coluna ") + sobra;
            // For titles, dates, amounts and codes any ellipsis is a fault. Without one, a text
            // more than half a pixel wider than its box is a fault too, since it runs out of the
            // box instead of being shortened. The else keeps one text from being reported twice.
            if (!livre) {
                if (t.reticencias)
                    defeitos << pagina + Descrever(i)
                                    + QStringLiteral(" cortado: %1 px numa caixa de %2 px").arg(largura, 0, 'f', 0).arg(i.ret.width(), 0, 'f', 0);
                else if (largura > i.ret.width() + 0.5)
                    defeitos << pagina + Descrever(i)
                                    + QStringLiteral(" mais largo que a caixa: %1 px em %2 px").arg(largura, 0, 'f', 0).arg(i.ret.width(), 0, 'f', 0);
            }
            // The composed origin lies on the baseline, so the top is one ascent above it: with a
            // baseline at 100, an ascent of 10 and a descent of 3 the ink goes from 90 to 103. The
            // box is not used here because boxes may overlap while their texts do not.
            const QRectF tinta(t.origem.x(), t.origem.y() - t.fonte.ascent(), t.largura, t.fonte.ascent() + t.fonte.descent());
            // Half a pixel of tolerance on the left, right and bottom edges keeps a text that ends
            // exactly on the edge from failing through rounding.
            if (tinta.left() < -0.5 || tinta.right() > documento.folha.tamanho.width() + 0.5
                || tinta.bottom() > documento.folha.tamanho.height() + 0.5)
                defeitos << pagina + Descrever(i) + QStringLiteral(" fora da folha");
            tintas.append({tinta, &i});
        }
        // Starting b after a compares each pair once and no text with itself. The list is rebuilt
        // for every page, so texts of different pages are not compared.
        for (qsizetype a = 0; a < tintas.size(); ++a)
            for (qsizetype b = a + 1; b < tintas.size(); ++b) {
                // The shared area must exceed half a pixel in both directions. Two lines that
                // merely touch, or neighbouring columns that share an edge, are accepted.
                const QRectF comum = tintas.at(a).ret.intersected(tintas.at(b).ret);
                if (comum.width() > 0.5 && comum.height() > 0.5)
                    defeitos << pagina + Descrever(*tintas.at(a).item) + QStringLiteral(" sobre ")
                                    + Descrever(*tintas.at(b).item);
            }
        // A dark band carries its captions.
        for (const ItemPagina* r : p.Itens(Banda::Colunas, ItemPagina::Retangulo)) {
            // One caption with visible text that meets the rectangle is enough. The caption's box
            // is compared here, not its ink.
            bool comTexto = false;
            for (const ItemPagina* i : p.Itens(Banda::Colunas, ItemPagina::Texto))
                comTexto = comTexto || (!i->texto.trimmed().isEmpty() && r->ret.intersects(i->ret));
            if (!comTexto)
                defeitos << pagina + QStringLiteral("faixa escura dos títulos sem texto");
        }
    }
    return defeitos;
}

// ---------------------------------------------------------------------------
// How each document is reached
// ---------------------------------------------------------------------------
struct Captura {
    // Borrowed from the test's environment and not owned. It has to be set before a path runs,
    // because Previa() uses it without checking.
    RegistroDialogos* dialogos = nullptr;
    // In the order they were printed. A path may add more than one, as the client card does for
    // its two types; each of them is checked.
    QList<DocumentoRelatorio> documentos;

    // The preview the action opens.
    void Previa(const std::function<void()>& acao)
    {
        // The handler is registered before the action because the preview is modal: once it is
        // open, the action does not return until the dialog is answered. The handler fills doc
        // during the action. If no preview opened, doc stays without pages and nothing is added,
        // which the test reports as no document printed.
        auto doc = std::make_shared<DocumentoRelatorio>();
        dialogos->Depois(CapturaPrevia::Guardar(*doc));
        acao();
        if (!doc->paginas.isEmpty())
            documentos.append(*doc);
    }
    // What the action prints without a preview.
    void Impressao(const std::function<void()>& acao)
    {
        // The print hook receives the sheet and walks through the pages, copying each into doc, so
        // the pages can be checked exactly like those of a preview and no printer is involved.
        DocumentoRelatorio doc;
        SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString&) {
            doc.folha = f.folha;
            f.percorrer([&](const PaginaRelatorio& p) { doc.paginas.append(p); });
        });
        acao();
        // The hook holds a reference to the local doc, so it has to be removed before this method
        // returns.
        SaidaRelatorio::DefinirImpressao({});
        if (!doc.paginas.isEmpty())
            documentos.append(doc);
    }
};

using Caminho = std::function<void(Captura&)>;

// Opens a filter screen, applies the case's filters, refreshes the list and asks for the preview,
// in that order, so that the document is built from the filters just set. Without filters the
// screen prints with the values it opens with.
template <class Tela>
void FiltroRelatorio(Captura& c, const std::function<void(Tela&)>& filtros = {})
{
    Tela tela;
    Mostrar(tela);
    if (filtros)
        filtros(tela);
    // Decided at compile time: a screen that does not derive from TFormFiltroRelatorio need not
    // have a btnAtualizar at all, and an ordinary if would not compile for it.
    if constexpr (std::is_base_of_v<TFormFiltroRelatorio, Tela>)
        Clicar(tela.btnAtualizar);
    c.Previa([&] { Clicar(tela.btnVisualizar); });
}

// Despite the name the period covers two months, from 1 November to 31 December. It takes in the
// November entries of the day and leaves out the movement of 28 October.
void PeriodoDoMes(QDateEdit* inicial, QDateEdit* final)
{
    inicial->setDate(Dia(1, 11));
    final->setDate(Dia(31));
}

// Each report form (and the label sheets) with the way its screen prints it.
QList<QPair<QString, Caminho>> Caminhos()
{
    // The key has a double use: it must be the form's name in MembrosRelatorio() and also the
    // folha.nome of every document the path prints. The paths do not run here; the list is built
    // again each time it is asked for.
    QList<QPair<QString, Caminho>> r;
    const auto titulosPagar = [](TFormFiltroTitulosPagar& t) {
        PeriodoDoMes(t.dtInicial, t.dtFinal);
        t.cbSituacao->setCurrentText(QStringLiteral("Todos"));
    };
    r.append({"TFormRelPPerQui", [=](Captura& c) { FiltroRelatorio<TFormRelPeriodoX>(c, titulosPagar); }});
    r.append({"TFormRelPEmiQui", [=](Captura& c) { FiltroRelatorio<TFormRelEmiX>(c, titulosPagar); }});
    r.append({"TFormRelRPCli", [=](Captura& c) { FiltroRelatorio<TFormRelPorCliX>(c, titulosPagar); }});
    r.append({"TFormRelPBaiQui", [](Captura& c) {
                  FiltroRelatorio<TFormRelBaixaX>(c, [](TFormRelBaixaX& t) { PeriodoDoMes(t.dtInicial, t.dtFinal); });
              }});
    // The situation is chosen by position, the last entry, so adding an entry at the end of the
    // list changes what this case prints.
    r.append({"TFormRelPagQui", [](Captura& c) {
                  FiltroRelatorio<TFormRelPag>(c, [](TFormRelPag& t) {
                      PeriodoDoMes(t.dtInicial, t.dtFinal);
                      t.cbSituacao->setCurrentIndex(t.cbSituacao->count() - 1);
                  });
              }});
    r.append({"TFormRelRBaiQui", [](Captura& c) { FiltroRelatorio<TFormRelBaixa>(c); }});
    // The client's code is confirmed with Return, as a user would do, before the helper goes on to
    // the preview.
    r.append({"TFormRelREmiQui", [](Captura& c) {
                  FiltroRelatorio<TFormRelEmi>(c, [](TFormRelEmi& t) {
                      Digitar(t.edCliente, QStringLiteral("999998"));
                      QTest::keyClick(t.edCliente, Qt::Key_Return);
                  });
              }});
    // The supplier is loaded before the period is set, and the preview is asked for with Ctrl+R
    // sent to the search field, so this case depends on the shortcut as well as on the report.
    r.append({"TFormFicPQui", [](Captura& c) {
                  TFormFicMovX tela;
                  Mostrar(tela);
                  Digitar(tela.edPesquisa, QStringLiteral("999998"));
                  Clicar(tela.btnAtualizar);
                  PeriodoDoMes(tela.dtInicial, tela.dtFinal);
                  c.Previa([&] { QTest::keyClick(tela.edPesquisa, Qt::Key_R, Qt::ControlModifier); });
              }});
    r.append({"TFormValeFicQui", [](Captura& c) {
                  TFormValeFic tela;
                  Mostrar(tela);
                  Digitar(tela.edPesquisa, QStringLiteral("999998"));
                  Clicar(tela.btnAtualizarLista);
                  PeriodoDoMes(tela.dtInicial, tela.dtFinal);
                  c.Previa([&] { QTest::keyClick(tela.edPesquisa, Qt::Key_R, Qt::ControlModifier); });
              }});
    r.append({"TFormEntQui", [](Captura& c) {
                  TFormEntrada tela;
                  Mostrar(tela);
                  PeriodoDoMes(tela.dtDataInicial, tela.dtDataFinal);
                  c.Previa([&] { Clicar(tela.btnVisualizar); });
              }});
    r.append({"TFormSaiQui", [](Captura& c) {
                  TFormRelSai tela;
                  Mostrar(tela);
                  PeriodoDoMes(tela.dtDataInicial, tela.dtDataFinal);
                  c.Previa([&] { Clicar(tela.btnVisualizar); });
              }});
    // The period is set first and the code is then typed key by key and confirmed with Return
    // before the query. In November and December Codigo1 has the two large sales, the purchase and
    // the sale of 30 November.
    r.append({"TFormFicQui", [](Captura& c) {
                  TFormFicMov2 tela;
                  Mostrar(tela);
                  PeriodoDoMes(tela.dtInicial, tela.dtFinal);
                  tela.edCodigo->setFocus();
                  QTest::keyClicks(tela.edCodigo, Codigo1);
                  QTest::keyClick(tela.edCodigo, Qt::Key_Return);
                  Clicar(tela.btnConsultar);
                  c.Previa([&] { Clicar(tela.btnVisualizar); });
              }});
    r.append({"TFormRapQui", [](Captura& c) {
                  TFormImpRap tela;
                  Mostrar(tela);
                  c.Previa([&] { Clicar(tela.btnGerar); });
              }});
    r.append({"TFormLGeral", [](Captura& c) {
                  TFormListGeral tela;
                  Mostrar(tela);
                  Clicar(tela.btnConsultar);
                  c.Previa([&] { Clicar(tela.btnVisualizar); });
              }});
    r.append({"TFormListCliQui", [](Captura& c) { FiltroRelatorio<TFormRelCli>(c); }});
    r.append({"TFormListNewForQui", [](Captura& c) { FiltroRelatorio<TFormRelNewFor>(c); }});
    // Each of the two types is printed from a new screen, so the second document owes nothing to
    // what the first left selected. Both must carry the same form name.
    r.append({"TFormFicCliQui", [](Captura& c) {
                  for (int tipo = 0; tipo < 2; ++tipo) {
                      TFormFicCli tela;
                      Mostrar(tela);
                      Digitar(tela.Edit3, QStringLiteral("999998"));
                      QTest::keyClick(tela.Edit3, Qt::Key_Tab);
                      tela.ComboBox1->setCurrentIndex(tipo);
                      c.Previa([&] { Clicar(tela.btnImprimir); });
                  }
              }});
    // This screen's mask takes the year with four digits, so eight digits are typed; the masks of
    // the TFormHisEtiQui and TFormRelRPerQui cases take six.
    r.append({"TFormVisHistQui", [](Captura& c) {
                  TFormVisHisto tela;
                  Mostrar(tela);
                  Digitar(tela.MaskEdit1, QStringLiteral("01122026"));
                  Digitar(tela.MaskEdit2, QStringLiteral("31122026"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormAnivQui", [](Captura& c) {
                  TFormAniv tela;
                  Mostrar(tela);
                  Digitar(tela.edtMes, QStringLiteral("12"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormVenQui", [](Captura& c) {
                  TFormVenda tela;
                  Mostrar(tela);
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    // The range covers both registers, and so both sales of the day; the case after this one types
    // 1234567 alone and gets the sale of the 28th.
    r.append({"TFormComissaoQui", [](Captura& c) {
                  TFormComissao tela;
                  Mostrar(tela);
                  Digitar(tela.Edit1, QStringLiteral("1234566"));
                  Digitar(tela.Edit2, QStringLiteral("1234567"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormVenDiaQui", [](Captura& c) {
                  TFormVenDia tela;
                  Mostrar(tela);
                  Digitar(tela.Edit1, QStringLiteral("1234567"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormImpRet", [](Captura& c) {
                  TFormRetornam tela;
                  Mostrar(tela);
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormDespQui", [](Captura& c) {
                  TFormRelDesp tela;
                  Mostrar(tela);
                  Digitar(tela.Edit1, QStringLiteral("1234566"));
                  Digitar(tela.Edit2, QStringLiteral("1234567"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    // The receipt is printed as part of saving, so this path also records a movement. That does
    // not disturb other cases, because init() prepares the day again before each data row.
    r.append({"TFormImpRec", [](Captura& c) {
                  TFormDebCreFunc tela;
                  Mostrar(tela);
                  Digitar(tela.edPesquisa, QStringLiteral("999998"));
                  Clicar(tela.btnAtualizar);
                  Digitar(tela.edHistorico, QStringLiteral("ADIANTAMENTO PARA COMPRA DE MATERIAL DE "));
                  Digitar(tela.edValor, QStringLiteral("999999999,99"));
                  auto doc = std::make_shared<DocumentoRelatorio>();
                  // Registered before the click for the same reason as in Previa(): saving opens
                  // the preview before it returns.
                  c.dialogos->Depois(CapturaPrevia::Guardar(*doc));
                  Clicar(tela.btnSalvar); // then "Movimento registrado com sucesso."
                  if (!doc->paginas.isEmpty())
                      c.documentos.append(*doc);
              }});
    r.append({"TFormReImpCupom", [](Captura& c) {
                  TFormContChe tela;
                  Mostrar(tela);
                  // The row is chosen before the click so that the reprint has a current cheque.
                  // The grid must not be empty, or the index is invalid; the cheque of DiaLongo is
                  // there for these two cases.
                  tela.DBGrid1->setCurrentIndex(tela.DBGrid1->model()->index(0, 0));
                  c.Previa([&] { Clicar(tela.BitBtn7); });
              }});
    r.append({"TFormImpCheque", [](Captura& c) {
                  TFormContChe tela;
                  Mostrar(tela);
                  c.Previa([&] { Clicar(tela.BitBtn5); });
              }});
    r.append({"TFormRelRPerQui", [](Captura& c) {
                  // By period and by client, both older screens print it.
                  const std::function<std::unique_ptr<TFormReceberAntigo>()> telas[] = {
                      [] { return std::make_unique<TFormRelPeriodo>(); },
                      [] { return std::make_unique<TFormRelPorCli>(); }};
                  // Each screen is created, used and destroyed within its own turn. The printer
                  // option has to be marked before the click, since it is what sends the report to
                  // the print hook instead of a preview, and each turn adds one document.
                  for (const auto& criar : telas) {
                      const std::unique_ptr<TFormReceberAntigo> f = criar();
                      Mostrar(*f);
                      f->rbImpressora->setChecked(true);
                      QTest::keyClicks(f->MaskEdit1, QStringLiteral("011126"));
                      QTest::keyClicks(f->MaskEdit2, QStringLiteral("311226"));
                      c.Impressao([&] { Clicar(f->BitBtn2); });
                  }
              }});
    r.append({"TFormApuQui", [](Captura& c) {
                  TFormApura tela;
                  Mostrar(tela);
                  Digitar(tela.Edit1, QStringLiteral("1234566"));
                  Digitar(tela.Edit2, QStringLiteral("1234567"));
                  c.Previa([&] { QTest::mouseClick(tela.BitBtn1, Qt::LeftButton); });
              }});
    r.append({"TFormFecMesQui2", [](Captura& c) {
                  TFormFecMes tela;
                  Mostrar(tela);
                  Digitar(tela.edCaixaInicial, QStringLiteral("1234566"));
                  Digitar(tela.edCaixaFinal, QStringLiteral("1234567"));
                  c.Previa([&] { QTest::mouseClick(tela.btnGerar, Qt::LeftButton); });
              }});
    r.append({"TFormMinQui", [](Captura& c) {
                  TFormEstMin tela;
                  Mostrar(tela);
                  Digitar(tela.MaskEdit1, QStringLiteral("28122026"));
                  c.Previa([&] { Clicar(tela.BitBtn2); });
              }});
    r.append({"TFormEtiqSimpQui", [](Captura& c) {
                  TFormEtiqsimples tela;
                  Mostrar(tela);
                  Digitar(tela.Edit1, Codigo1);
                  Digitar(tela.Edit2, Codigo2);
                  c.Previa([&] { Clicar(tela.BitBtn2); });
              }});
    r.append({"TFormHisEtiQui", [](Captura& c) {
                  TFormHistEtiq tela;
                  Mostrar(tela);
                  Digitar(tela.MaskEdit1, QStringLiteral("011226"));
                  Digitar(tela.MaskEdit2, QStringLiteral("311226"));
                  c.Previa([&] { Clicar(tela.btnImprimir); });
              }});
    r.append({"TFormHisEtiQui2", [](Captura& c) {
                  TFormMalaDir tela;
                  Mostrar(tela);
                  c.Previa([&] { Clicar(tela.BitBtn1); });
              }});
    // The barcode label sheet (its own template, not a report form).
    r.append({"TFormEtiqueta5", [](Captura& c) {
                  // The label sheet is filled line by line, here with one product code in each of
                  // the first two lines, one of 13 digits and one of 14.
                  TFormEtiqueta5 tela;
                  Mostrar(tela);
                  Digitar(tela.LinhaEtiqueta(1), Codigo1);
                  Digitar(tela.LinhaEtiqueta(2), Codigo2);
                  c.Previa([&] { Clicar(tela.BitBtn2); });
              }});
    return r;
}

// The 42-column receipts, as their preview shows them.
QList<QPair<QString, std::function<QStringList(RegistroDialogos&)>>> Cupons()
{
    // Prepares the answer to the next dialog: when it is a TFormVisao its lines are copied, and in
    // either case it is dismissed. If another dialog comes up, such as a warning, linhas stays
    // empty and the test fails showing the texts of the dialogs. The list is held by reference, so
    // it must live until the click has ended.
    const auto linhasDaVisao = [](RegistroDialogos& dialogos, QStringList& linhas) {
        dialogos.Depois([&linhas](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d))
                linhas = visao->Linhas();
            return int(QDialog::Rejected);
        });
    };
    QList<QPair<QString, std::function<QStringList(RegistroDialogos&)>>> r;
    // The sale receipt, printed again from the sale's rows.
    r.append({"TFormReCupom", [=](RegistroDialogos& dialogos) {
                  TFormReCupom tela;
                  Mostrar(tela);
                  QStringList linhas;
                  // Has to precede the click on the button, which shows the preview and waits for
                  // it.
                  linhasDaVisao(dialogos, linhas);
                  Clicar(tela.btnImprimir);
                  return linhas;
              }});
    // The cash register's closing coupon.
    r.append({"TFormFecha", [=](RegistroDialogos& dialogos) {
                  TFormFecha tela;
                  Mostrar(tela);
                  QStringList linhas;
                  linhasDaVisao(dialogos, linhas);
                  QTest::mouseClick(tela.btnGerar, Qt::LeftButton);
                  return linhas;
              }});
    return r;
}

} // namespace

// Each form is a data row of its own, so a fault in one document does not hide the others, and
// every row starts from a freshly filled day.
class TestPaginas : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row, not once per method. The environment comes first because
    // DiaLongo writes to the database connection, and the manager flag is set before any screen is
    // created.
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(23, 59)), QStringLiteral("GERENTE"));
        UsuarioGerente = QStringLiteral("S");
        DiaLongo();
    }
    void cleanup()
    {
        // Removes a print hook that a case may have left behind, so that it cannot be called in
        // the next one.
        SaidaRelatorio::DefinirImpressao({});
        FAmbiente.reset();
    }

    void todoFormularioTemCaso();
    void documentoSemTextoCortado_data();
    void documentoSemTextoCortado();
    void cupomSemTextoCortado_data();
    void cupomSemTextoCortado();
    void tituloEmUmaLinha();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// Compares the two lists in both directions. The loop finds a form without a case; the count then
// finds a case whose name is no registered form, and also two cases with the same name, because
// the set keeps just one of them.
void TestPaginas::todoFormularioTemCaso()
{
    QSet<QString> casos;
    for (const auto& c : Caminhos())
        casos.insert(c.first);
    for (const MembroRelatorio& m : MembrosRelatorio())
        QVERIFY2(casos.contains(m.formulario), qPrintable(m.formulario + QStringLiteral(" has no case in this test")));
    QCOMPARE(casos.size(), MembrosRelatorio().size() + 1); // and the barcode label sheet
}

// The row takes the form's name, so the test output names the form at fault and a single one can
// be run by its name.
void TestPaginas::documentoSemTextoCortado_data()
{
    QTest::addColumn<QString>("formulario");
    for (const auto& c : Caminhos())
        QTest::newRow(qPrintable(c.first)) << c.first;
}

void TestPaginas::documentoSemTextoCortado()
{
    QFETCH(QString, formulario);
    Captura c;
    // The environment outlives this local object: cleanup() destroys it after the method has
    // ended.
    c.dialogos = FAmbiente->Dialogos.get();
    for (const auto& caminho : Caminhos())
        if (caminho.first == formulario)
            caminho.second(c);
    // Without this check a screen that merely showed a warning would pass, since a list with no
    // documents has no faults. The texts of the dialogs usually tell why nothing was printed.
    QVERIFY2(!c.documentos.isEmpty(), qPrintable(QStringLiteral("no document printed; dialogs: ")
                                                 + FAmbiente->Dialogos->Textos().join(QStringLiteral(" | "))));
    QStringList defeitos;
    for (const DocumentoRelatorio& d : c.documentos) {
        // Makes sure that the path led to the form it is listed under and not to another report of
        // the same screen.
        QCOMPARE(d.folha.nome, formulario);
        defeitos += Defeitos(d);
    }
    QVERIFY2(defeitos.isEmpty(), qPrintable(defeitos.join(QLatin1Char('\n'))));
}

void TestPaginas::cupomSemTextoCortado_data()
{
    QTest::addColumn<QString>("tela");
    for (const auto& c : Cupons())
        QTest::newRow(qPrintable(c.first)) << c.first;
}

// Every line within the 42 columns; the company, the dates and the amounts
// whole on their lines.
void TestPaginas::cupomSemTextoCortado()
{
    QFETCH(QString, tela);
    QStringList linhas;
    // The receipt is produced again from its name, as the documents are; the row holds the name
    // alone.
    for (const auto& c : Cupons())
        if (c.first == tela)
            linhas = c.second(*FAmbiente->Dialogos);
    QVERIFY2(!linhas.isEmpty(), qPrintable(FAmbiente->Dialogos->Textos().join(QStringLiteral(" | "))));
    // A line of exactly 42 characters is accepted. Characters are counted rather than pixels.
    for (const QString& l : linhas)
        QVERIFY2(l.size() <= 42, qPrintable(l));
    // The lines are joined with a line break, so a company name or an address split over two lines
    // is not found and fails. Both have 40 characters and fit on one line of 42.
    const QString texto = linhas.join(QLatin1Char('\n'));
    for (const QString& inteiro : {Empresa, Endereco, QStringLiteral("999.999.999,99")})
        QVERIFY2(texto.contains(inteiro), qPrintable(inteiro + QStringLiteral(" is not whole in\n") + texto));
    // The year must have its four digits: 28/12/2026 is accepted, while a date cut to 28/12/20 is
    // not.
    QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4}\\b"))), qPrintable(texto));
}

// The movement receipt's title prints on two lines; its preview window, the
// file name proposed and the PDF's title join them with a space.
void TestPaginas::tituloEmUmaLinha()
{
    TFormDebCreFunc tela;
    Mostrar(tela);
    Digitar(tela.edPesquisa, QStringLiteral("999998"));
    Clicar(tela.btnAtualizar);
    Digitar(tela.edHistorico, QStringLiteral("ADIANTAMENTO"));
    Digitar(tela.edValor, QStringLiteral("10,00"));
    DocumentoRelatorio doc;
    // Both steps act on the same preview: the pages are copied first, and then the answer that
    // asks to save is the one returned. Copying after asking would come too late if the dialog had
    // already moved on.
    FAmbiente->Dialogos->Depois([&doc](QDialog& d) {
        CapturaPrevia::Guardar(doc)(d);
        return CapturaPrevia::PedirSalvar()(d);
    });
    QString proposto;
    // Queued second, for the dialog that asks for the file name. The answers are used in the order
    // they were registered, so this one must not come before the preview's.
    FAmbiente->Dialogos->Depois(CapturaPrevia::NomeProposto(proposto));
    Clicar(tela.btnSalvar);
    QVERIFY(!doc.paginas.isEmpty());
    QVERIFY2(doc.paginas.first().Textos().contains(QStringLiteral("COMPROVANTE")), "printed on two lines");
    // If several previews were opened, the title of the last one is kept; if none was, the string
    // stays empty and the comparison fails.
    QString janela;
    for (const RegistroDialogos::Registro& r : FAmbiente->Dialogos->Registros())
        if (r.classe == QStringLiteral("TFormPreviaRelatorio"))
            janela = r.titulo;
    QCOMPARE(janela, QStringLiteral("COMPROVANTE DE MOVIMENTO"));
    // The date comes from the test clock, written with hyphens. The text ends in a dot, so the
    // extension may be any.
    QVERIFY2(proposto.startsWith(QStringLiteral("COMPROVANTE DE MOVIMENTO 28-12-2026.")), qPrintable(proposto));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("comprovante.pdf"));
    // The PDF is written from the captured document instead of through the dialog, into a
    // temporary folder that disappears with pasta at the end of the method.
    SaidaRelatorio::GravarPdf(FontePaginas::De(doc), pdf);
    QProcess info;
    // Needs the pdfinfo program on the machine. If it cannot be started, waitForFinished returns
    // false and the test fails here.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    // The line break right after the title rejects a longer one, and a title still holding its own
    // break would not match the space in the middle.
    QVERIFY2(saida.contains(QRegularExpression(QStringLiteral("Title:\\s+COMPROVANTE DE MOVIMENTO\\n"))), qPrintable(saida));
}

QTEST_MAIN(TestPaginas)
#include "test_paginas.moc"
