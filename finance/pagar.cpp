/*
 * Stores supplier titles (PAGARQ) together with their ledger of movements (PAGFIC), and keeps the
 * write-off types. A new title writes a 'D' movement, writing it off adds a 'C' one, and undoing
 * the write-off removes the latest 'C'; LerSaldosFicha adds these up into balances. Movements hold
 * no title ID: they are tied to their title by supplier code and number, so whatever changes or
 * deletes a title must first read that pair as stored, through ChaveArmazenada. Writes run inside
 * Escrever, and unexpected row counts are raised as errors.
 */
#include "finance/pagar.h"

#include "core/cadastro/cadastroregras.h"
#include "core/banco/escrita.h"
#include "core/base/numeros.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// An invalid date is bound as a NULL that still carries the date type.
QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// Reverse of Data(): NULL becomes an invalid QDate, and a value that arrives with a time loses its
// time part.
QDate LerData(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// The stored number and supplier of a title, read inside the caller's
// transaction; false when the title is gone.
bool ChaveArmazenada(QSqlDatabase db, int id, QString& duplicata, QVariant& codigo)
{
    // The values are handed over raw, without trimming, because they are later compared with
    // PAGFIC. The code stays a QVariant so that NULL remains distinct from 0.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT P.DUPLICATA, P.CODIGO FROM PAGARQ P WHERE P.ID = :ID"),
                                  {{QStringLiteral("ID"), id}});
    const bool achou = ProximaLinha(q);
    if (achou) {
        duplicata = q.value(0).toString();
        codigo = q.value(1);
    }
    // Ends the query before the caller goes on to write to the same tables.
    q.finish();
    return achou;
}

} // namespace

namespace {
// An empty text is stored as an empty text, never as NULL.
QString NaoNulo(QString texto) { return texto.isNull() ? QStringLiteral("") : texto; }
} // namespace

// Cutting comes after upper-casing, which can lengthen a text ("ß" becomes "SS"), so the result
// never exceeds 15 characters. " nf-10 " becomes "NF-10". Searches and writes both use this form,
// otherwise they would miss each other.
QString NormalizarDuplicata(const QString& duplicata) { return NaoNulo(duplicata.trimmed().toUpper().left(15)); }

QString NormalizarBanco(const QString& banco) { return NaoNulo(banco.trimmed().toUpper().left(10)); }

// Unlike the number and the bank, the name keeps its letter case.
QString NormalizarNomeFornecedor(const QString& nome) { return NaoNulo(nome.trimmed().left(30)); }

// Fills a local copy and assigns it only at the end, so titulo is left as it was when the ID is
// not found.
bool LerTituloPagar(QSqlDatabase db, int id, TituloPagar& titulo)
{
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral("SELECT FIRST 1 P.ID, P.DUPLICATA, P.CODIGO, P.EMISSAO, P.VENCIMENTO, P.BAIXA, P.VALOR, P.JUROS, "
                       "P.TIPO, P.NOME, P.BANCO FROM PAGARQ P WHERE P.ID = :ID"),
        {{QStringLiteral("ID"), id}});
    if (!ProximaLinha(q)) {
        q.finish();
        return false;
    }
    TituloPagar t;
    t.id = q.value(0).toInt();
    t.duplicata = q.value(1).toString().trimmed();
    // A NULL supplier reads as 0, a code for which NomeFornecedor gives no name.
    t.codigo = q.value(2).isNull() ? 0 : q.value(2).toInt();
    t.emissao = LerData(q.value(3));
    t.vencimento = LerData(q.value(4));
    t.baixa = LerData(q.value(5));
    t.valor = Dinheiro::DeVariant(q.value(6));
    t.juros = Dinheiro::DeVariant(q.value(7));
    // tipo stays empty for NULL, which keeps "no type" apart from a type numbered 0.
    if (!q.value(8).isNull())
        t.tipo = q.value(8).toInt();
    t.nome = q.value(9).toString().trimmed();
    t.banco = q.value(10).toString().trimmed();
    q.finish();
    titulo = t;
    return true;
}

// Answers 0 when no title has the number; should several rows match, the one with the highest ID
// wins. The text is normalised first, so " nf-10" finds "NF-10".
int IdTituloPorDuplicata(QSqlDatabase db, const QString& duplicata)
{
    const QVariant v = ValorNomeado(
        db, QStringLiteral("SELECT FIRST 1 P.ID FROM PAGARQ P WHERE P.DUPLICATA = :DUPLICATA ORDER BY P.ID DESC"),
        {{QStringLiteral("DUPLICATA"), NormalizarDuplicata(duplicata)}});
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// idExceto keeps a title being edited from counting as its own duplicate. This is only an early
// check: another save can still come in between, and GravarTituloPagar handles that through the
// unique constraint.
bool DuplicataEmUsoPorOutro(QSqlDatabase db, const QString& duplicata, int idExceto)
{
    const QVariant v = ValorNomeado(
        db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM PAGARQ WHERE DUPLICATA = :DUPLICATA AND ID <> :ID"),
        {{QStringLiteral("DUPLICATA"), NormalizarDuplicata(duplicata)}, {QStringLiteral("ID"), idExceto}});
    return v.toInt() > 0;
}

// An empty optional means there is no such supplier; a supplier stored without a name gives an
// optional holding an empty text.
std::optional<QString> NomeFornecedor(QSqlDatabase db, int codigo)
{
    if (codigo <= 0)
        return std::nullopt;
    QSqlQuery q = ExecutarNomeado(
        db, QStringLiteral("SELECT FIRST 1 F.CODIGO, F.NOME FROM FORNECEDOR F WHERE F.CODIGO = :CODIGO"),
        {{QStringLiteral("CODIGO"), codigo}});
    std::optional<QString> nome;
    if (ProximaLinha(q))
        nome = q.value(1).toString().trimmed();
    q.finish();
    return nome;
}

// Inserts when titulo.id is 0 or less, otherwise updates, and returns the title's ID in both
// cases. A number already in use ends in RecusaCadastro.
int GravarTituloPagar(QSqlDatabase db, const TituloPagar& titulo)
{
    // Both amounts are checked before the write begins.
    ConferirLimiteValor(titulo.valor);
    ConferirLimiteValor(titulo.juros);
    const QString duplicata = NormalizarDuplicata(titulo.duplicata);
    // Shared by the INSERT and the UPDATE, each of which adds the ID. BAIXA is absent on purpose
    // of the statements: a new title starts open, and an edit leaves an existing write-off alone.
    QVariantMap p{
        {QStringLiteral("DUPLICATA"), duplicata},
        {QStringLiteral("CODIGO"), titulo.codigo},
        {QStringLiteral("EMISSAO"), Data(titulo.emissao)},
        {QStringLiteral("VENCIMENTO"), Data(titulo.vencimento)},
        {QStringLiteral("VALOR"), titulo.valor.ParaVariant()},
        {QStringLiteral("JUROS"), titulo.juros.ParaVariant()},
        {QStringLiteral("TIPO"), titulo.tipo ? QVariant(*titulo.tipo) : InteiroNulo()},
        {QStringLiteral("NOME"), NormalizarNomeFornecedor(titulo.nome)},
        {QStringLiteral("BANCO"), NormalizarBanco(titulo.banco)},
    };
    // Captured by reference, so the number generated inside the block is what the function
    // returns.
    int id = titulo.id;
    try {
        Escrever(db, PoliticaJuntar(MensagensPagar::TituloNaoGravado), [&](ComandosEscrita&) {
            if (id <= 0) {
                id = ProximoValorGerador(db, QStringLiteral("PAGARQ"), QStringLiteral("GERAID"));
                p.insert(QStringLiteral("ID"), id);
                QSqlQuery q = ExecutarNomeado(
                    db,
                    QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, "
                                   "TIPO, NOME, BANCO) VALUES (:ID, :DUPLICATA, :CODIGO, :EMISSAO, :VENCIMENTO, NULL, "
                                   ":VALOR, :JUROS, :TIPO, :NOME, :BANCO)"),
                    p);
                if (q.numRowsAffected() != 1)
                    throw ErroSistema(MensagensPagar::TituloNaoGravado);
                // The debt enters the ledger with the title, dated by its issue date and with the
                // same supplier and number, which is how later operations find it.
                const int movimento = ProximoValorGerador(db, QStringLiteral("PAGFIC"), QStringLiteral("GERAID"));
                ExecutarNomeado(db,
                                QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VALOR, DC, VENCIMENTO, "
                                               "JUROS) VALUES (:ID, :DUPLICATA, :CODIGO, :DATA, :VALOR, 'D', "
                                               ":VENCIMENTO, :JUROS)"),
                                {{QStringLiteral("ID"), movimento},
                                 {QStringLiteral("DUPLICATA"), duplicata},
                                 {QStringLiteral("CODIGO"), titulo.codigo},
                                 {QStringLiteral("DATA"), Data(titulo.emissao)},
                                 {QStringLiteral("VALOR"), titulo.valor.ParaVariant()},
                                 {QStringLiteral("VENCIMENTO"), Data(titulo.vencimento)},
                                 {QStringLiteral("JUROS"), titulo.juros.ParaVariant()}});
                // Leaves only the lambda; the rest of it handles existing titles.
                return;
            }
            // The key the movements carry now, as stored.
            QString duplicataAnterior;
            QVariant codigoAnterior;
            // Has to come before the UPDATE, which overwrites the pair that the movements still
            // carry.
            if (!ChaveArmazenada(db, id, duplicataAnterior, codigoAnterior))
                throw ErroSistema(MensagensPagar::TituloNaoGravado);
            p.insert(QStringLiteral("ID"), id);
            QSqlQuery q = ExecutarNomeado(
                db,
                QStringLiteral("UPDATE PAGARQ SET DUPLICATA = :DUPLICATA, CODIGO = :CODIGO, EMISSAO = :EMISSAO, "
                               "VENCIMENTO = :VENCIMENTO, VALOR = :VALOR, JUROS = :JUROS, TIPO = :TIPO, NOME = :NOME, "
                               "BANCO = :BANCO WHERE ID = :ID"),
                p);
            if (q.numRowsAffected() != 1)
                throw ErroSistema(MensagensPagar::TituloNaoGravado);
            // If title "A1" moves from supplier 7 to supplier 9, its movements must move too, or
            // they would stay on supplier 7's card. A NULL code counts as a change because toInt()
            // would turn it into 0.
            const bool mudouChave = duplicataAnterior != duplicata || codigoAnterior.isNull()
                || codigoAnterior.toInt() != titulo.codigo;
            // With no previous supplier there is nothing to search for: in SQL, CODIGO = NULL
            // matches no row.
            if (mudouChave && !codigoAnterior.isNull())
                ExecutarNomeado(db,
                                QStringLiteral("UPDATE PAGFIC SET DUPLICATA = :DUPLICATA, CODIGO = :CODIGO WHERE "
                                               "CODIGO = :CODIGO_ANTERIOR AND DUPLICATA = :DUPLICATA_ANTERIOR"),
                                {{QStringLiteral("DUPLICATA"), duplicata},
                                 {QStringLiteral("CODIGO"), titulo.codigo},
                                 {QStringLiteral("CODIGO_ANTERIOR"), codigoAnterior},
                                 {QStringLiteral("DUPLICATA_ANTERIOR"), duplicataAnterior}});
        });
    } catch (const ErroBanco& e) {
        // Only the violation of the number's constraint becomes a refusal tied to the field
        // edDuplicata; other database errors are rethrown unchanged.
        if (ViolacaoUnica(e, QStringLiteral("UQ_PAGARQ_DUPLICATA")))
            throw RecusaCadastro(MensagensPagar::DuplicataEmUso, QStringLiteral("edDuplicata"));
        throw;
    }
    return id;
}

// Removes a title and the movements under its supplier and number, both debts and payments.
void ExcluirTituloPagar(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(MensagensPagar::TituloAlterado), [&](ComandosEscrita&) {
        QString duplicata;
        QVariant codigo;
        // The pair must be read while the title still exists, since the ID alone does not lead to
        // its movements. A missing title stops here, before anything is deleted.
        if (!ChaveArmazenada(db, id, duplicata, codigo))
            throw ErroSistema(MensagensPagar::TituloAlterado);
        ExecutarNomeado(db, QStringLiteral("DELETE FROM PAGFIC WHERE CODIGO = :CODIGO AND DUPLICATA = :DUPLICATA"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DUPLICATA"), duplicata}});
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("DELETE FROM PAGARQ WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        if (q.numRowsAffected() != 1)
            throw ErroSistema(MensagensPagar::TituloAlterado);
    });
}

// Marks the title as paid and records the payment in the ledger. The date must be valid: Data()
// would bind an invalid one as NULL, and the title would remain open.
void BaixarTituloPagar(QSqlDatabase db, int id, const QDate& data)
{
    Escrever(db, PoliticaJuntar(MensagensPagar::TituloJaBaixado), [&](ComandosEscrita&) {
        // Testing BAIXA IS NULL in the UPDATE itself makes check and change one step, so a title
        // already written off is not paid twice.
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("UPDATE PAGARQ SET BAIXA = :BAIXA WHERE ID = :ID AND BAIXA IS NULL"),
                                      {{QStringLiteral("BAIXA"), Data(data)}, {QStringLiteral("ID"), id}});
        // No row changed means either that the title is gone or that it was already written off;
        // reading it again tells which message applies.
        if (q.numRowsAffected() != 1) {
            TituloPagar existente;
            if (!LerTituloPagar(db, id, existente))
                throw ErroSistema(MensagensPagar::TituloNaoEncontrado);
            throw ErroSistema(MensagensPagar::TituloJaBaixado);
        }
        // The payment of what is stored now, not of what a screen read earlier.
        TituloPagar t;
        // Taken besides t because LerTituloPagar trims the number and turns a NULL code into 0,
        // while the payment must carry the key exactly as stored.
        QString duplicata;
        QVariant codigoArmazenado;
        if (!LerTituloPagar(db, id, t) || !ChaveArmazenada(db, id, duplicata, codigoArmazenado))
            throw ErroSistema(MensagensPagar::TituloNaoEncontrado);
        // The payment repeats the title's value and interest in full: a debt of 100 + 5 gets a
        // credit of 100 + 5, and the two cancel out in LerSaldosFicha.
        const int movimento = ProximoValorGerador(db, QStringLiteral("PAGFIC"), QStringLiteral("GERAID"));
        ExecutarNomeado(db,
                        QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VALOR, DC, VENCIMENTO, JUROS) "
                                       "VALUES (:ID, :DUPLICATA, :CODIGO, :DATA, :VALOR, 'C', :VENCIMENTO, :JUROS)"),
                        {{QStringLiteral("ID"), movimento},
                         {QStringLiteral("DUPLICATA"), duplicata},
                         {QStringLiteral("CODIGO"), codigoArmazenado},
                         {QStringLiteral("DATA"), Data(data)},
                         {QStringLiteral("VALOR"), t.valor.ParaVariant()},
                         {QStringLiteral("VENCIMENTO"), Data(t.vencimento)},
                         {QStringLiteral("JUROS"), t.juros.ParaVariant()}});
    });
}

// Reopens a title and takes its latest payment out of the ledger. A title that does not exist and
// one that is not written off give the same error.
void EstornarBaixaPagar(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(MensagensPagar::TituloAlterado), [&](ComandosEscrita&) {
        QString duplicata;
        QVariant codigo;
        if (!ChaveArmazenada(db, id, duplicata, codigo))
            throw ErroSistema(MensagensPagar::TituloNaoEncontradoEstorno);
        // BAIXA IS NOT NULL makes a repeated call fail here, before it could remove another
        // payment.
        QSqlQuery q = ExecutarNomeado(
            db, QStringLiteral("UPDATE PAGARQ SET BAIXA = NULL WHERE ID = :ID AND BAIXA IS NOT NULL"),
            {{QStringLiteral("ID"), id}});
        if (q.numRowsAffected() != 1)
            throw ErroSistema(MensagensPagar::TituloNaoEncontradoEstorno);
        // The highest ID stands for the latest payment: with credits 40 and 52 under the same key,
        // only 52 is deleted.
        const QVariant pagamento = ValorNomeado(
            db,
            QStringLiteral("SELECT FIRST 1 ID FROM PAGFIC WHERE CODIGO = :CODIGO AND DUPLICATA = :DUPLICATA AND DC = 'C' "
                           "ORDER BY ID DESC"),
            {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DUPLICATA"), duplicata}});
        // A missing payment is not an error; the title is reopened all the same.
        if (pagamento.isValid() && !pagamento.isNull())
            ExecutarNomeado(db, QStringLiteral("DELETE FROM PAGFIC WHERE ID = :ID"),
                            {{QStringLiteral("ID"), pagamento.toInt()}});
    });
}

QList<TipoBaixa> TiposBaixa(QSqlDatabase db)
{
    QList<TipoBaixa> tipos;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT T.CODIGO, T.NOME, T.ID FROM TIPBAIXA T ORDER BY T.CODIGO"));
    // The query returns code, name, ID, while TipoBaixa is filled as ID, code, name, hence the
    // indexes 2, 0, 1. A NULL code becomes 0.
    while (ProximaLinha(q))
        tipos.append({q.value(2).toInt(), q.value(0).isNull() ? 0 : q.value(0).toInt(), q.value(1).toString().trimmed()});
    q.finish();
    return tipos;
}

// Inserts when the ID is 0 or less, otherwise updates, and returns the ID so the caller can
// remember it for the next save.
int GravarTipoBaixa(QSqlDatabase db, const TipoBaixa& tipo)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        int id = tipo.id;
        // The name is cut to 20 characters here; TFormTipBaixa repeats the same cut to show what
        // was stored.
        const QVariantMap p{{QStringLiteral("CODIGO"), tipo.codigo}, {QStringLiteral("NOME"), tipo.nome.trimmed().left(20)}};
        if (id <= 0) {
            id = ProximoValorGerador(db, QStringLiteral("TIPBAIXA"), QStringLiteral("GERAID"));
            QVariantMap pi = p;
            pi.insert(QStringLiteral("ID"), id);
            ExecutarNomeado(db, QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (:ID, :CODIGO, :NOME)"), pi);
        } else {
            QVariantMap pu = p;
            pu.insert(QStringLiteral("ID"), id);
            QSqlQuery q = ExecutarNomeado(db, QStringLiteral("UPDATE TIPBAIXA SET CODIGO = :CODIGO, NOME = :NOME WHERE ID = :ID"), pu);
            // No row changed means the type no longer exists, which must not pass as a successful
            // save.
            if (q.numRowsAffected() != 1)
                throw ErroSistema(QStringLiteral("O tipo de baixa não foi encontrado."));
        }
        return id;
    });
}

void ExcluirTipoBaixa(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        c.Alterar(QStringLiteral("DELETE FROM TIPBAIXA WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}

QString TextoTipoBaixa(int codigo, const QString& nome)
{
    // Pads the code with zeros to three digits: 7 and "Boleto" give "007  Boleto", while 1234
    // stays whole. The name goes in last, so a percent mark inside it is not taken for a
    // placeholder.
    return QStringLiteral("%1  %2").arg(codigo, 3, 10, QLatin1Char('0')).arg(nome.trimmed());
}

// Sums up a supplier's ledger in a single query: the balance before the period, and the debits and
// credits within it, both end dates included. With 105 owed and 40 paid earlier, the opening
// balance is 65; debits of 200 and credits of 50 then lead to 215, a sum left to the caller.
SaldosFicha LerSaldosFicha(QSqlDatabase db, int codigo, const QDate& inicial, const QDate& final)
{
    // The WHERE clause has no date limit because the opening balance needs all earlier movements;
    // those after the final date add 0 to each sum. The outer COALESCE covers a supplier without
    // movements, for whom SUM gives NULL.
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral(
            "SELECT "
            "COALESCE(SUM(CASE WHEN P.DATA < :DATA_INICIAL THEN "
            "  CASE P.DC WHEN 'D' THEN COALESCE(P.VALOR, 0) + COALESCE(P.JUROS, 0) "
            "            WHEN 'C' THEN -(COALESCE(P.VALOR, 0) + COALESCE(P.JUROS, 0)) ELSE 0 END "
            "  ELSE 0 END), 0) AS SALDO_INICIAL, "
            "COALESCE(SUM(CASE WHEN P.DC = 'D' AND P.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL "
            "  THEN COALESCE(P.VALOR, 0) + COALESCE(P.JUROS, 0) ELSE 0 END), 0) AS TOTAL_DEBITO, "
            "COALESCE(SUM(CASE WHEN P.DC = 'C' AND P.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL "
            "  THEN COALESCE(P.VALOR, 0) + COALESCE(P.JUROS, 0) ELSE 0 END), 0) AS TOTAL_CREDITO "
            "FROM PAGFIC P WHERE P.CODIGO = :CODIGO"),
        {{QStringLiteral("CODIGO"), codigo},
         {QStringLiteral("DATA_INICIAL"), Data(inicial)},
         {QStringLiteral("DATA_FINAL"), Data(final)}});
    SaldosFicha s;
    if (ProximaLinha(q)) {
        s.saldoInicial = Dinheiro::DeVariant(q.value(0));
        s.debitos = Dinheiro::DeVariant(q.value(1));
        s.creditos = Dinheiro::DeVariant(q.value(2));
    }
    q.finish();
    return s;
}
