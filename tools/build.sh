#!/usr/bin/env bash
# Configures (once) and builds into build/: the targets named as arguments (e.g. orvix), or
# everything (the program, the simulator, the tests and the benchmarks) without arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    echo "== configuring build/"
    cmake -S . -B build -G Ninja
fi
echo "== building ${*:-everything}"
cmake --build build -j"$(nproc)" ${1:+--target "$@"}
