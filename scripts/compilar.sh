#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors). With --sanitizado, builds the tree
# instrumented with AddressSanitizer and UndefinedBehaviorSanitizer into build-san/ instead.
set -euo pipefail
cd "$(dirname "$0")/.."
pasta=build
opcoes=()
if [[ "${1:-}" == "--sanitizado" ]]; then
  pasta=build-san
  opcoes=(-DVORAL_ASAN=ON)
fi
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${opcoes[@]}" > /dev/null
cmake --build "$pasta" -j"$(nproc)"
