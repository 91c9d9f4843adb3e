#!/usr/bin/env bash
# Checks of the set-up scripts and the README: the graphical program is
# started as the user who called sudo and never as root; the README's
# commands do not start with sudo; the backup command makes and restores a
# database copy through gbak (with a stand-in gbak that records its calls);
# the settings of an installation made the old way are converted.
set -uo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TEMP=$(mktemp -d)
trap 'rm -rf "$TEMP"' EXIT
# shellcheck source=tests/scripts/verificacao.sh
source "$RAIZ/tests/scripts/verificacao.sh"

# --- starting the program -------------------------------------------------
mkdir -p "$TEMP/bin"
cat >"$TEMP/bin/runuser" <<'FIM'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$REGISTRO"
FIM
chmod +x "$TEMP/bin/runuser"

iniciar() { # <SUDO_USER or empty>
  rm -f "$TEMP/runuser.txt"
  (
    export PATH="$TEMP/bin:$PATH" REGISTRO="$TEMP/runuser.txt"
    if [[ -n $1 ]]; then export SUDO_USER=$1; else unset SUDO_USER; fi
    # shellcheck source=scripts/comum.sh
    source "$RAIZ/scripts/comum.sh"
    iniciar_programa /caminho/LumivaQuirvel26v003
  ) >"$TEMP/saida.txt" 2>&1
}

iniciar nobody
verificar "started as the sudo caller" grep -qx -- "-u" "$TEMP/runuser.txt"
verificar "the caller's name passed to runuser" grep -qx nobody "$TEMP/runuser.txt"
verificar "the program passed to runuser" grep -qx /caminho/LumivaQuirvel26v003 "$TEMP/runuser.txt"

for quem in "" root; do
  iniciar "$quem"
  verificar "not started as root (SUDO_USER='$quem')" test ! -e "$TEMP/runuser.txt"
  verificar "says how to start it (SUDO_USER='$quem')" grep -q "not started as root" "$TEMP/saida.txt"
done
verificar "no direct exec of the program in executar" \
  bash -c "! grep -Eq '^[[:space:]]*exec \"\\\$PROGRAMA\"' '$RAIZ/scripts/executar'"

# --- README -----------------------------------------------------------------
verificar "no README command starts with sudo" bash -c "! grep -Eq '^[[:space:]]*sudo ' '$RAIZ/README.md'"
verificar "README says root or sudo" grep -q "Como root (ou com sudo)" "$RAIZ/README.md"
verificar "README names the backup command" grep -q "quirvel-backup" "$RAIZ/README.md"
verificar "README says where the program's database user lives" \
  grep -q "/var/lib/quirvel/salao/QIRVSALAOF26-SEGURANCA.FDB" "$RAIZ/README.md"
verificar "executar installs the backup command" grep -q "quirvel-backup\" /usr/local/bin/quirvel-backup" "$RAIZ/scripts/executar"

# --- backup command ---------------------------------------------------------
cat >"$TEMP/bin/gbak" <<'FIM'
#!/usr/bin/env bash
# Records the call and the credentials it received; -b writes the backup.
{ printf 'ARGS %s\n' "$*"; printf 'USER %s PASS %s\n' "${ISC_USER:-}" "${ISC_PASSWORD:-}"; } >>"$REGISTRO"
if [[ $1 == -b ]]; then
  [[ ${FALHAR:-0} == 1 ]] && { printf 'parte' >"${!#}"; exit 1; }
  printf 'copia de %s' "$3" >"${!#}"
  # Who may read the file while gbak writes it.
  printf 'MODO %s\n' "$(stat -c %a "${!#}")" >>"$REGISTRO"
fi
exit 0
FIM
chmod +x "$TEMP/bin/gbak"
cat >"$TEMP/bin/preparar" <<'FIM'
#!/usr/bin/env bash
printf 'PREPARAR %s\n' "$*" >>"$REGISTRO"
FIM
chmod +x "$TEMP/bin/preparar"
mkdir -p "$TEMP/etc"
printf 'senha_sysdba=Segredo42\n' >"$TEMP/etc/sysdba.conf"
printf 'usuario_banco=PROGRAMA\nsenha_banco=Outra7\n' >"$TEMP/etc/salao.conf"
backup() {
  QUIRVEL_PASTA_CONF="$TEMP/etc" QUIRVEL_BANCO=127.0.0.1:/x/QIRVSALAOF26.FDB QUIRVEL_BACKUPS="$TEMP/copias" \
    QUIRVEL_GBAK="$TEMP/bin/gbak" QUIRVEL_PREPARAR="$TEMP/bin/preparar" REGISTRO="$TEMP/gbak.txt" \
    bash "$RAIZ/scripts/quirvel-backup" "$@"
}
(umask 022 && backup copiar "$TEMP/um.fbk") >"$TEMP/saida.txt" 2>&1
verificar "backup written" grep -q "copia de 127.0.0.1:/x/QIRVSALAOF26.FDB" "$TEMP/um.fbk"
verificar "password given in the environment" grep -q "USER SYSDBA PASS Segredo42" "$TEMP/gbak.txt"
verificar "the backup closed to others while gbak writes it" grep -qx "MODO 640" "$TEMP/gbak.txt"
verificar "the backup closed to others once written" test "$(stat -c %a "$TEMP/um.fbk")" = 640
verificar "password never on the command line" bash -c "! grep '^ARGS' '$TEMP/gbak.txt' | grep -q Segredo42"
verificar "password never shown" bash -c "! grep -q Segredo42 '$TEMP/saida.txt'"
backup copiar "$TEMP/um.fbk" >"$TEMP/saida.txt" 2>&1
verificar "an existing backup is not overwritten" grep -q "já existe" "$TEMP/saida.txt"
FALHAR=1 backup copiar "$TEMP/dois.fbk" >"$TEMP/saida.txt" 2>&1
verificar "a failed backup leaves no file" test ! -e "$TEMP/dois.fbk" -a ! -e "$TEMP/dois.fbk.parcial"
rm -f "$TEMP/gbak.txt"
backup restaurar "$TEMP/um.fbk" >"$TEMP/saida.txt" 2>&1
verificar "restore keeps a copy of the current database first" \
  bash -c "ls '$TEMP'/copias/QIRVSALAOF26-antes-da-restauracao-*.fbk >/dev/null"
verificar "restore replaces the database from the file" grep -q "ARGS -rep $TEMP/um.fbk 127.0.0.1:/x/QIRVSALAOF26.FDB" "$TEMP/gbak.txt"
verificar "restore grants the program's user its rights again" \
  grep -q -- "PREPARAR --banco 127.0.0.1:/x/QIRVSALAOF26.FDB --atualizar --conceder PROGRAMA" "$TEMP/gbak.txt"
# An installation not converted yet: the SYSDBA password still in salao.conf.
mkdir -p "$TEMP/velha" && printf 'senha_sysdba=Velha9\n' >"$TEMP/velha/salao.conf"
rm -f "$TEMP/gbak.txt"
QUIRVEL_PASTA_CONF="$TEMP/velha" QUIRVEL_BANCO=127.0.0.1:/x/QIRVSALAOF26.FDB QUIRVEL_BACKUPS="$TEMP/copias" \
  QUIRVEL_GBAK="$TEMP/bin/gbak" REGISTRO="$TEMP/gbak.txt" bash "$RAIZ/scripts/quirvel-backup" copiar >/dev/null 2>&1
verificar "an older installation's SYSDBA password still serves the backup" grep -q "USER SYSDBA PASS Velha9" "$TEMP/gbak.txt"

# --- settings of an installation made the old way -----------------------------
if getent group quirvel >/dev/null && [[ $(id -u) -eq 0 ]]; then
  mkdir -p "$TEMP/conv"
  printf 'espera_bloqueio=7\nsenha_sysdba=Antiga#1\n' >"$TEMP/conv/salao.conf"
  converter() {
    (
      export QUIRVEL_PASTA_CONF="$TEMP/conv" QUIRVEL_PASTA_DADOS="$TEMP/dados"
      # shellcheck source=scripts/comum.sh
      source "$RAIZ/scripts/comum.sh"
      preparar_configuracao
    ) >/dev/null 2>&1
  }
  converter
  valor_conf() { awk -v c="$2=" 'index($0, c) == 1 { print substr($0, length(c) + 1) }' "$TEMP/conv/$1"; }
  verificar "the SYSDBA password moves unchanged to sysdba.conf" test "$(valor_conf sysdba.conf senha_sysdba)" = "Antiga#1"
  verificar "sysdba.conf read by root only" test "$(stat -c '%a %U %G' "$TEMP/conv/sysdba.conf")" = "600 root root"
  verificar "salao.conf no longer holds the SYSDBA password" bash -c "! grep -q senha_sysdba '$TEMP/conv/salao.conf'"
  verificar "salao.conf names the program's user" test "$(valor_conf salao.conf usuario_banco)" = QUIRVEL_PROGRAMA
  senha_programa=$(valor_conf salao.conf senha_banco)
  verificar "the program's user has a random password" test "${#senha_programa}" -ge 20
  verificar "salao.conf keeps its other settings" test "$(valor_conf salao.conf espera_bloqueio)" = 7
  verificar "salao.conf read by root and the group" test "$(stat -c '%a %U %G' "$TEMP/conv/salao.conf")" = "640 root quirvel"
  converter
  verificar "converting again changes no password" test "$(valor_conf salao.conf senha_banco)" = "$senha_programa"
  verificar "converting again keeps the SYSDBA password" test "$(valor_conf sysdba.conf senha_sysdba)" = "Antiga#1"
  verificar "each key once" test "$(grep -c '^senha_banco=' "$TEMP/conv/salao.conf")" = 1
fi

# --- the salon's block of the server's databases.conf ------------------------
# On a copy: the administrator's lines stay byte for byte, the block is
# written once, replaced in place, and taken out without a trace.
printf '# aliases\nsecurity.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n\nloja = /srv/loja.fdb\n' \
  >"$TEMP/databases.conf"
cp "$TEMP/databases.conf" "$TEMP/databases.original"
bloco() { # <function and arguments>: run for the salon folders of /var/lib/quirvel (or OUTRA)
  (
    export QUIRVEL_CONF_BANCOS="$TEMP/databases.conf"
    unset QUIRVEL_PASTA_DADOS
    [[ -n ${OUTRA:-} ]] && export QUIRVEL_PASTA_DADOS=$OUTRA
    # shellcheck source=scripts/comum.sh
    source "$RAIZ/scripts/comum.sh"
    "$@"
  )
}
bloco gravar_bloco_bancos "$(bloco bloco_bancos 1)"
verificar "the block written" grep -q "^quirvel_salao = /var/lib/quirvel/salao/QIRVSALAOF26.FDB$" "$TEMP/databases.conf"
verificar "the salon's database names its own security database" \
  bash -c "awk '/^quirvel_salao =/,/^}/' '$TEMP/databases.conf' | grep -qP '^\tSecurityDatabase = quirvel_salao_seguranca$'"
verificar "the security database is closed to the network" \
  bash -c "awk '/^quirvel_salao_seguranca =/,/^}/' '$TEMP/databases.conf' | grep -qP '^\tRemoteAccess = false$'"
verificar "the security database beside the salon's" \
  grep -q "^quirvel_salao_seguranca = /var/lib/quirvel/salao/QIRVSALAOF26-SEGURANCA.FDB$" "$TEMP/databases.conf"
verificar "the administrator's lines kept" \
  bash -c "head -c \$(stat -c %s '$TEMP/databases.original') '$TEMP/databases.conf' | cmp -s - '$TEMP/databases.original'"
cp "$TEMP/databases.conf" "$TEMP/databases.uma"
bloco gravar_bloco_bancos "$(bloco bloco_bancos 1)"
verificar "writing it again changes nothing" cmp -s "$TEMP/databases.conf" "$TEMP/databases.uma"
printf 'depois = /srv/depois.fdb\n' >>"$TEMP/databases.conf"
bloco gravar_bloco_bancos "$(bloco bloco_bancos 0)"
verificar "a block replaced in place: once" test "$(grep -c '^# >>> Lumiva Quirvel: quirvel_salao$' "$TEMP/databases.conf")" = 1
verificar "a smaller block has no salon entry" bash -c "! grep -q '^quirvel_salao =' '$TEMP/databases.conf'"
verificar "an entry added after the block kept" grep -q "^depois = /srv/depois.fdb$" "$TEMP/databases.conf"
OUTRA="$TEMP/outro" bloco gravar_bloco_bancos "$(OUTRA="$TEMP/outro" bloco bloco_bancos 1)"
verificar "salon folders elsewhere get an entry of their own" \
  test "$(grep -c '^# >>> Lumiva Quirvel: ' "$TEMP/databases.conf")" = 2
verificar "naming its own folders" grep -q "^quirvel_salao_[0-9]* = $TEMP/outro/salao/QIRVSALAOF26.FDB$" "$TEMP/databases.conf"
OUTRA="$TEMP/outro" bloco gravar_bloco_bancos ""
bloco gravar_bloco_bancos ""
sed -i '/^depois = /d' "$TEMP/databases.conf"
verificar "taking the blocks out gives the file back byte for byte" cmp -s "$TEMP/databases.conf" "$TEMP/databases.original"

resultado
