#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the operator program.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Only what it runs: the program, its windows and the simulator; ./test.sh builds the rest.
tools/build.sh orvix orvix-gui orvix-sensor-sim
# A run without windows, --help and --version need no display.
needs_display=yes
for arg in "$@"; do
    case "$arg" in --headless | --help | -h | --help-all | --version | -v) needs_display=no ;; esac
done
if [ "$needs_display" = yes ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "== no display found: the program needs one. Run it under a virtual display:"
    echo "     xvfb-run -a ./run.sh"
    echo "   or on a desktop session start ./run.sh from a terminal there."
    exit 1
fi
echo "== starting build/orvix"
exec ./build/orvix "$@"
