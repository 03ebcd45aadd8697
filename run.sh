#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the operator program.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "== no display found: the program needs one. Run it under a virtual display:"
    echo "     xvfb-run -a ./run.sh"
    echo "   or on a desktop session start ./run.sh from a terminal there."
    exit 1
fi
echo "== starting build/orvix"
exec ./build/orvix "$@"
