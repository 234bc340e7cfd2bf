#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Vinto.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVINTO_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target vinto
exec build/release/app/vinto "$@"
