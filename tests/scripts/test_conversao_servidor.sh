#!/usr/bin/env bash
# Converting an installation made the old way (the program connecting as
# SYSDBA, whose password was in salao.conf; the program's user, left by an
# earlier version, in the server's own security database), as
# scripts/executar does it (scripts/servidor iniciar, then the database), in
# a temporary folder against the running Firebird server: the data stays,
# the SYSDBA password moves to the root-only file unchanged, the salon's
# database gets a security database of its own through a block of the
# server's databases.conf, and the program's own user (of a name of this
# test only) exists there only: it reads and writes the salon's database,
# also after a backup and a restore, and gets into nothing else of the
# server. databases.conf is given back byte for byte at the end (the server
# reads it again by itself). Needs root, the group quirvel, the server and
# the set-up tool (SALAO_BINARIOS).
set -uo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PREPARAR=${SALAO_BINARIOS:-$RAIZ/build-testes}/QuirvelPreparar
# shellcheck source=tests/scripts/verificacao.sh
source "$RAIZ/tests/scripts/verificacao.sh"

[[ $(id -u) -eq 0 ]] || { echo "FAIL: must run as root"; exit 1; }
[[ -x $PREPARAR ]] || { echo "FAIL: no set-up tool at $PREPARAR"; exit 1; }

TEMP=$(mktemp -d /tmp/salao-conversao-XXXXXX)
chmod 0755 "$TEMP"
export QUIRVEL_PASTA_CONF="$TEMP/etc" QUIRVEL_PASTA_DADOS="$TEMP/dados"
export QUIRVEL_USUARIO_PROGRAMA="QRV_CONV_$$"
# shellcheck source=scripts/comum.sh
source "$RAIZ/scripts/comum.sh"

# The machine's SYSDBA password, converted installation or not.
SENHA_REAL=$(ler_valor /etc/quirvel/sysdba.conf senha_sysdba)
[[ -n $SENHA_REAL ]] || SENHA_REAL=$(ler_valor /etc/quirvel/salao.conf senha_sysdba)
[[ -n $SENHA_REAL ]] || { echo "FAIL: no SYSDBA password on this machine"; exit 1; }

servico() { # <user> <password> <service arguments...>: output and exit status
  local usuario=$1 senha=$2
  shift 2
  ISC_USER=$usuario ISC_PASSWORD=$senha fbsvcmgr 127.0.0.1:service_mgr "$@" 2>&1
  echo "exit $?"
}

cp -p "$CONF_BANCOS" "$TEMP/databases.conf.antes"
# Exactly as found, whatever happens to the test; the server's users as found.
# shellcheck disable=SC2317  # called by the EXIT trap
limpar() {
  gravar_bloco_bancos "" || true
  cmp -s "$CONF_BANCOS" "$TEMP/databases.conf.antes" || cp -p "$TEMP/databases.conf.antes" "$CONF_BANCOS"
  servico SYSDBA "$SENHA_REAL" action_delete_user sec_username "$USUARIO_PROGRAMA" >/dev/null
  rm -rf "$TEMP"
}
trap limpar EXIT
# The server must take this password as it is: the set-up run below would
# restart it to apply another one.
ISC_USER=SYSDBA ISC_PASSWORD="$SENHA_REAL" fbsvcmgr 127.0.0.1:service_mgr info_server_version >/dev/null 2>&1 ||
  { echo "FAIL: the server refuses the machine's SYSDBA password"; exit 1; }

# The old installation: SYSDBA's password in salao.conf, the database made
# and used as SYSDBA, a manager and a client in it.
mkdir -p "$PASTA_CONF" "$PASTA_SALAO"
chown firebird "$PASTA_SALAO"
printf 'espera_bloqueio=6\nsenha_sysdba=%s\n' "$SENHA_REAL" >"$CONF_SALAO"
chmod 0640 "$CONF_SALAO"
"$PREPARAR" --banco "$BANCO_SERVIDOR" --criar-se-ausente "${PREPARAR_CONF[@]}" >/dev/null ||
  { echo "FAIL: the old-style database was not created"; exit 1; }
printf 'Antiga1\n' | "$PREPARAR" --banco "$BANCO_SERVIDOR" --gerente ANA "${PREPARAR_CONF[@]}" >/dev/null
printf "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), 10, 'MARIA DA SILVA');\nCOMMIT;\n" |
  sql_sysdba "$BANCO_SERVIDOR" >/dev/null
# The program's user as an earlier version left it: in the server's own
# security database, with the password the conversion keeps.
printf 'usuario_banco=%s\nsenha_banco=Prog%sx\n' "$USUARIO_PROGRAMA" "$$" >>"$CONF_SALAO"
servico SYSDBA "$SENHA_REAL" action_add_user sec_username "$USUARIO_PROGRAMA" sec_password "Prog$$x" |
  grep -qx "exit 0" || { echo "FAIL: the earlier version's user was not created"; exit 1; }

como_programa() { # [database] SQL on stdin, as the program's user of salao.conf
  ISC_USER=$(ler_valor "$CONF_SALAO" usuario_banco) ISC_PASSWORD=$(ler_valor "$CONF_SALAO" senha_banco) \
    isql-fb -q -b "${1:-$BANCO_SERVIDOR}" 2>&1
}

converter() {
  (bash "$RAIZ/scripts/servidor" iniciar && preparar_banco "$PREPARAR") >"$TEMP/conversao.txt" 2>&1
}

converter
verificar "the conversion ran" test $? -eq 0
verificar "the SYSDBA password moved unchanged" test "$(ler_valor "$CONF_SYSDBA" senha_sysdba)" = "$SENHA_REAL"
verificar "salao.conf no longer holds it" bash -c "! grep -q '^senha_sysdba=' '$CONF_SALAO'"
verificar "salao.conf names the program's user" test "$(ler_valor "$CONF_SALAO" usuario_banco)" = "$USUARIO_PROGRAMA"
verificar "no password shown while converting" bash -c "! grep -qF -- '$SENHA_REAL' '$TEMP/conversao.txt'"
leitura=$(printf 'SET HEADING OFF;\nSELECT CURRENT_USER, NOME FROM CLIENTES;\nSELECT NOME FROM QUIRVEL;\n' | como_programa)
verificar "the program's user connects and reads the old data ($leitura)" \
  bash -c "[[ '$leitura' == *$USUARIO_PROGRAMA*'MARIA DA SILVA'*ANA* ]]"
escrita=$(printf "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), 11, 'JOANA');\nCOMMIT;\nSET HEADING OFF;\nSELECT COUNT(*) FROM CLIENTES;\nSELECT COUNT(*) FROM TENTATIVAS_ACESSO;\n" | como_programa)
verificar "and writes ($escrita)" bash -c "[[ \$(echo '$escrita' | tr -s ' \n' ' ') == ' 2 0 ' ]]"
ISC_USER=SYSDBA ISC_PASSWORD="$SENHA_REAL" verificar "the server's SYSDBA password is the same" \
  bash -c 'fbsvcmgr 127.0.0.1:service_mgr info_server_version >/dev/null'
senha_programa=$(ler_valor "$CONF_SALAO" senha_banco)
verificar "the program's password kept ($senha_programa)" test "$senha_programa" = "Prog$$x"

# The salon's database has a security database of its own, the server's
# user's only, named by the salon's block of databases.conf.
verificar "the security database beside the salon's" test -f "$BANCO_SEGURANCA"
verificar "read by the server's user only" test "$(stat -c '%a %U %G' "$BANCO_SEGURANCA")" = "600 firebird firebird"
verificar "databases.conf names it for the salon's database" \
  bash -c "awk '\$0 == \"$ALIAS_SALAO = $BANCO_ARQUIVO\", /^}/' '$CONF_BANCOS' | grep -q 'SecurityDatabase = ${ALIAS_SALAO}_seguranca'"
verificar "databases.conf keeps the rest as it was" \
  bash -c "head -c \$(stat -c %s '$TEMP/databases.conf.antes') '$CONF_BANCOS' | cmp -s - '$TEMP/databases.conf.antes'"
lista=$(servico SYSDBA "$SENHA_REAL" action_display_user)
verificar "the program's user no longer in the server's security database" \
  bash -c "[[ '$lista' == *SYSDBA*'exit 0' && '$lista' != *$USUARIO_PROGRAMA* ]]"

# The program's user gets into nothing else of the server: another
# database (SYSDBA's, with nothing granted), a new one, the salon's security
# database, the server's users, a shutdown.
# (In a folder of the server's user: a refusal below is the server's, not the folder's.)
install -d -o firebird "$TEMP/outro"
printf "CREATE DATABASE '127.0.0.1:%s';\nCREATE TABLE SEGREDO (X INTEGER);\nCOMMIT;\n" "$TEMP/outro/OUTRO.FDB" |
  ISC_USER=SYSDBA ISC_PASSWORD="$SENHA_REAL" isql-fb -q -b >/dev/null 2>&1
verificar "another database made for the test" test -f "$TEMP/outro/OUTRO.FDB"
saida=$(printf 'SELECT COUNT(*) FROM SEGREDO;\n' | como_programa "127.0.0.1:$TEMP/outro/OUTRO.FDB")
verificar "no attaching to another database ($saida)" \
  bash -c "[[ '$saida' == *'user name and password are not defined'* ]]"
saida=$(printf "CREATE DATABASE '127.0.0.1:%s';\n" "$TEMP/outro/NOVO.FDB" | como_programa)
verificar "no new database ($saida)" bash -c "[[ ! -e '$TEMP/outro/NOVO.FDB' && '$saida' == *'not defined'* ]]"
saida=$(printf "SELECT 1 FROM RDB\$DATABASE;\n" | como_programa "127.0.0.1:$BANCO_SEGURANCA")
verificar "no attaching to the security database ($saida)" bash -c "[[ '$saida' == *'no permission for remote access'* ]]"
saida=$(servico "$USUARIO_PROGRAMA" "$senha_programa" action_display_user)
verificar "no list of the server's users ($saida)" bash -c "[[ '$saida' != *SYSDBA* && '$saida' != *'exit 0'* ]]"
saida=$(servico "$USUARIO_PROGRAMA" "$senha_programa" expected_db "$BANCO_ARQUIVO" action_display_user)
verificar "no list of users through the salon's database ($saida)" bash -c "[[ '$saida' != *SYSDBA* && '$saida' != *'exit 0'* ]]"
for esperado in "" "$BANCO_ARQUIVO"; do
  args=()
  [[ -n $esperado ]] && args=(expected_db "$esperado")
  saida=$(servico "$USUARIO_PROGRAMA" "$senha_programa" "${args[@]}" action_properties dbname "$BANCO_ARQUIVO" \
    prp_shutdown_mode prp_sm_full prp_force_shutdown 0)
  verificar "no shutdown of the salon's database (${args[*]}: $saida)" bash -c "[[ '$saida' != *'exit 0'* ]]"
done
verificar "the salon's database still served" \
  bash -c "printf 'SELECT COUNT(*) FROM CLIENTES;\n' | ISC_USER='$USUARIO_PROGRAMA' ISC_PASSWORD='$senha_programa' isql-fb -q -b '$BANCO_SERVIDOR' >/dev/null"

# Backup and restore through the server, as SYSDBA of the salon's security
# database: the program's user logs in and reads the restored data.
backup() {
  QUIRVEL_BANCO="$BANCO_SERVIDOR" QUIRVEL_BACKUPS="$TEMP/copias" QUIRVEL_PREPARAR="$PREPARAR" \
    bash "$RAIZ/scripts/quirvel-backup" "$@" >>"$TEMP/backup.txt" 2>&1
}
backup copiar "$TEMP/dia.fbk"
verificar "backup made" test -s "$TEMP/dia.fbk"
printf "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), 12, 'DEPOIS');\nCOMMIT;\n" | como_programa >/dev/null
backup restaurar "$TEMP/dia.fbk"
rc=$?
verificar "restored ($(tail -1 "$TEMP/backup.txt"))" test "$rc" -eq 0
leitura=$(printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM CLIENTES;\n' | como_programa)
verificar "the program's user reads the restored data ($leitura)" bash -c "[[ \$(echo '$leitura' | tr -d ' \n') == 2 ]]"

# The embedded engine (the fallback on the local file) opens the salon's
# database as the program's user once the server has let it go.
for _ in 1 2 3 4 5; do
  leitura=$(printf 'SET HEADING OFF;\nSELECT CURRENT_USER, COUNT(*) FROM CLIENTES;\n' |
    runuser -u firebird -- isql-fb -q -b -user "$USUARIO_PROGRAMA" "$BANCO_ARQUIVO" 2>&1)
  [[ $leitura == *"$USUARIO_PROGRAMA"* ]] && break
  sleep 1
done
verificar "the embedded engine opens it ($leitura)" bash -c "[[ \$(echo '$leitura' | tr -s ' \n' ' ') == ' $USUARIO_PROGRAMA 2 ' ]]"

# Running it again changes nothing and keeps working.
cp -p "$CONF_BANCOS" "$TEMP/databases.conf.convertido"
converter
verificar "converting again succeeds" test $? -eq 0
verificar "converting again keeps the program's password" test "$(ler_valor "$CONF_SALAO" senha_banco)" = "$senha_programa"
verificar "converting again leaves databases.conf as it was" cmp -s "$CONF_BANCOS" "$TEMP/databases.conf.convertido"
verificar "converting again creates nothing" bash -c "! grep -Eq 'Creating|written|dropped' '$TEMP/conversao.txt'"
leitura=$(printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM CLIENTES;\n' | como_programa)
verificar "the data is still there ($leitura)" bash -c "[[ \$(echo '$leitura' | tr -d ' \n') == 2 ]]"

# Taking the salon's block out gives databases.conf back byte for byte.
gravar_bloco_bancos ""
verificar "databases.conf back as it was" cmp -s "$CONF_BANCOS" "$TEMP/databases.conf.antes"

resultado
