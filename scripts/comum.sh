# Shared definitions for the set-up scripts. Sourced, never run on its own.
# shellcheck shell=bash disable=SC2034

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SCRIPTS="$RAIZ/scripts"

# Installation settings and the salon's data folders (tests point them at a
# temporary folder through QUIRVEL_PASTA_CONF and QUIRVEL_PASTA_DADOS).
#   salao.conf   the program's database user and its password, read by the
#                group quirvel (usuario_banco=, senha_banco=), the time-outs
#   sysdba.conf  the SYSDBA password (senha_sysdba=), read by root only: the
#                set-up, the backup command and the schema upgrade use it
PASTA_CONF=${QUIRVEL_PASTA_CONF:-/etc/quirvel}
CONF_SALAO="$PASTA_CONF/salao.conf"
CONF_SYSDBA="$PASTA_CONF/sysdba.conf"
GRUPO_SALAO=quirvel
PASTA_BASE=${QUIRVEL_PASTA_DADOS:-/var/lib/quirvel}
# The Firebird user the program connects as.
USUARIO_PROGRAMA=${QUIRVEL_USUARIO_PROGRAMA:-QUIRVEL_PROGRAMA}
PASTA_SALAO="$PASTA_BASE/salao"
PASTA_TARVO="$PASTA_BASE/tarvo"
BANCO_ARQUIVO="$PASTA_SALAO/QIRVSALAOF26.FDB"
BANCO_SERVIDOR="127.0.0.1:$BANCO_ARQUIVO"

# The Firebird users who may attach to the salon's database live in a
# security database of its own, beside it, named by an entry of the server's
# databases.conf: the program's user exists there only, so it attaches to the
# salon's database and to nothing else of the server (any other database and
# the service manager check users against the server's own security3.fdb,
# where it does not exist). SYSDBA has the same password in both. The entry
# holds whether a terminal names the database by its path
# ("host:/var/lib/quirvel/salao/QIRVSALAOF26.FDB") or by the alias, for the
# embedded engine too, and the server reads databases.conf again when it
# changes. The security database is closed to the network and read by the
# server's user only; backups and restores of the salon's database leave it
# untouched.
CONF_BANCOS=${QUIRVEL_CONF_BANCOS:-/etc/firebird/3.0/databases.conf}
BANCO_SEGURANCA="$PASTA_SALAO/QIRVSALAOF26-SEGURANCA.FDB"
# The entry's alias; the salon folders of a test (elsewhere) get one of
# their own, so that they never replace the installation's entry.
if [[ $PASTA_BASE == /var/lib/quirvel ]]; then
  ALIAS_SALAO=quirvel_salao
else
  ALIAS_SALAO=quirvel_salao_$(printf '%s' "$PASTA_BASE" | cksum | cut -d' ' -f1)
fi

msg() { printf '==> %s\n' "$*"; }
aviso() { printf 'WARNING: %s\n' "$*" >&2; }
erro() { printf 'ERROR: %s\n' "$*" >&2; }
morrer() { erro "$@"; exit 1; }

exigir_root() {
  if [[ ${EUID:-$(id -u)} -ne 0 ]]; then
    morrer "this command must run as root (or with sudo): bash $1"
  fi
}

# iniciar_programa <program>: starts the graphical program as the user who
# called sudo (SUDO_USER, a member of the salon group), never as root. Run
# by root without sudo, it only says how to start the program.
iniciar_programa() {
  local programa=$1
  local usuario=${SUDO_USER:-}
  if [[ -z $usuario || $usuario == root ]] || ! id -u "$usuario" >/dev/null 2>&1 ||
    [[ $(id -u "$usuario") -eq 0 ]]; then
    echo
    msg "Set-up complete. The program is not started as root."
    echo "    Start it from the desktop session of a member of the group $GRUPO_SALAO:  $programa"
    echo "    or run this command with sudo from that user's session."
    return 0
  fi
  local ambiente=()
  if [[ -n ${WAYLAND_DISPLAY:-} && -z ${XDG_RUNTIME_DIR:-} ]]; then
    ambiente+=("XDG_RUNTIME_DIR=/run/user/$(id -u "$usuario")")
  fi
  msg "Starting $programa as $usuario"
  exec runuser -u "$usuario" -- env "${ambiente[@]}" "$programa"
}

# Number of parallel build jobs.
nucleos() { nproc 2>/dev/null || echo 2; }

# compilar <build folder> [targets...]: configures a Release build and builds
# the given targets (all of them when none is given).
compilar() {
  local pasta=$1
  shift
  msg "Configuring the build in $pasta"
  cmake -S "$RAIZ" -B "$pasta" -DCMAKE_BUILD_TYPE=Release >/dev/null ||
    morrer "configuring the build failed (see the messages above)"
  msg "Building ($(nucleos) jobs)"
  local alvos=()
  [[ $# -gt 0 ]] && alvos=(--target "$@")
  cmake --build "$pasta" -j"$(nucleos)" "${alvos[@]}" ||
    morrer "the build failed (see the messages above)"
}

# ler_valor <file> <key>: prints the value of a "key=value" line (nothing when
# the file or the line is missing). Callers keep secrets in variables only.
ler_valor() {
  [[ -r $1 ]] || return 0
  awk -v chave="$2=" 'index($0, chave) == 1 { print substr($0, length(chave) + 1); exit }' "$1"
}

# Prints the SYSDBA password: from sysdba.conf, or from salao.conf in an
# installation not converted yet.
ler_senha_sysdba() {
  local senha
  senha=$(ler_valor "$CONF_SYSDBA" senha_sysdba)
  [[ -n $senha ]] || senha=$(ler_valor "$CONF_SALAO" senha_sysdba)
  printf '%s' "$senha"
}

senha_aleatoria() { head -c 18 /dev/urandom | base64 -w0 | tr '+/' '-_'; }

# gravar_conf <file> <mode> <group> <key=value lines...>: rewrites a settings
# file atomically, keeping its other lines; the file has its mode and group
# from the first byte.
gravar_conf() {
  local arquivo=$1 modo=$2 grupo=$3 temp linha
  shift 3
  temp=$(mktemp "$(dirname "$arquivo")/.conf.XXXXXX")
  chmod "$modo" "$temp"
  chown root:"$grupo" "$temp"
  {
    if [[ -f $arquivo ]]; then
      local chaves=() par
      for par in "$@"; do chaves+=("${par%%=*}="); done
      while IFS= read -r linha || [[ -n $linha ]]; do
        local fica=1 c
        for c in "${chaves[@]}"; do [[ $linha == "$c"* ]] && fica=0; done
        [[ $fica -eq 1 ]] && printf '%s\n' "$linha"
      done <"$arquivo"
    fi
    for par in "$@"; do
      [[ $par == *= ]] || printf '%s\n' "$par"
    done
  } >"$temp"
  mv -f "$temp" "$arquivo"
}

# Settings of the installation: the SYSDBA password in sysdba.conf (root
# only), the program's user and password in salao.conf (root and the group).
# An older installation kept the SYSDBA password in salao.conf: it moves to
# sysdba.conf unchanged. Nothing else in salao.conf changes.
preparar_configuracao() {
  local senha senha_programa
  mkdir -p "$PASTA_CONF"
  chown root:"$GRUPO_SALAO" "$PASTA_CONF"
  chmod 0750 "$PASTA_CONF"
  senha=$(ler_senha_sysdba)
  if [[ -z $senha ]]; then
    msg "Creating a new SYSDBA password in $CONF_SYSDBA"
    senha=$(senha_aleatoria)
  fi
  if [[ -z $(ler_valor "$CONF_SYSDBA" senha_sysdba) ]]; then
    gravar_conf "$CONF_SYSDBA" 0600 root "senha_sysdba=$senha"
  fi
  chown root:root "$CONF_SYSDBA"
  chmod 0600 "$CONF_SYSDBA"
  senha_programa=$(ler_valor "$CONF_SALAO" senha_banco)
  if [[ -z $senha_programa || $(ler_valor "$CONF_SALAO" usuario_banco) != "$USUARIO_PROGRAMA" ||
    -n $(ler_valor "$CONF_SALAO" senha_sysdba) ]]; then
    msg "Writing the program's database user $USUARIO_PROGRAMA into $CONF_SALAO"
    [[ -n $senha_programa ]] || senha_programa=$(senha_aleatoria)
    gravar_conf "$CONF_SALAO" 0640 "$GRUPO_SALAO" "senha_sysdba=" \
      "usuario_banco=$USUARIO_PROGRAMA" "senha_banco=$senha_programa"
  fi
  chown root:"$GRUPO_SALAO" "$CONF_SALAO"
  chmod 0640 "$CONF_SALAO"
  unset senha senha_programa
}

# sql_sysdba <database>: runs the SQL of stdin as SYSDBA through the server
# (the password in the environment, never on a command line).
sql_sysdba() {
  local senha
  senha=$(ler_senha_sysdba)
  ISC_USER=SYSDBA ISC_PASSWORD="$senha" isql-fb -q -b "$1"
}

# Creates the program's Firebird user in the salon's security database, or
# sets its password to the one of salao.conf; nothing changes when it
# already logs in with that password. The server must be running;
# <database> is the salon's (its users are those of its security database).
preparar_usuario_programa() {
  local banco=$1 senha
  senha=$(ler_valor "$CONF_SALAO" senha_banco)
  [[ -n $senha ]] || morrer "no password of the program's database user in $CONF_SALAO"
  # shellcheck disable=SC2016  # Firebird's name, not the shell's
  if printf 'SELECT 1 FROM RDB$DATABASE;\n' |
    ISC_USER=$USUARIO_PROGRAMA ISC_PASSWORD=$senha isql-fb -q -b "$banco" >/dev/null 2>&1; then
    unset senha
    return 0
  fi
  if ! printf "CREATE OR ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" "$USUARIO_PROGRAMA" "${senha//\'/\'\'}" |
    sql_sysdba "$banco" >/dev/null 2>&1; then
    # The server keeps the security database a database had when it opened
    # it until the last terminal lets it go.
    morrer "could not create the database user $USUARIO_PROGRAMA (if the program is open on some terminal, close it on every terminal and run this again)"
  fi
  unset senha
}

# bloco_bancos <with the salon's entry: 1|0>: the salon's block of
# databases.conf, between marks of its own.
bloco_bancos() {
  printf '# >>> Lumiva Quirvel: %s\n' "$ALIAS_SALAO"
  cat <<EOF
# Written by the salon's set-up (scripts/servidor iniciar), which replaces
# whatever is between these marks. The salon's database checks its users
# against a security database of its own: the program's Firebird user exists
# there only and attaches to no other database of this server.
${ALIAS_SALAO}_seguranca = $BANCO_SEGURANCA
{
	RemoteAccess = false
	SecurityDatabase = ${ALIAS_SALAO}_seguranca
}
EOF
  if [[ $1 == 1 ]]; then
    cat <<EOF
$ALIAS_SALAO = $BANCO_ARQUIVO
{
	SecurityDatabase = ${ALIAS_SALAO}_seguranca
}
EOF
  fi
  printf '# <<< Lumiva Quirvel: %s\n' "$ALIAS_SALAO"
}

# gravar_bloco_bancos [<block>]: puts the block in databases.conf in place of
# the salon's block there (after the file's other lines and one blank line
# when there was none); with no block, takes the salon's block (and that
# blank line) out. Every other line stays as it is; the file keeps its owner
# and mode and is replaced at once (the server may read it at any moment).
# Answers 0 when the file changed, 1 when it already was so.
gravar_bloco_bancos() {
  local bloco=${1:-} temp
  temp=$(mktemp "$(dirname "$CONF_BANCOS")/.databases.conf.XXXXXX")
  {
    awk -v inicio="# >>> Lumiva Quirvel: $ALIAS_SALAO" -v fim="# <<< Lumiva Quirvel: $ALIAS_SALAO" '
      dentro { if ($0 == fim) dentro = 0; next }
      $0 == inicio { if (brancas > 0) brancas--; dentro = 1; next }
      /^[[:space:]]*$/ { brancas++; next }
      { for (; brancas > 0; brancas--) print ""; print }
      END { for (; brancas > 0; brancas--) print "" }' "$CONF_BANCOS"
    if [[ -n $bloco ]]; then
      printf '\n%s\n' "$bloco"
    fi
  } >"$temp"
  if cmp -s "$temp" "$CONF_BANCOS"; then
    rm -f "$temp"
    return 1
  fi
  chown --reference="$CONF_BANCOS" "$temp"
  chmod --reference="$CONF_BANCOS" "$temp"
  substituir_conf_bancos "$temp"
}

# substituir_conf_bancos <file of the same folder>: puts it in place of
# databases.conf at once. The server notices a change by the file's time in
# whole seconds: the new file is never of the same second as the old one.
substituir_conf_bancos() {
  local antes
  antes=$(stat -c %Y "$CONF_BANCOS")
  if [[ $(stat -c %Y "$1") -le $antes ]]; then
    touch -d "@$((antes + 1))" "$1"
  fi
  mv -f "$1" "$CONF_BANCOS"
}

# The set-up tool's options naming the settings files.
PREPARAR_CONF=(--configuracao "$CONF_SALAO" --administrador "$CONF_SYSDBA")

# preparar_banco <QuirvelPreparar>: the salon's database created when absent
# and brought up to date (as SYSDBA), the program's user created and granted
# its rights on it. The server must be running.
preparar_banco() {
  local preparar=$1
  msg "Checking the database $BANCO_SERVIDOR"
  "$preparar" --banco "$BANCO_SERVIDOR" --criar-se-ausente --atualizar "${PREPARAR_CONF[@]}" ||
    morrer "preparing the database $BANCO_SERVIDOR failed"
  msg "Granting the database user $USUARIO_PROGRAMA its rights on the salon's database"
  preparar_usuario_programa "$BANCO_SERVIDOR"
  "$preparar" --banco "$BANCO_SERVIDOR" --conceder "$USUARIO_PROGRAMA" "${PREPARAR_CONF[@]}" ||
    morrer "granting the rights of $USUARIO_PROGRAMA failed"
}
