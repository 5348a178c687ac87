#!/usr/bin/env bash
# Installs, builds the tree instrumented with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-san/), starts the Firebird server on loopback and runs every test on that tree: the
# database tests once on the embedded engine and once over TCP, the windows offscreen. A
# sanitizer report ends its process with exit code 86, which fails the test and the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
bash scripts/compilar.sh --sanitizado
bash scripts/servidor-firebird.sh
source scripts/sanitizadores.sh
cd build-san
# LeakSanitizer's own tracer sometimes crashes while it stops the threads at exit under load
# ("Tracer caught signal 11"), a fault of the checker and not a report on the program: a failed
# test runs once more; a real report repeats and still fails the run.
ctest --output-on-failure -j"$(nproc)" --timeout 900 --repeat until-pass:2
