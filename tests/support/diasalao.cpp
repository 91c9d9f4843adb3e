/*
 * Fills a database with the records of a salon's day through chained calls that write their rows
 * at once and return the same object. Inserir builds the INSERT statements from a map of columns,
 * except the one for AGENDAMENTO, which needs a lookup. Three fields carry context from one call
 * to the next: ComProduto adds to the composition in FComposicao, and Item adds to the comanda in
 * FMesa with FProfissional as the default professional. So ComProduto must follow Composicao, and
 * Item must follow Comanda or NaComanda.
 */
#include "support/diasalao.h"

#include "core/base/dinheiro.h"
#include "core/base/relogio.h"

namespace {

// An amount or quantity bound exactly (four decimals); NULL stays NULL.
QVariant Exato(const QVariant& v) { return v.isNull() ? QVariant() : Dinheiro::DeVariant(v).ParaVariant(); }

// In Qt 6 a variant made from an invalid QDate does not count as null, so a null variant of the
// date type is built instead and the column receives NULL.
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

} // namespace

DiaSalao::DiaSalao(QSqlDatabase db) : FDb(std::move(db)) {}

// Comanda 5 ends with a VALOR of 2 x 25 + 1 x 120 + 1 x 80 = 250 and comanda 6 with 30. In comanda
// 5 the shampoo is credited to professional 4, and the other two items fall to professional 3, who
// was named when it was opened. Composition "12" is sold under the item code "*12". Tests that
// rely on these figures depend on each quantity and price here.
DiaSalao& DiaSalao::Padrao()
{
    // The order of the chain matters: each Item belongs to the Comanda last named above it, and
    // the product CR02 joins composition "12" because that one was created just before.
    return Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                   QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"))
        .Numerador(122)
        .CaixaAberto(7)
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .FormaPagamento(5, QStringLiteral("CONTA"), QStringLiteral("N"))
        .Cliente(10, QStringLiteral("MARIA DA SILVA"))
        .Profissional(3, QStringLiteral("ANA PAULA"))
        .Profissional(4, QStringLiteral("BRUNO COSTA"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10)
        .Produto(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 80)
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, 5)
        .Composicao(QStringLiteral("12"), QStringLiteral("HIDRATACAO COMPLETA"), 120)
        .ComProduto(QStringLiteral("CR02"), 1)
        .Comanda(5, 10, 3)
        .Item(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 2, 25, 4)
        .Item(QStringLiteral("*12"), QStringLiteral("HIDRATACAO COMPLETA"), 1, 120)
        .Item(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 1, 80)
        .Comanda(6, 10, 4)
        .Item(QStringLiteral("CR02"), QStringLiteral("CREME"), 1, 30);
}

// An UPDATE with no WHERE: it changes what EMPRESA already holds and inserts nothing, so the table
// must have its row beforehand. All six columns are written, and an argument left null clears its
// column.
DiaSalao& DiaSalao::Empresa(const QVariant& nome, const QVariant& endereco, const QVariant& cidade, const QVariant& estado,
                            const QVariant& cnpj, const QVariant& inscricaoEstadual)
{
    ExecutarNomeadoSemLinhas(FDb,
                             QStringLiteral("UPDATE EMPRESA SET EMPRESA = :EMPRESA, ENDERECO = :ENDERECO, CIDADE = :CIDADE, "
                                            "ESTADO = :ESTADO, CNPJ = :CNPJ, IESTADUAL = :IESTADUAL"),
                             {{QStringLiteral("EMPRESA"), nome},
                              {QStringLiteral("ENDERECO"), endereco},
                              {QStringLiteral("CIDADE"), cidade},
                              {QStringLiteral("ESTADO"), estado},
                              {QStringLiteral("CNPJ"), cnpj},
                              {QStringLiteral("IESTADUAL"), inscricaoEstadual}});
    return *this;
}

// Touches only NUMERADOR, so it can come before or after Empresa. It needs an existing row just
// the same.
DiaSalao& DiaSalao::Numerador(int ultimaVenda)
{
    ExecutarNomeadoSemLinhas(FDb, QStringLiteral("UPDATE EMPRESA SET NUMERADOR = :NUMERADOR"),
                             {{QStringLiteral("NUMERADOR"), ultimaVenda}});
    return *this;
}

// Each table needs a generator of its own name, which supplies the ID. For Cliente the text
// becomes "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), :CODIGO, :NOME)".
void DiaSalao::Inserir(const QString& tabela, const QVariantMap& colunas)
{
    // A QVariantMap keeps its keys sorted, and the same list writes both the columns and the
    // placeholders, so the two always match. The map must hold at least one column and must not
    // hold ID, which the statement already names. The names go into the SQL text as they are; only
    // the values are bound.
    const QStringList nomes = colunas.keys();
    ExecutarNomeadoSemLinhas(FDb,
                             QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (GEN_ID(%1, 1), :%3)")
                                 .arg(tabela, nomes.join(QStringLiteral(", ")), nomes.join(QStringLiteral(", :"))),
                             colunas);
}

// Writes to two tables: each call adds a row to CONTDATA, while CONTCAIXA keeps one current row
// that is overwritten. Opening register 7 and then register 8 therefore leaves two CONTDATA rows,
// with CONTCAIXA telling only of 8.
void DiaSalao::Caixa(int numero, const QVariant& abertura, const QDate& data, bool aberto)
{
    // An invalid date means today by the program's clock, not a NULL date.
    Inserir(QStringLiteral("CONTDATA"), {{QStringLiteral("CAIXA"), numero},
                                         {QStringLiteral("DATA"), data.isValid() ? data : Relogio::Hoje()},
                                         {QStringLiteral("ABERTURA"), Exato(abertura)}});
    // CAIXA tells whether a register is open and NUMEDADOR keeps the number either way: an open
    // register 7 gives 7 and 7, a closed one 0 and 7.
    QVariantMap controle{{QStringLiteral("CAIXA"), aberto ? numero : 0}, {QStringLiteral("NUMEDADOR"), numero}};
    const QVariant id = ValorNomeado(FDb, QStringLiteral("SELECT FIRST 1 ID FROM CONTCAIXA ORDER BY ID DESC"));
    // An invalid variant means that CONTCAIXA has no row yet, so the first one is inserted.
    if (!id.isValid()) {
        Inserir(QStringLiteral("CONTCAIXA"), controle);
        return;
    }
    // The ID joins the map only on this path, because Inserir generates its own and would name the
    // column twice.
    controle.insert(QStringLiteral("ID"), id);
    ExecutarNomeadoSemLinhas(FDb, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA, NUMEDADOR = :NUMEDADOR WHERE ID = :ID"),
                             controle);
}

DiaSalao& DiaSalao::CaixaAberto(int numero, const QVariant& abertura, const QDate& data)
{
    Caixa(numero, abertura, data, true);
    return *this;
}

DiaSalao& DiaSalao::CaixaFechado(int numero, const QVariant& abertura, const QDate& data)
{
    Caixa(numero, abertura, data, false);
    return *this;
}

// The code goes to the column CD here, not to CODIGO as for clients and professionals.
DiaSalao& DiaSalao::FormaPagamento(int codigo, const QString& nome, const QString& baixa)
{
    Inserir(QStringLiteral("FORMAPAGA"),
            {{QStringLiteral("NOME"), nome}, {QStringLiteral("BX"), baixa}, {QStringLiteral("CD"), codigo}});
    return *this;
}

DiaSalao& DiaSalao::Cliente(int codigo, const QString& nome)
{
    Inserir(QStringLiteral("CLIENTES"), {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}});
    return *this;
}

DiaSalao& DiaSalao::Profissional(int codigo, const QString& nome)
{
    Inserir(QStringLiteral("VENDEDOR"), {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}});
    return *this;
}

// A null price or stock stays NULL and does not become zero. The price is not read again by Item,
// which takes its own, so changing it here leaves the comandas as they were.
DiaSalao& DiaSalao::Produto(const QString& codigo, const QString& nome, const QVariant& valor, const QVariant& estoque,
                            const QVariant& tipo)
{
    Inserir(QStringLiteral("PRODUTOS"), {{QStringLiteral("CODIGO"), codigo},
                                         {QStringLiteral("NOME"), nome},
                                         {QStringLiteral("VALOR"), Exato(valor)},
                                         {QStringLiteral("ESTGERAL"), Exato(estoque)},
                                         {QStringLiteral("TIPOPROD"), tipo}});
    return *this;
}

DiaSalao& DiaSalao::Composicao(const QString& codigo, const QString& nome, const QVariant& valor)
{
    Inserir(QStringLiteral("KITMASTER"),
            {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}, {QStringLiteral("VALOT"), Exato(valor)}});
    // Kept for the ComProduto calls that follow, which take no composition code of their own.
    FComposicao = codigo;
    return *this;
}

// Can be repeated to give one composition several products; each call adds a row under the code in
// FComposicao. Neither the product's existence nor the composition's price is worked out here.
DiaSalao& DiaSalao::ComProduto(const QString& produto, const QVariant& quantidade)
{
    Inserir(QStringLiteral("KITPROD"), {{QStringLiteral("CODIGO"), FComposicao},
                                        {QStringLiteral("CODPROD"), produto},
                                        {QStringLiteral("QUANT"), Exato(quantidade)}});
    return *this;
}

// VALOR starts at 0 and is brought up to date by Item, so a comanda without items keeps 0. The
// number in `mesa` should be new: the items and the total are tied to it and not to the row's ID,
// so two rows with the same number would share both.
DiaSalao& DiaSalao::Comanda(int mesa, const QVariant& cliente, const QVariant& profissional, const QVariant& status)
{
    Inserir(QStringLiteral("CABMESA"), {{QStringLiteral("VENDEDOR"), profissional},
                                        {QStringLiteral("MESA"), mesa},
                                        {QStringLiteral("CLIENTE"), cliente},
                                        {QStringLiteral("VALOR"), 0},
                                        {QStringLiteral("STATUS"), status},
                                        {QStringLiteral("DELIVERY"), 0}});
    // From here on Item writes to this comanda, until Comanda or NaComanda names another.
    FMesa = mesa;
    FProfissional = profissional;
    return *this;
}

// Goes back to a comanda already in the database, whoever created it, so that more items can be
// added. It writes nothing itself.
DiaSalao& DiaSalao::NaComanda(int mesa)
{
    FMesa = mesa;
    // The default professional is read from the stored row, since FProfissional may still hold
    // that of another comanda. If no row has this number it becomes null, and items added without
    // a professional are stored with none.
    FProfissional = ValorNomeado(FDb, QStringLiteral("SELECT VENDEDOR FROM CABMESA WHERE MESA = :MESA"),
                                 {{QStringLiteral("MESA"), mesa}});
    return *this;
}

// A null professional falls back to the one of the current comanda. Code, name and price are
// stored as given, with no lookup in PRODUTOS, and the stock is not changed.
DiaSalao& DiaSalao::Item(const QString& codigo, const QString& nome, const QVariant& quantidade, const QVariant& valor,
                         const QVariant& profissional)
{
    Inserir(QStringLiteral("MESA"), {{QStringLiteral("CODIGO"), codigo},
                                     {QStringLiteral("QUANT"), Exato(quantidade)},
                                     {QStringLiteral("VALOR"), Exato(valor)},
                                     {QStringLiteral("MESA"), FMesa},
                                     {QStringLiteral("NOMEP"), nome},
                                     {QStringLiteral("FUNC"), profissional.isNull() ? FProfissional : profissional},
                                     {QStringLiteral("RETORNO"), QStringLiteral("N")}});
    // The total is summed again from all the rows of the comanda rather than increased, so it also
    // counts items written by other code. In Padrao, comanda 5 goes from 50 to 170 and then to
    // 250. SUM passes over items whose quantity or price is NULL, and COALESCE gives 0 when none
    // is left to count.
    ExecutarNomeadoSemLinhas(FDb,
                             QStringLiteral("UPDATE CABMESA C SET C.VALOR = (SELECT COALESCE(SUM(M.QUANT * M.VALOR), 0) "
                                            "FROM MESA M WHERE M.MESA = :MESA) WHERE C.MESA = :MESA"),
                             {{QStringLiteral("MESA"), FMesa}});
    return *this;
}

// FUNCIONARIO_ID holds the ID of the VENDEDOR row, while callers pass its CODIGO, so the statement
// translates one into the other. Inserir can only bind plain values, which is why this INSERT is
// written out. The professional must be created first: with an unknown code the subquery gives
// NULL, and with a repeated one the statement fails. No ID is supplied.
DiaSalao& DiaSalao::Agendamento(int profissional, const QDate& data, const QTime& inicio, const QTime& fim,
                                 const QString& cliente, const QString& servico, int status)
{
    ExecutarNomeadoSemLinhas(FDb,
                             QStringLiteral("INSERT INTO AGENDAMENTO (DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, "
                                            "CLIENTE_NOME, SERVICO, STATUS) VALUES (:DATA, :INICIO, :FIM, "
                                            "(SELECT ID FROM VENDEDOR WHERE CODIGO = :PROFISSIONAL), :CLIENTE, "
                                            ":SERVICO, :STATUS)"),
                             {{QStringLiteral("DATA"), data},
                              {QStringLiteral("INICIO"), inicio},
                              {QStringLiteral("FIM"), fim},
                              {QStringLiteral("PROFISSIONAL"), profissional},
                              {QStringLiteral("CLIENTE"), cliente},
                              {QStringLiteral("SERVICO"), servico},
                              {QStringLiteral("STATUS"), status}});
    return *this;
}

DiaSalao& DiaSalao::Fornecedor(int codigo, const QString& nome, const QVariant& cnpj)
{
    Inserir(QStringLiteral("FORNECEDOR"),
            {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}, {QStringLiteral("CNPJ"), cnpj}});
    return *this;
}

DiaSalao& DiaSalao::TipoBaixa(int codigo, const QString& nome)
{
    Inserir(QStringLiteral("TIPBAIXA"), {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome}});
    return *this;
}

// CODIGO is the supplier's code; the title itself is known by DUPLICATA. The name is stored as
// given and not looked up in FORNECEDOR, so the two may differ. An invalid date, such as the BAIXA
// of a title still open, is stored as NULL, and so is a null amount or interest.
DiaSalao& DiaSalao::TituloPagar(const QString& duplicata, const QVariant& fornecedor, const QVariant& nome,
                                const QDate& emissao, const QDate& vencimento, const QDate& baixa, const QVariant& valor,
                                const QVariant& juros, const QVariant& tipo)
{
    Inserir(QStringLiteral("PAGARQ"), {{QStringLiteral("DUPLICATA"), duplicata},
                                       {QStringLiteral("CODIGO"), fornecedor},
                                       {QStringLiteral("NOME"), nome},
                                       {QStringLiteral("EMISSAO"), Data(emissao)},
                                       {QStringLiteral("VENCIMENTO"), Data(vencimento)},
                                       {QStringLiteral("BAIXA"), Data(baixa)},
                                       {QStringLiteral("VALOR"), Exato(valor)},
                                       {QStringLiteral("JUROS"), Exato(juros)},
                                       {QStringLiteral("TIPO"), tipo}});
    return *this;
}

// The counterpart of TituloPagar in RECARQ: CODIGO is the client's code here, and dates and
// amounts follow the same rules. NFISCAL and VENDEDOR are bound as passed, so a null stays NULL,
// and nothing checks that the client or the professional exists.
DiaSalao& DiaSalao::TituloReceber(const QString& duplicata, const QVariant& cliente, const QVariant& nome,
                                  const QDate& emissao, const QDate& vencimento, const QDate& baixa,
                                  const QVariant& valor, const QVariant& nfiscal, const QVariant& juros,
                                  const QVariant& vendedor, const QVariant& tipo)
{
    Inserir(QStringLiteral("RECARQ"), {{QStringLiteral("DUPLICATA"), duplicata},
                                       {QStringLiteral("CODIGO"), cliente},
                                       {QStringLiteral("NOME"), nome},
                                       {QStringLiteral("EMISSAO"), Data(emissao)},
                                       {QStringLiteral("VENCIMENTO"), Data(vencimento)},
                                       {QStringLiteral("BAIXA"), Data(baixa)},
                                       {QStringLiteral("VALOR"), Exato(valor)},
                                       {QStringLiteral("JUROS"), Exato(juros)},
                                       {QStringLiteral("NFISCAL"), nfiscal},
                                       {QStringLiteral("VENDEDOR"), vendedor},
                                       {QStringLiteral("TIPO"), tipo}});
    return *this;
}

// The date is not a parameter: the row gets the day the program's clock shows at the time of the
// call, so a test that needs another day has to set the clock first. The professional's code goes
// to CODIGO.
DiaSalao& DiaSalao::Servico(int controle, int tipo, const QVariant& caixa, const QVariant& valor,
                            const QVariant& profissional)
{
    Inserir(QStringLiteral("SERVICO"), {{QStringLiteral("DATA"), Relogio::Hoje()},
                                        {QStringLiteral("TIPO"), tipo},
                                        {QStringLiteral("CODIGO"), profissional},
                                        {QStringLiteral("VALOR"), Exato(valor)},
                                        {QStringLiteral("CONTROLE"), controle},
                                        {QStringLiteral("CAIXA"), caixa}});
    return *this;
}

// Adds one entry to PAGFIC and leaves the title in PAGARQ untouched, so a test that needs both to
// agree has to write both, with the same supplier and DUPLICATA. `dc` is stored as given.
DiaSalao& DiaSalao::MovimentoPagar(int fornecedor, const QString& duplicata, const QDate& data, const QString& dc,
                                   const QVariant& valor, const QVariant& juros, const QDate& vencimento)
{
    Inserir(QStringLiteral("PAGFIC"), {{QStringLiteral("DUPLICATA"), duplicata},
                                       {QStringLiteral("CODIGO"), fornecedor},
                                       {QStringLiteral("DATA"), Data(data)},
                                       {QStringLiteral("VALOR"), Exato(valor)},
                                       {QStringLiteral("DC"), dc},
                                       {QStringLiteral("VENCIMENTO"), Data(vencimento)},
                                       {QStringLiteral("JUROS"), Exato(juros)}});
    return *this;
}
