#!/usr/bin/env bash
# Installs, builds, creates the demo installation on the embedded engine (demo/) and runs the
# main job: the sequence numbers of the first quarter, then the March remittance of the demo
# entity, with its zip and its logs of errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
bash scripts/compilar.sh
./build/src/voral base-demo --pasta demo --substituir
./build/src/voral --ini demo/KOVA.INI configuracao
# The court's numbers run on from month to month: number January to March in order.
for mes in 01 02 03; do
    ./build/src/voral --ini demo/KOVA.INI sequencias --entidade 001 --mes "$mes"
done
./build/src/voral --ini demo/KOVA.INI gerar --entidade 001 --mes 03
./build/src/voral --ini demo/KOVA.INI log --modulo CAD
./build/src/voral --ini demo/KOVA.INI log --modulo CON
# The demo's deliberate faults sit in April: the pre-flight check lists every one of them.
./build/src/voral --ini demo/KOVA.INI verificar --entidade 001 --mes 04 --modulos cad,con,pla || true
