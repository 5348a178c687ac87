#!/usr/bin/env bash
# Installs what the build, the demo and the tests need on a fresh Debian machine (as root).
set -euo pipefail
pkgs=(build-essential cmake pkg-config git
      firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
      libpugixml-dev libzip-dev libssl-dev qt6-base-dev libqt6svg6-dev qt6-translations-l10n libgtest-dev libgmock-dev libbenchmark-dev
      poppler-utils xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
