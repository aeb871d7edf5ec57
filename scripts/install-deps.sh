#!/usr/bin/env bash
# Installs the Debian packages needed to build and test. Idempotent: runs apt-get
# only when something is missing. Works as root (CI) or through sudo.
# Usage: scripts/install-deps.sh [package...]   (other packages instead of the build's own)
#        scripts/install-deps.sh --sanitize     (the compiler and run-time of scripts/sanitize.sh)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6opengl6-dev
  libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcurl4-openssl-dev libjpeg-dev
  libfreexl-dev  # tests only: a second, independent reader of the workbooks we write
  fonts-dejavu-core fonts-dseg
  python3 python3-xlrd python3-olefile libxml2-utils poppler-utils libmodbus-dev socat
  xvfb xauth  # tests only: the first start of the window on a virtual X display
)
# The sanitizer build uses clang 14 with its AddressSanitizer and UndefinedBehaviorSanitizer run-time.
SANITIZE_PACKAGES=(clang-14 libclang-rt-14-dev)
if [ "${1:-}" = "--sanitize" ]; then
  PACKAGES=("${SANITIZE_PACKAGES[@]}")
elif [ $# -gt 0 ]; then
  PACKAGES=("$@")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
