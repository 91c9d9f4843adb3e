#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/base/erros.h"

// A database user and its password.
struct CredenciaisBanco {
    QString usuario;
    QString senha;
};

// The connection data module: owns the program's only database connection
// "Logon", decides at creation whether the database is reached through a
// server or opened as a local file, and keeps the named scratch queries.
class TLOGON
{
public:
    // Name of the Qt SQL connection used by every screen.
    static const QString NomeConexao; // "Logon"

    // The one instance, or nullptr before the module exists.
    static TLOGON* Instancia();

    TLOGON();
    ~TLOGON();

    // Chooses the database from "SetupRede.Ini" and connects; on a failed
    // server connection asks through the dialog seam (the screens show
    // TFormErro) and then tries the local file.
    // Answers whether a connection is open at the end.
    bool DataModuleCreate();

    // Connects to an exact database string (tests, tools), as the
    // program's user or as the given one. Throws ErroBanco.
    void ConectarDireto(const QString& bancoTexto);
    void ConectarDireto(const QString& bancoTexto, const CredenciaisBanco& credenciais);

    // The address of the network settings after the address rules: empty
    // means the local file. (Reads "SetupRede.Ini" line 1.)
    static QString EnderecoServidor();
    // The database string for an address: "<address>:<path>" or the path.
    static QString TextoBanco(const QString& endereco);

    // True after TFormErro's "Abortar": the program ends.
    bool Abortado() const { return FAbortado; }

    QSqlDatabase Logon() const;
    bool Conectado() const;
    QString BancoAtual() const { return FBancoAtual; }

    // Runs a SQL text on one of the named queries (name without regard to
    // case; unknown names use "ATUALIZA"). Mode "OPEN" opens it (positioned
    // on its first row), "EXEC" executes it, anything else prepares it.
    // Database errors are thrown as ErroBanco.
    void ExecutarConsulta(const QString& nome, const QString& sql, const QString& modo);
    QSqlQuery& Consulta(const QString& nome);

    // The SYSDBA password: from the administrator's file (root only), or,
    // in an installation made before the program had a database user of
    // its own, from the installation settings file.
    static QString SenhaAdministrador();

    // Hook for tests: what TFormErro's choice would be, without the window.
    // When set, DataModuleCreate calls it instead of showing the window.
    std::function<bool(const QString& endereco)> DecidirConexaoLocal;

private:
    bool Conectar(const QString& bancoTexto, const CredenciaisBanco& credenciais, QSqlError* erro);

    QString FBancoAtual;
    bool FAbortado = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> FConsultas;
};

// The connection used by every screen.
QSqlDatabase Conexao();

// A value of the installation settings file ("chave=valor" lines), trimmed;
// empty when the file or the key is missing.
QString ConfiguracaoInstalacao(const QString& chave);

// The database user the program connects as: "usuario_banco" and
// "senha_banco" of the installation settings (a user of its own, with
// rights on the salon's database only). An installation made before the
// program had that user holds only "senha_sysdba": SYSDBA with it. The
// embedded engine checks no password but applies the user's rights.
CredenciaisBanco CredenciaisPrograma();

// The database administrator: SYSDBA with TLOGON::SenhaAdministrador().
CredenciaisBanco CredenciaisAdministrador();

// Opens (or reopens) a connection of the program's database driver under a
// name: the given user, texts in UTF8, NUMERIC read as exact decimal text,
// and the installation's time-outs ("espera_bloqueio": seconds a write
// waits for another terminal's lock, default 5; "espera_conexao": seconds
// to reach the server, default 5; "espera_rede": seconds any call through a
// server waits for its answer before it is abandoned and the user told that
// the server does not answer, default 15). Answers the connection, open or
// holding the error in lastError().
QSqlDatabase AbrirConexao(const QString& nome, const QString& banco, const CredenciaisBanco& credenciais);
// The same as SYSDBA with the given password.
QSqlDatabase AbrirConexao(const QString& nome, const QString& banco, const QString& senha);

// Runs a statement whose parameters are named (":NOME") and come from a map;
// each name may occur more than once. Throws ErroBanco. The answer is
// positioned before its first row; call finish() once the rows are read.
QSqlQuery ExecutarNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// The next row of a query, as QSqlQuery::next(), except that a row the
// engine failed to deliver (a sum beyond the column's range, the connection
// lost while reading) throws ErroBanco instead of looking like the end of
// the rows: a failed read is never taken for a short list.
bool ProximaLinha(QSqlQuery& q);

// Runs a named-parameter statement whose rows (if any) nobody reads.
void ExecutarNomeadoSemLinhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// Runs a named-parameter UPDATE or DELETE and answers how many rows it changed.
int AlteradasNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// The first column of the first row of a named-parameter query, or an
// invalid QVariant when there is no row.
QVariant ValorNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// A column's text without surrounding blanks; empty for NULL.
QString TextoAparado(const QVariant& v);

// A LIKE pattern that finds the text anywhere, typed characters taken as
// they are: "%", "_" and the escape character itself are escaped. Use it
// with the clause EscapeLike ("... LIKE :BUSCA ESCAPE '\'").
QString PadraoLikeContem(const QString& texto);
inline constexpr const char* EscapeLike = " ESCAPE '\\'";

// Two text column values in the order the database sorts its text (UTF8,
// code point by code point; the shorter text counts as padded with blanks,
// so trailing blanks make no difference) with a null before any text.
// Answers a negative number, 0 or a positive number.
int CompararTextoBanco(const QVariant& a, const QVariant& b);
// The same for two texts that are not null.
int CompararTextoBanco(QStringView a, QStringView b);
// A text column value as the database matches it with "=": without its
// trailing blanks (a null gives a null QString).
QString ChaveTextoBanco(const QVariant& v);

// A null value of an integer column (a combo with no code chosen).
QVariant InteiroNulo();
// A null value of a text column.
QVariant TextoNulo();

// Whether a database error is the violation of a unique key or primary key
// (Firebird's -803), optionally of a named constraint.
bool ViolacaoUnica(const ErroBanco& erro, const QString& restricao = QString());

// The statement that takes the next value of a generator from a one-row
// table: "SELECT GEN_ID(<gerador>, 1) AS NOVO_ID FROM <origem>". Both names
// go into the text, so only plain identifiers are accepted (ErroSistema).
QString SqlProximoValor(const QString& gerador, const QString& origem = QStringLiteral("GERAID"));
// Runs it on db and answers the value.
int ProximoValorGerador(QSqlDatabase db, const QString& gerador, const QString& origem = QStringLiteral("GERAID"));
// The same on the program's connection.
int ProximoId(const QString& gerador);
