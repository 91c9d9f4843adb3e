/*
 * Stores, numbers and deletes the rows of CLIENTES and reads the birth dates typed for them. A
 * client has two keys: ID, taken from a generator, and CODIGO, the number other tables refer to,
 * which is kept once it is set. A save turns the form's data into named parameters, settles the
 * code, then runs the INSERT or UPDATE in a loop that moves to another code when the unique key
 * refuses one. A deletion first looks for rows that still refer to the client.
 */
#include "registrations/clientes.h"

#include "core/base/datas.h"
#include "core/banco/escrita.h"
#include "core/base/relogio.h"
#include "registrations/codigoscadastro.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// How many codes a save tries when other terminals keep taking them.
constexpr int TentativasCodigo = 100;

QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? TextoNulo() : QVariant(texto); }

// Pads with a zero: 7 gives "07" and 12 gives "12".
QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A day or month typed: one or two digits.
int LerParte(const QString& parte)
{
    if (parte.isEmpty() || parte.size() > 2)
        return -1;
    int v = 0;
    // Comparing with the digits alone refuses signs and spaces that a number reader might let
    // through. The -1 fails the same "less than 1" test in LerNascimento as a typed zero.
    return LerInteiro(parte, v) && SomenteDigitos(parte) == parte ? v : -1;
}

// The parameters written by both the INSERT and the UPDATE (CODIGO and ID
// apart).
QVariantMap Parametros(const DadosCliente& d)
{
    // One telephone is stored in both FONE and FAX. Here and below, the text is trimmed before it
    // is cut, so leading spaces do not use up the column's width.
    const QString fone = d.telefone.trimmed().left(18);
    QVariantMap p;
    p.insert(QStringLiteral("NOME"), d.nome.trimmed().left(40));
    p.insert(QStringLiteral("ENDERECO"), d.endereco.trimmed().left(50));
    p.insert(QStringLiteral("CIDADE"), d.cidade.trimmed().left(20));
    p.insert(QStringLiteral("ESTADO"), d.uf.trimmed().toUpper().left(2));
    p.insert(QStringLiteral("CEP"), d.cep.trimmed().left(9));
    p.insert(QStringLiteral("FONE"), fone);
    p.insert(QStringLiteral("FAX"), fone);
    p.insert(QStringLiteral("VEDEDOR"), d.profissional > 0 ? QVariant(d.profissional) : InteiroNulo());
    p.insert(QStringLiteral("CNPJ"), d.documento.trimmed().toUpper().left(18));
    p.insert(QStringLiteral("ESTADUAL"), d.rg.trimmed().toUpper().left(18));
    p.insert(QStringLiteral("OPERADOR"), d.operador.left(20));
    p.insert(QStringLiteral("BLOQUEIO"), d.bloqueado ? QStringLiteral("S") : QStringLiteral("N"));
    p.insert(QStringLiteral("OBS"), TextoOuNulo(d.observacoes.trimmed()));
    p.insert(QStringLiteral("NASC"), d.nascimento.data.isValid() ? QVariant(d.nascimento.data)
                                                                 : QVariant(QMetaType::fromType<QDate>()));
    p.insert(QStringLiteral("DEPEN1"), d.celular.trimmed().left(40));
    p.insert(QStringLiteral("DEPEN2"), d.telefoneAdicional.trimmed().left(40));
    // Day and month are kept apart from NASC so that a birthday without a year is not lost: "5/3"
    // stores "05" and "03" here while NASC stays null.
    p.insert(QStringLiteral("DEPEN3"), d.nascimento.dia > 0 ? QVariant(DoisDigitos(d.nascimento.dia)) : TextoNulo());
    p.insert(QStringLiteral("DEPEN4"), d.nascimento.mes > 0 ? QVariant(DoisDigitos(d.nascimento.mes)) : TextoNulo());
    p.insert(QStringLiteral("EMAIL"), d.email.trimmed().toLower().left(40));
    p.insert(QStringLiteral("MEMO"), TextoOuNulo(d.preferencias.trimmed()));
    return p;
}

// Runs the statement with p["CODIGO"] = codigo; when the unique key on the
// code refuses it (another terminal stored that code meanwhile, unseen by
// this transaction's snapshot), tries the following codes. The failed
// statement is undone by the server alone; the transaction goes on.
void GravarComCodigoLivre(QSqlDatabase db, const QString& sql, QVariantMap& p, int codigo)
{
    for (int tentativa = 1;; ++tentativa) {
        p.insert(QStringLiteral("CODIGO"), codigo);
        try {
            QSqlQuery q = ExecutarNomeado(db, sql, p);
            const int alteradas = q.numRowsAffected();
            q.finish();
            // No row changed means the client is no longer there. This error leaves the loop,
            // because only a refused code is tried again.
            if (alteradas != 1)
                throw ErroSistema(TextosCliente::NaoEncontrado);
            return;
        } catch (const ErroBanco& erro) {
            // Any other database error goes straight to the caller, and so does the refusal of the
            // 100th attempt.
            if (!ViolacaoUnica(erro, QStringLiteral("UQ_CLIENTES_CODIGO")) || tentativa >= TentativasCodigo)
                throw;
        }
        // The highest code visible here may not include the row that caused the refusal. If 50 is
        // refused and the query still answers 50, codigo + 1 moves on to 51; if it answers 61, the
        // loop jumps there.
        codigo = qMax(codigo + 1, ProximoCodigoCliente(db));
    }
}

} // namespace

// Accepts blank, day/month or a full date, with dashes read as slashes. Blank is valid and leaves
// the fields unset; day/month sets dia and mes but no date. Every refusal returns before valido is
// set.
Nascimento LerNascimento(const QString& texto)
{
    Nascimento n;
    QString t = texto.trimmed();
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    if (t.isEmpty()) {
        n.valido = true;
        return n;
    }
    const QStringList partes = t.split(QLatin1Char('/'));
    if (partes.size() == 2) {
        const int dia = LerParte(partes.at(0));
        const int mes = LerParte(partes.at(1));
        // The year 2000 is only there to test the pair, and being a leap year it lets "29/2"
        // through while "31/4" is refused.
        if (dia < 1 || mes < 1 || !QDate(2000, mes, dia).isValid())
            return n;
        n.valido = true;
        n.dia = dia;
        n.mes = mes;
        return n;
    }
    if (partes.size() != 3)
        return n;
    QDate data = LerData(t);
    if (!data.isValid())
        return n;
    const QDate hoje = Relogio::Hoje();
    if (data > hoje) {
        // A full year in the future is no birth date; a short year is one of
        // the past century.
        if (partes.at(2).size() > 2)
            return n;
        data = data.addYears(-100);
        // Qt moves 29 February to another day when the target year has none. Comparing with the
        // typed day refuses that date instead of storing one the user did not enter.
        if (!data.isValid() || data.day() != LerParte(partes.at(0)))
            return n;
    }
    n.valido = true;
    n.dia = data.day();
    n.mes = data.month();
    n.data = data;
    return n;
}

// An empty table gives 1; otherwise one more than the highest code, so gaps are not filled.
// Nothing is reserved, so another terminal can get the same number, which GravarComCodigoLivre
// deals with.
int ProximoCodigoCliente(QSqlDatabase db)
{
    return ValorNomeado(db, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 AS NOVO_CODIGO FROM CLIENTES")).toInt();
}

// Leaving out the given ID keeps a client from counting as a duplicate of itself.
bool CodigoClienteDuplicado(QSqlDatabase db, int codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM CLIENTES WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
        .isValid();
}

// Answers 0 both when the client does not exist and when its code is null.
int CodigoDoCliente(QSqlDatabase db, int id)
{
    const QVariant v = ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// Returns the ID and not the code, which can differ from the one in dados. An id of zero or less
// inserts a client; any other updates that row.
int GravarCliente(QSqlDatabase db, int id, const DadosCliente& dados)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        QVariantMap p = Parametros(dados);
        if (id <= 0) {
            const int chave = ProximoValorGerador(db, QStringLiteral("CLIENTES"));
            p.insert(QStringLiteral("ID"), chave);
            int codigo = dados.codigo;
            // A requested code that is missing or taken is replaced without an error: asking for
            // 12 when another client has it and the highest is 80 stores 81.
            if (codigo <= 0 || CodigoClienteDuplicado(db, codigo, chave))
                codigo = ProximoCodigoCliente(db);
            GravarComCodigoLivre(db,
                                 QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, "
                                                "VEDEDOR, CNPJ, ESTADUAL, OPERADOR, BLOQUEIO, OBS, NASC, DEPEN1, DEPEN2, DEPEN3, "
                                                "DEPEN4, EMAIL, MEMO) VALUES (:ID, :CODIGO, :NOME, :ENDERECO, :CIDADE, :ESTADO, "
                                                ":CEP, :FONE, :FAX, :VEDEDOR, :CNPJ, :ESTADUAL, :OPERADOR, :BLOQUEIO, :OBS, :NASC, "
                                                ":DEPEN1, :DEPEN2, :DEPEN3, :DEPEN4, :EMAIL, :MEMO)"),
                                 p, codigo);
            return chave;
        }

        p.insert(QStringLiteral("ID"), id);
        const QVariant guardado =
            ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        // An invalid value means there is no such row, while a null one means a client without a
        // code, who gets the next one below.
        if (!guardado.isValid())
            throw ErroSistema(TextosCliente::NaoEncontrado);
        // Other tables refer to the client by its code: it never changes here.
        int codigo = guardado.isNull() ? 0 : guardado.toInt();
        if (codigo <= 0)
            codigo = ProximoCodigoCliente(db);
        // The code written back is the stored one, so dados.codigo has no effect on an existing
        // client.
        GravarComCodigoLivre(db,
                             QStringLiteral("UPDATE CLIENTES SET CODIGO = :CODIGO, NOME = :NOME, ENDERECO = :ENDERECO, "
                                            "CIDADE = :CIDADE, ESTADO = :ESTADO, CEP = :CEP, FONE = :FONE, FAX = :FAX, "
                                            "VEDEDOR = :VEDEDOR, CNPJ = :CNPJ, ESTADUAL = :ESTADUAL, OPERADOR = :OPERADOR, "
                                            "BLOQUEIO = :BLOQUEIO, OBS = :OBS, NASC = :NASC, DEPEN1 = :DEPEN1, DEPEN2 = :DEPEN2, "
                                            "DEPEN3 = :DEPEN3, DEPEN4 = :DEPEN4, EMAIL = :EMAIL, MEMO = :MEMO WHERE ID = :ID"),
                             p, codigo);
        return id;
    });
}

QString MotivoBloqueioExclusaoCliente(QSqlDatabase db, int id)
{
    struct Vinculo {
        const char* sql;
        const char* motivo;
        bool peloId;
    };
    // Tested in this order, and the first match gives the reason. AGENDAMENTO refers to the client
    // by ID, the other tables by CODIGO; peloId tells which key to bind.
    static const Vinculo vinculos[] = {
        {"SELECT FIRST 1 ID FROM RECARQ WHERE CODIGO = :CHAVE", "títulos a receber", false},
        {"SELECT FIRST 1 ID FROM CABMESA WHERE CLIENTE = :CHAVE", "comandas em aberto", false},
        {"SELECT FIRST 1 ID FROM SERVICO WHERE CLIENTE = :CHAVE", "serviços registrados", false},
        {"SELECT FIRST 1 ID FROM ESTFIC WHERE CLIENTE = :CHAVE", "movimentações de estoque", false},
        {"SELECT FIRST 1 ID FROM HISTORICO WHERE CLIENTE = :CHAVE", "retornos agendados", false},
        {"SELECT FIRST 1 ID FROM FATURA WHERE CODCLIENTE = :CHAVE", "vendas registradas", false},
        {"SELECT FIRST 1 ID FROM AGENDAMENTO WHERE CLIENTE_ID = :CHAVE", "agendamentos", true},
        {"SELECT FIRST 1 ID FROM CHEQUES WHERE CODCLI = :CHAVE", "cheques registrados", false},
    };
    const int codigo = CodigoDoCliente(db, id);
    for (const Vinculo& v : vinculos) {
        const int chave = v.peloId ? id : codigo;
        // A client without a code skips the tables that refer to it by code, where a zero could
        // match rows that belong to no client. The test by ID still runs.
        if (chave <= 0)
            continue;
        if (ValorNomeado(db, QString::fromLatin1(v.sql), {{QStringLiteral("CHAVE"), chave}}).isValid())
            return QStringLiteral("Este cliente possui %1 e não pode ser excluído.").arg(QString::fromUtf8(v.motivo));
    }
    return {};
}

void ExcluirCliente(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        // Checked inside the same write as the DELETE; a reason found here is thrown as the
        // refusal, and the row is not touched.
        const QString motivo = MotivoBloqueioExclusaoCliente(db, id);
        if (!motivo.isEmpty())
            throw RecusaCadastro(motivo);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM CLIENTES WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
