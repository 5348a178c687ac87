#!/usr/bin/env bash
# Times the sequence update of one month, every family built, on a scaled demo: the engine on one
# copy and, in the same run, the literal form of liquidations, their reversals and the journal
# with its closing groups (one text statement per row, each committed) on another copy of the
# same data; compares both results and fails when they differ. Fails too when the month's whole
# numbering takes more than twice the journal family alone.
#   bench/sequencias.sh [ESCALA] [MES] [BUILD] [--so-motor] [--escrita-sincrona]
#   bench/sequencias.sh [ESCALA] [ATE_MES] [BUILD] --ano [--escrita-sincrona]
# --so-motor: only the engine (no literal form, no comparison).
# --ano: the engine alone numbers January to ATE_MES one month after the other on a fresh copy
#        of the demo, and prints every family's time in every month.
# --escrita-sincrona: the copies with forced writes, as a production database runs.
set -euo pipefail
cd "$(dirname "$0")/.."
escala="${1:-100}"; mes="${2:-03}"; build="${3:-build}"
shift $(( $# < 3 ? $# : 3 ))
soMotor=""; sincrona=""; ano=""
for opcao in "$@"; do
  case "$opcao" in
    --so-motor) soMotor="--so-motor" ;;
    --escrita-sincrona) sincrona=1 ;;
    --ano) ano=1 ;;
    *) echo "opção desconhecida: $opcao" >&2; exit 2 ;;
  esac
done
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
voral="$build/src/voral"

# The demo, built once per scale.
demo="$build/bench-seq-$escala"
if [ ! -f "$demo/pronta" ]; then
  rm -rf "$demo"
  /usr/bin/time -f "base-demo: %e s" "$voral" base-demo --pasta "$demo" --escala "$escala" --substituir > /dev/null
  touch "$demo/pronta"
fi

copia() {
  rm -rf "$2"; cp -r "$1" "$2"
  sed -i "s#$1/#$2/#g" "$2/KOVA.INI"
  if [ -n "$sincrona" ]; then
    for f in "$2"/ARQ2*/KOVA2*.FDB; do gfix -write sync -user SYSDBA -password x "$f"; done
  fi
}
maquina() {
  echo "máquina: $(nproc) núcleos, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), carga $(cut -d' ' -f1-3 /proc/loadavg)${sincrona:+, escrita síncrona}"
}

if [ -n "$ano" ]; then
  copia "$demo" "$demo-ano"
  maquina
  "$build/bench/bench_sequencias" --ano "$demo-ano/KOVA.INI" 001 "$((10#$mes))"
  exit $?
fi

# The demo with the months before the measured one numbered (every family), once per month.
base="$build/bench-seq-$escala-$mes"
if [ ! -f "$base/pronta" ]; then
  copia "$demo" "$base"
  for m in $(seq -w 1 $((10#$mes - 1))); do
    "$voral" --ini "$base/KOVA.INI" sequencias --entidade 001 --mes "$m" > /dev/null 2>&1
  done
  touch "$base/pronta"
fi

# Two copies of it: one for the engine, one for the literal form.
copia "$base" "$base-motor"
copia "$base" "$base-literal"
maquina
"$build/bench/bench_sequencias" "$base-motor/KOVA.INI" "$base-literal/KOVA.INI" 001 "$mes" $soMotor
