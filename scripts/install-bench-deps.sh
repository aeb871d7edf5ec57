#!/usr/bin/env bash
# Installs the optional peers the benchmarks compare against (not needed to build or test):
# QCustomPlot 2.1 for Qt 6, the peer of bench/fastline. Idempotent; works as root or through sudo.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/install-deps.sh" libqcustomplot-dev libqcustomplot2.1-qt6
