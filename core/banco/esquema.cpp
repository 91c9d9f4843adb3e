#include "core/banco/esquema.h"

#include "core/banco/banco.h"
#include "core/banco/etapabanco.h"
#include "core/base/interfacedialogos.h"
#include "core/base/erros.h"
#include "esquema_sql.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <vector>
#include <ibase.h>

namespace {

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

const ColunaNova SegundaLista[] = {
    {"MESA", "RETORNO", "VARCHAR(1)"},        {"PRODUTOS", "TIPOPROD", "VARCHAR(15)"},
    {"VENDEDOR", "TIPOAGENDA", "SMALLINT"},   {"ESTFIC", "CODKIT", "VARCHAR(15)"},
    {"EMPRESA", "UID", "VARCHAR(100)"},       {"AGENDAMENTO", "CLIENTE_NOME", "VARCHAR(40)"},
    {"EMPRESA", "UID", "VARCHAR(100)"},       {"PRODUTOS", "ESTOQUEATUAL", "float"},
    {"EMPRESA", "CORBORDA", "VARCHAR(12)"},   {"EMPRESA", "CORFUNDO", "VARCHAR(12)"},
    {"EMPRESA", "CORTITULO", "VARCHAR(12)"},  {"EMPRESA", "CORMENU", "VARCHAR(12)"},
    {"EMPRESA", "DIGITAL", "VARCHAR(200)"},
};

// Runs a check of the schema (its parameters in order): whether it found a
// row, or nothing when the check cannot run (the change is then left alone).
std::optional<bool> Achou(QSqlQuery& verifica, const QString& sql, const QStringList& valores)
{
    verifica.finish();
    verifica.setForwardOnly(true);
    if (!verifica.prepare(sql))
        return std::nullopt;
    for (int i = 0; i < valores.size(); ++i)
        verifica.bindValue(i, valores.at(i));
    if (!verifica.exec())
        return std::nullopt;
    const bool achou = verifica.next();
    verifica.finish();
    return achou;
}

// Runs a schema change the program wrote; answers whether it ran.
bool Alterar(QSqlQuery& altera, const QString& ddl)
{
    const bool ok = altera.exec(ddl);
    altera.finish();
    return ok;
}

template <size_t N>
int Passagem(QSqlDatabase db, const ColunaNova (&lista)[N], const QString& textoVerifica)
{
    int adicionadas = 0;
    QSqlQuery verifica(db);
    QSqlQuery altera(db);
    for (const ColunaNova& c : lista) {
        if (Achou(verifica, textoVerifica, {QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)}).value_or(true))
            continue;
        // Table, column and type are the program's own words.
        if (Alterar(altera, QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QLatin1String(c.tipo))))
            ++adicionadas;
    }
    return adicionadas;
}

// The objects of the schema that the start-up upgrade creates in a
// database made before they were part of it: of each kind, how the catalog
// finds one, the schema statement that creates it and what the program's
// database user is granted on it ("%1": the object, "%2": the user).
struct ObjetosNovos {
    std::vector<const char*> nomes;
    const char* catalogo;
    const char* criacao;
    const char* concessao;
};

const ObjetosNovos Novos[] = {
    {{"TENTATIVAS_ACESSO", "FILA_NUMERO"},
     "SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = ?",
     "CREATE TABLE ",
     "GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO USER %2"},
    {{"FILA_NUMERO"},
     "SELECT 1 FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) = ?",
     "CREATE GENERATOR ",
     "GRANT USAGE ON GENERATOR %1 TO USER %2"},
    {{"FILA_NUMERO_LIVRE"},
     "SELECT 1 FROM RDB$EXCEPTIONS WHERE TRIM(RDB$EXCEPTION_NAME) = ?",
     "CREATE EXCEPTION ",
     "GRANT USAGE ON EXCEPTION %1 TO USER %2"},
};

// A user name as it may go into a statement: a plain identifier.
QString UsuarioValido(const QString& usuario)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!identificador.match(usuario).hasMatch())
        throw ErroSistema(QStringLiteral("Usuário do banco inválido: %1").arg(usuario));
    return usuario.toUpper();
}

// A name of the database's catalogue as a quoted identifier.
QString Identificador(const QString& nome)
{
    QString t = nome.trimmed();
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QStringList NomesCatalogo(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw ErroBanco::De(q.lastError());
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString().trimmed();
    if (q.lastError().isValid())
        throw ErroBanco::De(q.lastError());
    return nomes;
}

void Conceder(QSqlDatabase db, const QString& grant)
{
    QSqlQuery q(db);
    if (!q.exec(grant))
        throw ErroBanco::De(q.lastError());
}

// The user a table created now must be granted to: the program's database
// user, when the one connected is another (the set-up, as SYSDBA); empty
// when the program itself created it (it owns it) or has no user of its own.
QString UsuarioAConceder(QSqlDatabase db)
{
    const QString programa = CredenciaisPrograma().usuario.trimmed().toUpper();
    if (programa.isEmpty() || programa == QLatin1String("SYSDBA"))
        return QString();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")) || !q.next())
        return QString();
    return q.value(0).toString().trimmed().toUpper() == programa ? QString() : programa;
}

QString Citado(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Why the database refused an index of the schema, in the user's words,
// from the engine's status codes.
QString MotivoIndiceRecusado(const QSqlError& erro)
{
    QList<qint64> codigos;
    for (const QString& parte : erro.nativeErrorCode().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        codigos << parte.toLongLong();
    struct Motivo {
        qint64 codigo;
        const char* texto;
    };
    // "key size too big for index", the engine's check of a new index's
    // columns (the headers name no constant for it).
    constexpr qint64 chaveGrandeDemais = 336068726;
    static const Motivo motivos[] = {
        {isc_no_dup, "a tabela tem linhas repetidas que o índice não admite"},
        {chaveGrandeDemais, "as colunas do índice são largas demais para a chave de um índice"},
        {isc_keytoobig, "as colunas do índice são largas demais para a chave de um índice"},
        {isc_blob_idx_err, "uma das colunas do índice é de um tipo que não pode ser indexado"},
        {isc_dyn_column_does_not_exist, "falta na tabela uma das colunas do índice"},
        {isc_dsql_field_err, "falta na tabela uma das colunas do índice"},
        {isc_no_priv, "o usuário do programa no banco de dados não tem permissão para alterar a tabela"},
        {isc_obj_in_use, "a tabela estava em uso em outro computador"},
        {isc_lock_conflict, "a tabela estava em uso em outro computador"},
    };
    for (const Motivo& m : motivos)
        if (codigos.contains(m.codigo))
            return QString::fromUtf8(m.texto);
    return QStringLiteral("o banco de dados recusou a criação");
}

} // namespace

namespace Esquema {

QStringList Comandos() { return Comandos(QString::fromUtf8(EsquemaSqlTexto)); }

QStringList Comandos(const QString& texto)
{
    QStringList comandos;
    QString atual;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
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
    ISC_STATUS_ARRAY status;
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
        char buffer[512];
        const ISC_STATUS* ponteiro = status;
        QString mensagem;
        while (fb_interpret(buffer, sizeof buffer, &ponteiro)) {
            if (!mensagem.isEmpty())
                mensagem += QLatin1Char('\n');
            mensagem += QString::fromLocal8Bit(buffer);
        }
        throw ErroSistema(QStringLiteral("Não foi possível criar o banco de dados %1:\n%2").arg(bancoTexto, mensagem));
    }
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
    // Every plain index of a new database's schema: a database made before
    // one was part of it gets it here, and one left inactive (a data wipe
    // that stopped half-way through freeing its space) is built again. A
    // unique one is left out, since rows an older database already holds
    // could break it.
    static const QRegularExpression indice(QStringLiteral("^CREATE\\s+(?:(?:ASCENDING|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    EtapaBanco etapa(QStringLiteral("Atualizando o banco de dados…"), EtapaBanco::Cancelamento::Proibido);
    struct Falta {
        QString nome;
        QString tabela;
        QString comando; // the schema's own statement, or the one that activates it
    };
    std::vector<Falta> faltas;
    QSqlQuery verifica(db);
    for (const QString& comando : Comandos()) {
        const QRegularExpressionMatch m = indice.match(comando);
        if (!m.hasMatch())
            continue;
        const QString nome = m.captured(1).toUpper();
        if (Achou(verifica, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ? "
                                           "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 1"),
                  {nome})
                .value_or(false)) {
            faltas.push_back({nome, m.captured(2), QStringLiteral("ALTER INDEX %1 ACTIVE").arg(nome)});
            continue;
        }
        if (Achou(verifica, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?"), {nome})
                .value_or(true))
            continue;
        if (!ColunaExiste(db, m.captured(2), QStringLiteral("ID")))
            continue; // a table this database does not have
        faltas.push_back({nome, m.captured(2), comando});
    }
    int criados = 0;
    QStringList recusados;
    QSqlQuery cria(db);
    for (size_t i = 0; i < faltas.size(); ++i) {
        const Falta& f = faltas[i];
        etapa.Mudar(QStringLiteral("Atualizando o banco de dados: índice %1 de %2…").arg(i + 1).arg(faltas.size()));
        const bool ok = cria.exec(f.comando);
        const QSqlError erro = cria.lastError();
        cria.finish();
        if (ok) {
            ++criados;
            continue;
        }
        qWarning().noquote() << QStringLiteral("Índice %1 não criado: %2 [%3]")
                                    .arg(f.nome, erro.text(), erro.nativeErrorCode());
        recusados << QStringLiteral("- %1 (tabela %2): %3.").arg(f.nome, f.tabela, MotivoIndiceRecusado(erro));
    }
    if (!recusados.isEmpty())
        DialogosBase::Erro(
            QStringLiteral("A atualização do banco de dados não conseguiu criar %1:\n\n%2\n\nO programa funciona "
                           "sem %3, mas as consultas que %4 usam podem ficar lentas. Na próxima abertura do programa "
                           "a criação será tentada de novo; os detalhes técnicos ficaram no registro do sistema.")
                .arg(recusados.size() == 1 ? QStringLiteral("este índice") : QStringLiteral("estes índices"),
                     recusados.join(QLatin1Char('\n')),
                     recusados.size() == 1 ? QStringLiteral("ele") : QStringLiteral("eles"),
                     recusados.size() == 1 ? QStringLiteral("o") : QStringLiteral("os")));
    return criados;
}

namespace {

// Creates, with the schema's own statement starting with `inicio`, the
// object that `verifica` does not find (a table with the rows the schema
// gives it), and grants it to the program's
// database user with `concessao` ("%1": the object, "%2": the user).
bool CriarObjetoNovo(QSqlDatabase db, const QString& nome, const QString& verifica, const QString& inicio,
                     const QString& concessao)
{
    QSqlQuery consulta(db);
    if (Achou(consulta, verifica, {nome}).value_or(true))
        return false;
    QSqlQuery cria(db);
    for (const QString& comando : Comandos()) {
        if (comando != inicio && !comando.startsWith(inicio + QLatin1Char(' ')))
            continue;
        if (!Alterar(cria, comando))
            return false;
        // The rows the schema puts in a new table.
        for (const QString& linhas : Comandos())
            if (linhas.startsWith(QStringLiteral("INSERT INTO %1 ").arg(nome)))
                Alterar(cria, linhas);
        try {
            const QString usuario = UsuarioAConceder(db);
            if (!usuario.isEmpty())
                Conceder(db, concessao.arg(Identificador(nome), UsuarioValido(usuario)));
        } catch (const std::exception&) {
            // The set-up grants everything again.
        }
        return true;
    }
    return false;
}

} // namespace

int CriarTabelasNovas(QSqlDatabase db)
{
    int criadas = 0;
    for (const ObjetosNovos& tipo : Novos)
        for (const char* objeto : tipo.nomes) {
            const QString nome = QString::fromLatin1(objeto);
            if (CriarObjetoNovo(db, nome, QLatin1String(tipo.catalogo), QLatin1String(tipo.criacao) + nome,
                                QLatin1String(tipo.concessao)))
                ++criadas;
        }
    return criadas;
}

void Atualizar(QSqlDatabase db)
{
    PrimeiraPassagem(db);
    AlargarSenha(db);
    CriarIndices(db);
    CriarTabelasNovas(db);
    SegundaPassagem(db);
}

void ConcederPermissoes(QSqlDatabase db, const QString& usuario)
{
    const QString u = UsuarioValido(usuario);
    for (const QString& tabela : NomesCatalogo(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        Conceder(db, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO USER %2").arg(Identificador(tabela), u));
    for (const QString& gerador : NomesCatalogo(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        Conceder(db, QStringLiteral("GRANT USAGE ON GENERATOR %1 TO USER %2").arg(Identificador(gerador), u));
    for (const QString& procedimento :
         NomesCatalogo(db, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL")))
        Conceder(db, QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO USER %2").arg(Identificador(procedimento), u));
    for (const QString& excecao : NomesCatalogo(db, QStringLiteral("SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS "
                                                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        Conceder(db, QStringLiteral("GRANT USAGE ON EXCEPTION %1 TO USER %2").arg(Identificador(excecao), u));
    Conceder(db, QStringLiteral("GRANT CREATE TABLE TO USER %1").arg(u));
    Conceder(db, QStringLiteral("GRANT CREATE SEQUENCE TO USER %1").arg(u));
    Conceder(db, QStringLiteral("GRANT CREATE EXCEPTION TO USER %1").arg(u));
    Conceder(db, QStringLiteral("GRANT ALTER ANY TABLE TO USER %1").arg(u));
}

bool AlargarSenha(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                             "WHERE TRIM(R.RDB$RELATION_NAME) = 'QUIRVEL' AND TRIM(R.RDB$FIELD_NAME) = 'SENHA'"));
    if (!q.exec() || !q.next())
        return false;
    const int tamanho = q.value(0).isNull() ? q.value(1).toInt() : q.value(0).toInt();
    q.finish();
    if (tamanho >= 128)
        return false;
    QSqlQuery altera(db);
    return altera.exec(QStringLiteral("ALTER TABLE QUIRVEL ALTER COLUMN SENHA TYPE VARCHAR(128)"));
}

} // namespace Esquema
