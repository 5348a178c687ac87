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
# A failed test runs once more, in case the leak checker's own tracer crashes again as it did
# before sanitizadores.sh turned its known cause off; a real report repeats and still fails.
ctest --output-on-failure -j"$(nproc)" --timeout 900 --repeat until-pass:2
