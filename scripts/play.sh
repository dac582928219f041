#!/usr/bin/env bash
# Installs what is missing, builds the engine and the game, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target runner
exec "$root/build/default/engine/Win32/runner" "$@"
