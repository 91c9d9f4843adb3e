# The checks of a script test: `verificar <description> <condition...>`
# counts a condition that holds and prints "FAIL: <description>" for one that
# does not; `resultado` prints the counts and answers whether all held.
# Sourced by the tests of this folder.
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

resultado() {
  echo "$passou passed, $falhas failed"
  [[ $falhas -eq 0 ]]
}
