#!/usr/bin/env bash
# Converting an installation made the old way (the program connecting as
# SYSDBA, whose password was in salao.conf), as scripts/executar does it,
# in a temporary folder against the running Firebird server: the data stays,
# the SYSDBA password moves to the root-only file unchanged, and the
# program's own user (of a name of this test only, dropped at the end)
# reads and writes the salon's database. Needs root, the group quirvel, the
# server and the set-up tool (SALAO_BINARIOS).
set -uo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PREPARAR=${SALAO_BINARIOS:-$RAIZ/build-testes}/QuirvelPreparar
falhas=0
passou=0
verificar() { # <description> <condition...>
  local descricao=$1
  shift
  if "$@"; then
    passou=$((passou + 1))
  else
    echo "FAIL: $descricao"
    falhas=$((falhas + 1))
  fi
}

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

limpar() {
  printf 'DROP USER %s;\nCOMMIT;\n' "$USUARIO_PROGRAMA" | sql_sysdba "$BANCO_SERVIDOR" >/dev/null 2>&1
  rm -rf "$TEMP"
}
trap limpar EXIT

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

como_programa() { # SQL on stdin, as the program's user of salao.conf
  ISC_USER=$(ler_valor "$CONF_SALAO" usuario_banco) ISC_PASSWORD=$(ler_valor "$CONF_SALAO" senha_banco) \
    isql-fb -q -b "$BANCO_SERVIDOR" 2>&1
}

converter() { (preparar_configuracao && preparar_banco "$PREPARAR") >"$TEMP/conversao.txt" 2>&1; }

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

# Running it again changes nothing and keeps working.
converter
verificar "converting again succeeds" test $? -eq 0
verificar "converting again keeps the program's password" test "$(ler_valor "$CONF_SALAO" senha_banco)" = "$senha_programa"
leitura=$(printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM CLIENTES;\n' | como_programa)
verificar "the data is still there ($leitura)" bash -c "[[ \$(echo '$leitura' | tr -d ' \n') == 2 ]]"

echo "$passou passed, $falhas failed"
[[ $falhas -eq 0 ]]
