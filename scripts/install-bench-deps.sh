#!/usr/bin/env bash
# Installs the optional peers the benchmarks compare against (not needed to build or test):
# QCustomPlot 2.1 for Qt 6, the peer of bench/fastline. Idempotent; works as root or through sudo.
set -euo pipefail

PACKAGES=(libqcustomplot-dev libqcustomplot2.1-qt6)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-bench-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-bench-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
