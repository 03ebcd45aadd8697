#!/usr/bin/env bash
# Configures (once) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    echo "== configuring build/"
    cmake -S . -B build -G Ninja
fi
echo "== building"
cmake --build build -j"$(nproc)"
