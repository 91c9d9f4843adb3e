/*
 * Opens the program's Firebird connection and runs its SQL. TLOGON picks a server address or the
 * local file, and AbrirConexao sets up the named Qt connection that Logon() and Conexao() then
 * fetch by name, so it must have been opened before queries run. Callers use either TLOGON's
 * cached named queries or the free functions built on ExecutarNomeado, which turn driver errors
 * into ErroBanco. The remaining helpers compare texts as the database does, recognise
 * duplicate-key errors and take generator values.
 */
#include "core/banco/banco.h"

#include "core/base/arquivolinhas.h"
#include "core/base/caminhos.h"
#include "core/base/interfacedialogos.h"
#include "core/banco/escrita.h"
#include "core/banco/driverfirebird.h"
#include "core/base/sessao.h"

#include <QFile>
#include <algorithm>
#include <QMetaType>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

const QString TLOGON::NomeConexao = QStringLiteral("Logon");

namespace {
TLOGON* g_instancia = nullptr;
// Names that select their own query in ExecutarConsulta; any other name
// runs on ATUALIZA.
const char* const NomesConsultas[] = {
    "ATUALIZA", "ATUALIZA2", "ATUALIZA3", "PESQUISA", "CLIENTES", "FORNECEDOR", "PRODUTOS", "TIPOS",
    "EMPRESA", "FORMAPAGA", "VENDEDOR", "DESPESAS", "RECARQ", "CONTCAIXA", "CONTDATA", "ESTFIC",
    "ENTREGADOR", "DELIVERE", "ENTREGA", "COMPRAS", "COMPPED", "PAGARQ", "SERVICO", "CAIXA",
    "CABMESA", "MESA", "KITPROD", "KITMASTER", "FATURA", "NAVEGAR",
};
} // namespace

TLOGON* TLOGON::Instancia() { return g_instancia; }

TLOGON::TLOGON() { g_instancia = this; }

TLOGON::~TLOGON()
{
    // The cached queries go before the connection they were made on; the inner block then ends the
    // local QSqlDatabase copy, because removeDatabase expects no handle or query still using the
    // connection.
    FConsultas.clear();
    if (QSqlDatabase::contains(NomeConexao)) {
        {
            QSqlDatabase db = QSqlDatabase::database(NomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(NomeConexao);
    }
    ConexaoFechada(NomeConexao);
    if (g_instancia == this)
        g_instancia = nullptr;
}

namespace {
// A value of a "chave=valor" settings file, trimmed; empty when the file
// or the key is missing.
QString ValorArquivo(const QString& arquivo, const QString& chave)
{
    ArquivoLinhas arq(arquivo);
    arq.Carregar();
    const QString prefixo = chave + QLatin1Char('=');
    for (const QString& linha : arq.Linhas()) {
        const QString l = linha.trimmed();
        // The first matching line wins, and the key is matched with its case and with no blank
        // before the equals sign: "chave = x" does not match "chave".
        if (l.startsWith(prefixo))
            return l.mid(prefixo.size()).trimmed();
    }
    return QString();
}
} // namespace

CredenciaisBanco CredenciaisPrograma()
{
    const QString usuario = ConfiguracaoInstalacao(QStringLiteral("usuario_banco"));
    if (usuario.isEmpty())
        return {QStringLiteral("SYSDBA"), ConfiguracaoInstalacao(QStringLiteral("senha_sysdba"))};
    return {usuario, ConfiguracaoInstalacao(QStringLiteral("senha_banco"))};
}

CredenciaisBanco CredenciaisAdministrador() { return {QStringLiteral("SYSDBA"), TLOGON::SenhaAdministrador()}; }

QSqlDatabase AbrirConexao(const QString& nome, const QString& banco, const QString& senha)
{
    return AbrirConexao(nome, banco, CredenciaisBanco{QStringLiteral("SYSDBA"), senha});
}

QSqlDatabase AbrirConexao(const QString& nome, const QString& banco, const CredenciaisBanco& credenciais)
{
    RegistrarDriverFirebird();
    // An existing connection is reused by name without opening it; its old session is closed
    // before the new settings are applied.
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(NomeDriverFirebird, nome);
    db.close();
    QString opcoes = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    // Adds a time-out only when the setting is an integer above 0: "20" for espera_rede appends
    // ";ESPERA_REDE=20". Otherwise the option is left out and the driver keeps its own default.
    const auto segundos = [](const QString& chave, const char* opcao, QString& destino) {
        bool ok = false;
        const int n = ConfiguracaoInstalacao(chave).toInt(&ok);
        if (ok && n > 0)
            destino += QStringLiteral(";%1=%2").arg(QLatin1String(opcao)).arg(n);
    };
    segundos(QStringLiteral("espera_bloqueio"), "ISC_TPB_LOCK_TIMEOUT", opcoes);
    segundos(QStringLiteral("espera_conexao"), "ISC_DPB_CONNECT_TIMEOUT", opcoes);
    segundos(QStringLiteral("espera_rede"), "ESPERA_REDE", opcoes);
    db.setDatabaseName(banco);
    db.setUserName(credenciais.usuario);
    db.setPassword(credenciais.senha);
    db.setConnectOptions(opcoes);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    db.open();
    return db;
}

QString ConfiguracaoInstalacao(const QString& chave) { return ValorArquivo(Caminhos::ArquivoInstalacao(), chave); }

QString TLOGON::SenhaAdministrador()
{
    const QString senha = ValorArquivo(Caminhos::ArquivoAdministrador(), QStringLiteral("senha_sysdba"));
    return senha.isEmpty() ? ConfiguracaoInstalacao(QStringLiteral("senha_sysdba")) : senha;
}

QString TLOGON::EnderecoServidor()
{
    QString endereco = QStringLiteral("127.0.0.1");
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    if (rede.Carregar() && rede.TemLinha(1) && !rede.Linha(1).trimmed().isEmpty())
        endereco = rede.Linha(1);
    const QString t = endereco.trimmed();
    if (t.size() < 8 || !t.at(0).isDigit())
        endereco.clear();
    return endereco;
}

QString TLOGON::TextoBanco(const QString& endereco)
{
    if (!endereco.trimmed().isEmpty())
        return endereco + QLatin1Char(':') + Caminhos::BancoLocal();
    return Caminhos::BancoLocal();
}

bool TLOGON::Conectar(const QString& bancoTexto, const CredenciaisBanco& credenciais, QSqlError* erro)
{
    // Reconnecting closes the old attachment, so queries cached on it are dropped, and a reference
    // obtained earlier from Consulta must not be used afterwards.
    FConsultas.clear();
    FBancoAtual = bancoTexto;
    QSqlDatabase db = AbrirConexao(NomeConexao, bancoTexto, credenciais);
    if (db.isOpen())
        return true;
    if (erro)
        *erro = db.lastError();
    return false;
}

void TLOGON::ConectarDireto(const QString& bancoTexto) { ConectarDireto(bancoTexto, CredenciaisPrograma()); }

void TLOGON::ConectarDireto(const QString& bancoTexto, const CredenciaisBanco& credenciais)
{
    QSqlError erro;
    if (!Conectar(bancoTexto, credenciais, &erro))
        throw ErroBanco::De(erro);
}

bool TLOGON::DataModuleCreate()
{
    const QString endereco = EnderecoServidor();
    ServidorBanco = endereco;
    const QString banco = TextoBanco(endereco);
    if (Conectar(banco, CredenciaisPrograma(), nullptr))
        return true;
    if (endereco.trimmed().isEmpty())
        return false; // the local file: start-up goes on without a connection

    // Only a failed server attempt gets here. The hook, when set, replaces the dialog; a refusal
    // sets FAbortado, which tells it apart from a plain failure to connect.
    bool conectarLocal = true;
    if (DecidirConexaoLocal)
        conectarLocal = DecidirConexaoLocal(endereco);
    else
        conectarLocal = DialogosBase::ConectarLocal(endereco);
    if (!conectarLocal) {
        FAbortado = true; // "Abortar": the program ends
        return false;
    }
    QSqlError erro;
    // The embedded engine checks no password; the user's rights still apply.
    if (Conectar(Caminhos::BancoLocal(), CredenciaisPrograma(), &erro)) {
        ServidorBanco.clear();
        return true;
    }
    DialogosBase::Erro(ErroBanco::De(erro).Mensagem());
    return false;
}

QSqlDatabase TLOGON::Logon() const { return QSqlDatabase::database(NomeConexao, false); }

bool TLOGON::Conectado() const
{
    if (!QSqlDatabase::contains(NomeConexao))
        return false;
    QSqlDatabase db = Logon();
    if (!db.isOpen())
        return false;
    // An open Qt connection may have lost its server, so the driver asks the engine, and may
    // attach again when no transaction was cut short. Another driver is judged by isOpen() alone.
    DriverFirebird* driver = DriverDe(db.driver());
    return !driver || driver->Verificar();
}

QSqlQuery& TLOGON::Consulta(const QString& nome)
{
    QString chave = nome.toUpper();
    bool conhecida = false;
    for (const char* n : NomesConsultas)
        if (chave == QLatin1String(n))
            conhecida = true;
    if (!conhecida)
        chave = QStringLiteral("ATUALIZA");
    // Each name gets its query on first use. The shared_ptr keeps the QSqlQuery at one address
    // while the hash grows, so the returned reference holds until FConsultas is cleared.
    auto& q = FConsultas[chave];
    if (!q)
        q = std::make_shared<QSqlQuery>(Logon());
    return *q;
}

void TLOGON::ExecutarConsulta(const QString& nome, const QString& sql, const QString& modo)
{
    QSqlQuery& q = Consulta(nome);
    q.finish();
    QString texto = sql;
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString m = modo.toUpper();
    if (!q.prepare(texto))
        throw ErroBanco::De(q.lastError());
    if (m == QLatin1String("OPEN") || m == QLatin1String("EXEC")) {
        if (!q.exec())
            throw ErroBanco::De(q.lastError());
        if (m == QLatin1String("OPEN"))
            q.next();
    }
}

QSqlDatabase Conexao() { return QSqlDatabase::database(TLOGON::NomeConexao, false); }

QSqlQuery ExecutarNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q(db);
    // Forward only: the driver keeps just the current row instead of collecting the rows read, so
    // the caller cannot step back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBanco::De(q.lastError());
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw ErroBanco::De(q.lastError());
    return q;
}

void ExecutarNomeadoSemLinhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    q.finish();
}

int AlteradasNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

bool ProximaLinha(QSqlQuery& q)
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw ErroBanco::De(q.lastError());
    return false;
}

// Both no row and a NULL column answer true to isNull(); isValid() is false only when there was no
// row.
QVariant ValorNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    QVariant v;
    if (ProximaLinha(q))
        v = q.value(0);
    q.finish();
    return v;
}

QString TextoAparado(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

QString PadraoLikeContem(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        // Escapes by putting a backslash in front: "5%_a" becomes "%5\%\_a%", where only the outer
        // percent signs are wildcards.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    return QLatin1Char('%') + escapado + QLatin1Char('%');
}

int CompararTextoBanco(const QVariant& a, const QVariant& b)
{
    // A null against a text gives 0 - 1 = -1, a text against a null gives 1, two nulls give 0.
    if (a.isNull() || b.isNull())
        return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
    return CompararTextoBanco(QStringView(a.toString()), QStringView(b.toString()));
}

int CompararTextoBanco(QStringView a, QStringView b)
{
    // Code point order: two UTF-16 units that differ compare as their code
    // points do, except that a surrogate (a code point past U+FFFF) comes
    // after every other unit.
    const auto unidade = [](char16_t c) { return QChar::isSurrogate(c) ? 0x10000u + c : static_cast<unsigned>(c); };
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return unidade(pa[i]) < unidade(pb[i]) ? -1 : 1;
    // The rest of the longer text against the blanks the shorter is padded with.
    const bool aMaior = a.size() > b.size();
    const char16_t* resto = aMaior ? pa : pb;
    // The first non-blank unit decides: "ab" equals "ab  ", but "ab" followed by a tab sorts
    // before "ab", since a tab (9) is below a blank (32).
    for (qsizetype i = n; i < std::max(a.size(), b.size()); ++i)
        if (resto[i] != u' ')
            return (unidade(resto[i]) > u' ') == aMaior ? 1 : -1;
    return 0;
}

// Texts that CompararTextoBanco finds equal get the same key, so it can serve in a hash. A null
// key still compares equal to the empty key of a blank text in Qt; tell them apart with isNull().
QString ChaveTextoBanco(const QVariant& v)
{
    if (v.isNull())
        return QString();
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    t.truncate(n);
    return t;
}

// The variant is null yet valid and carries its type, unlike a default QVariant.
QVariant InteiroNulo() { return QVariant(QMetaType::fromType<int>()); }
QVariant TextoNulo() { return QVariant(QMetaType::fromType<QString>()); }

bool ViolacaoUnica(const ErroBanco& erro, const QString& restricao)
{
    const QString texto = erro.Mensagem();
    // Two signs are accepted, the SQLCODE or the message text. The constraint is looked for as
    // part of the message, so a name contained in a longer one matches as well.
    const bool unica = erro.CodigoNativo() == -803
        || texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
    if (!unica)
        return false;
    return restricao.isEmpty() || texto.contains(restricao, Qt::CaseInsensitive);
}

QString SqlProximoValor(const QString& gerador, const QString& origem)
{
    // A letter and up to 62 more characters, 63 at most; blanks, quotes and semicolons are
    // refused, since a name cannot be bound as a parameter.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    for (const QString& nome : {gerador, origem})
        if (!identificador.match(nome).hasMatch())
            throw ErroSistema(QStringLiteral("Gerador inválido: %1").arg(nome));
    return QStringLiteral("SELECT GEN_ID(%1, 1) AS NOVO_ID FROM %2").arg(gerador, origem);
}

int ProximoValorGerador(QSqlDatabase db, const QString& gerador, const QString& origem)
{
    QSqlQuery q = ExecutarNomeado(db, SqlProximoValor(gerador, origem));
    // An empty origem table yields no row, so no value. GEN_ID works outside transaction control:
    // a number taken is not given back by a rollback, so gaps are normal.
    if (!q.next())
        throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (%1).").arg(gerador));
    const int id = q.value(0).toInt();
    q.finish();
    return id;
}

int ProximoId(const QString& gerador) { return ProximoValorGerador(Conexao(), gerador); }
