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

# Prints the SYSDBA password kept in the installation settings (nothing when
# the file or the line is missing). Callers keep it in a variable only.
ler_senha_sysdba() {
  [[ -r $CONF_SALAO ]] || return 0
  awk '/^senha_sysdba=/ { sub(/^senha_sysdba=/, ""); print; exit }' "$CONF_SALAO"
}
