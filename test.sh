#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh
echo "== running the tests"
cd build
# All seven test programs at once: they spend most of their time waiting for sockets, processes
# and timers, not computing.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j7 --timeout 300
