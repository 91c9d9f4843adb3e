/*
 * Creates a Firebird database, runs the schema script on it and brings older databases up to date
 * by adding columns and indexes and widening QUIRVEL.SENHA. CriarBanco needs no open connection
 * and uses the client API directly; the other database steps work through a given QSqlDatabase.
 * AplicarEsquema stops at the first failing command, while the update steps look in the system
 * tables first, skip what is already there and pass over what fails, so they can run again on the
 * same database.
 */
#include "core/esquema.h"

#include "core/erros.h"
#include "esquema_sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

namespace {

// One column to add when its table lacks it; the names must be in the upper-case spelling of the
// system tables, or the check would not find them.
struct ColunaNova {
    const char* tabela;
    const char* coluna;
    const char* tipo;
};

const ColunaNova PrimeiraLista[] = {
    {"MESA", "RETORNO", "VARCHAR(1)"},        {"PRODUTOS", "TIPOPROD", "VARCHAR(15)"},
    {"VENDEDOR", "TIPOAGENDA", "SMALLINT"},   {"ESTFIC", "CODKIT", "VARCHAR(15)"},
    {"EMPRESA", "UID", "VARCHAR(100)"},       {"AGENDAMENTO", "CLIENTE_NOME", "VARCHAR(40)"},
    {"EMPRESA", "CORBORDA", "VARCHAR(12)"},   {"EMPRESA", "CORFUNDO", "VARCHAR(12)"},
    {"EMPRESA", "CORTITULO", "VARCHAR(12)"},  {"EMPRESA", "CORMENU", "VARCHAR(12)"},
    {"EMPRESA", "DIGITAL", "VARCHAR(200)"},
};

// EMPRESA.UID stands here twice; once the first row has added it, the second finds it and moves
// on.
const ColunaNova SegundaLista[] = {
    {"MESA", "RETORNO", "VARCHAR(1)"},        {"PRODUTOS", "TIPOPROD", "VARCHAR(15)"},
    {"VENDEDOR", "TIPOAGENDA", "SMALLINT"},   {"ESTFIC", "CODKIT", "VARCHAR(15)"},
    {"EMPRESA", "UID", "VARCHAR(100)"},       {"AGENDAMENTO", "CLIENTE_NOME", "VARCHAR(40)"},
    {"EMPRESA", "UID", "VARCHAR(100)"},       {"PRODUTOS", "ESTOQUEATUAL", "float"},
    {"EMPRESA", "CORBORDA", "VARCHAR(12)"},   {"EMPRESA", "CORFUNDO", "VARCHAR(12)"},
    {"EMPRESA", "CORTITULO", "VARCHAR(12)"},  {"EMPRESA", "CORMENU", "VARCHAR(12)"},
    {"EMPRESA", "DIGITAL", "VARCHAR(200)"},
};

// Indexes of the schema that older databases may lack: name, table and
// columns, the program's own words.
struct IndiceNovo {
    const char* nome;
    const char* tabela;
    const char* colunas;
};

const IndiceNovo Indices[] = {
    {"IX_AGENDAMENTO_DATA", "AGENDAMENTO", "DATA, FUNCIONARIO_ID"},
    {"IX_SERVICO_CODIGO_CAIXA", "SERVICO", "CODIGO, CAIXA"},
    {"IX_RECARQ_NFISCAL_CAIXA", "RECARQ", "NFISCAL, CAIXA"},
    {"IX_PRODUTOS_NOME", "PRODUTOS", "NOME"},
    {"IX_VALES_CODIGO_DATA", "VALES", "CODIGO, DATA"},
};

// Adds the columns of lista that textoVerifica does not find and answers how many were added. The
// query must take the table as its first parameter and the column as its second, as they are bound
// by position. An entry whose check or ALTER fails, for instance because the table does not exist,
// is skipped without an error.
template <size_t N>
int Passagem(QSqlDatabase db, const ColunaNova (&lista)[N], const QString& textoVerifica)
{
    int adicionadas = 0;
    QSqlQuery verifica(db);
    QSqlQuery altera(db);
    verifica.setForwardOnly(true);
    for (const ColunaNova& c : lista) {
        verifica.finish();
        if (!verifica.prepare(textoVerifica))
            continue;
        verifica.bindValue(0, QString::fromLatin1(c.tabela));
        verifica.bindValue(1, QString::fromLatin1(c.coluna));
        if (!verifica.exec())
            continue;
        const bool existe = verifica.next();
        // Closes the read cursor on the catalog before the ALTER changes it.
        verifica.finish();
        if (existe)
            continue;
        // Table, column and type are the program's own words.
        const QString alter = QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                  .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QLatin1String(c.tipo));
        if (altera.exec(alter))
            ++adicionadas;
        altera.finish();
    }
    return adicionadas;
}

// Makes an SQL string literal by doubling the quotes inside: O'X becomes 'O''X'.
QString Citado(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

namespace Esquema {

// Cuts the script into commands at lines that end with a semicolon. A semicolon in mid-line does
// not split, and only whole-line comments are dropped, so a comment after the semicolon would join
// the command to the next one. "CREATE TABLE A (" and "ID INTEGER);" on two lines give one command
// without its semicolon; a last command without one is kept too.
QStringList Comandos()
{
    QStringList comandos;
    QString atual;
    const QStringList linhas = QString::fromUtf8(EsquemaSqlTexto).split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        const QString t = linha.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--")))
            continue;
        atual += linha + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            QString c = atual.trimmed();
            c.chop(1);
            comandos << c.trimmed();
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

void CriarBanco(const QString& bancoTexto, const QString& usuario, const QString& senha)
{
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8")
                            .arg(Citado(bancoTexto), Citado(usuario), Citado(senha));
    const QByteArray texto = sql.toUtf8();
    // Both handles must start at zero: the statement itself creates and attaches the database, and
    // fills banco.
    ISC_STATUS_ARRAY status;
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
        char buffer[512];
        const ISC_STATUS* ponteiro = status;
        QString mensagem;
        // Each call writes one message and moves ponteiro on, until it answers 0.
        while (fb_interpret(buffer, sizeof buffer, &ponteiro)) {
            if (!mensagem.isEmpty())
                mensagem += QLatin1Char('\n');
            mensagem += QString::fromLocal8Bit(buffer);
        }
        throw ErroSistema(QStringLiteral("Não foi possível criar o banco de dados %1:\n%2").arg(bancoTexto, mensagem));
    }
    // CREATE DATABASE leaves its creator attached, so the handle is released here.
    isc_detach_database(status, &banco);
}

void AplicarEsquema(QSqlDatabase db)
{
    for (const QString& comando : Comandos()) {
        QSqlQuery q(db);
        if (!q.exec(comando))
            throw ErroBanco::De(q.lastError());
    }
}

int PrimeiraPassagem(QSqlDatabase db)
{
    return Passagem(db, PrimeiraLista,
                    QStringLiteral("SELECT FIRST 1 1 AS EXISTE FROM RDB$RELATION_FIELDS WHERE "
                                   "TRIM(RDB$RELATION_NAME) = :TABELA AND TRIM(RDB$FIELD_NAME) = :CAMPO"));
}

int SegundaPassagem(QSqlDatabase db)
{
    return Passagem(db, SegundaLista,
                    QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :TABELA "
                                   "AND RDB$FIELD_NAME = :CAMPO"));
}

bool ColunaExiste(QSqlDatabase db, const QString& tabela, const QString& coluna)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = ? AND TRIM(RDB$FIELD_NAME) = ?"));
    q.bindValue(0, tabela);
    q.bindValue(1, coluna);
    return q.exec() && q.next();
}

int CriarIndices(QSqlDatabase db)
{
    int criados = 0;
    for (const IndiceNovo& i : Indices) {
        QSqlQuery verifica(db);
        verifica.setForwardOnly(true);
        if (!verifica.prepare(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?")))
            continue;
        verifica.bindValue(0, QString::fromLatin1(i.nome));
        if (!verifica.exec() || verifica.next())
            continue;
        verifica.finish();
        // The table is recognised by its ID column, so a table named in Indices needs one to get
        // its index.
        if (!ColunaExiste(db, QString::fromLatin1(i.tabela), QStringLiteral("ID")))
            continue; // a table this database does not have
        QSqlQuery cria(db);
        if (cria.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(QLatin1String(i.nome), QLatin1String(i.tabela), QLatin1String(i.colunas))))
            ++criados;
    }
    return criados;
}

// Answers true only when the column was widened here; false covers a missing column, one already
// wide enough and a failed ALTER.
bool AlargarSenha(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                             "WHERE TRIM(R.RDB$RELATION_NAME) = 'QUIRVEL' AND TRIM(R.RDB$FIELD_NAME) = 'SENHA'"));
    if (!q.exec() || !q.next())
        return false;
    // Without a character length the byte length is used; a width of 60 goes on to the ALTER,
    // while 128 or more is left alone.
    const int tamanho = q.value(0).isNull() ? q.value(1).toInt() : q.value(0).toInt();
    q.finish();
    if (tamanho >= 128)
        return false;
    QSqlQuery altera(db);
    return altera.exec(QStringLiteral("ALTER TABLE QUIRVEL ALTER COLUMN SENHA TYPE VARCHAR(128)"));
}

} // namespace Esquema
