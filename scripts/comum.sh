# Shared definitions for the set-up scripts. Sourced, never run on its own.
# shellcheck shell=bash disable=SC2034

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SCRIPTS="$RAIZ/scripts"

# Installation settings (SYSDBA password) and the salon's data folders.
CONF_SALAO=/etc/quirvel/salao.conf
GRUPO_SALAO=quirvel
PASTA_BASE=/var/lib/quirvel
PASTA_SALAO="$PASTA_BASE/salao"
PASTA_TARVO="$PASTA_BASE/tarvo"
BANCO_ARQUIVO="$PASTA_SALAO/QIRVSALAOF26.FDB"
BANCO_SERVIDOR="127.0.0.1:$BANCO_ARQUIVO"

msg() { printf '==> %s\n' "$*"; }
aviso() { printf 'WARNING: %s\n' "$*" >&2; }
erro() { printf 'ERROR: %s\n' "$*" >&2; }
morrer() { erro "$@"; exit 1; }

exigir_root() {
  if [[ ${EUID:-$(id -u)} -ne 0 ]]; then
    morrer "this command must run as root, for example: sudo bash $1"
  fi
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

# Prints the SYSDBA password kept in the installation settings (nothing when
# the file or the line is missing). Callers keep it in a variable only.
ler_senha_sysdba() {
  [[ -r $CONF_SALAO ]] || return 0
  awk '/^senha_sysdba=/ { sub(/^senha_sysdba=/, ""); print; exit }' "$CONF_SALAO"
}
