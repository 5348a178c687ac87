#!/usr/bin/env bash
# Times the sequence update of one month (liquidations, their reversals, the journal with its
# closing groups) on a scaled demo: the engine on one copy and, in the same run, the literal form
# (one text statement per row, each committed) on another copy of the same data; compares both
# results and fails when they differ.
#   bench/sequencias.sh [ESCALA] [MES] [BUILD] [--so-motor] [--escrita-sincrona]
# --so-motor: only the engine (no literal form, no comparison).
# --escrita-sincrona: both copies with forced writes, as a production database runs.
set -euo pipefail
cd "$(dirname "$0")/.."
escala="${1:-100}"; mes="${2:-03}"; build="${3:-build}"
shift $(( $# < 3 ? $# : 3 ))
soMotor=""; sincrona=""
for opcao in "$@"; do
  case "$opcao" in
    --so-motor) soMotor="--so-motor" ;;
    --escrita-sincrona) sincrona=1 ;;
    *) echo "opção desconhecida: $opcao" >&2; exit 2 ;;
  esac
done
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
voral="$build/src/voral"
familias=LIQUIDACAO,ESTORNOLIQUIDACAO,DIARIOCONTABILIDADE

# The demo with the earlier months numbered, built once per scale and month.
base="$build/bench-seq-$escala-$mes"
if [ ! -f "$base/pronta" ]; then
  rm -rf "$base"
  /usr/bin/time -f "base-demo: %e s" "$voral" base-demo --pasta "$base" --escala "$escala" --substituir > /dev/null
  for m in $(seq -w 1 $((10#$mes - 1))); do
    "$voral" --ini "$base/KOVA.INI" sequencias --entidade 001 --mes "$m" --familias "$familias" > /dev/null 2>&1
  done
  touch "$base/pronta"
fi

# Two copies of it: one for the engine, one for the literal form.
copia() {
  rm -rf "$2"; cp -r "$1" "$2"
  sed -i "s#$1/#$2/#g" "$2/KOVA.INI"
  if [ -n "$sincrona" ]; then
    for f in "$2"/ARQ2*/KOVA2*.FDB; do gfix -write sync -user SYSDBA -password x "$f"; done
  fi
}
copia "$base" "$base-motor"
copia "$base" "$base-literal"
echo "máquina: $(nproc) núcleos, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), carga $(cut -d' ' -f1-3 /proc/loadavg)${sincrona:+, escrita síncrona}"
"$build/bench/bench_sequencias" "$base-motor/KOVA.INI" "$base-literal/KOVA.INI" 001 "$mes" $soMotor
