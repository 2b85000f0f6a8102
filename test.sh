#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests.
# usage: ./test.sh [release|debug|sanitize]
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-release}

tools/install-packages.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
