#!/usr/bin/env bash
# Installs what is missing, builds the engine and the game, and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target runner
runner="$root/build/default/engine/Win32/runner"
# The game reads data.win beside the program unless "-game FILE" names another.
if [[ ! -e "$(dirname "$runner")/data.win" && " $* " != *" -game "* ]]; then
  echo "No game data yet: $(dirname "$runner")/data.win does not exist." >&2
  echo "Run a game-data file with: scripts/play.sh -game FILE" >&2
  exit 1
fi
exec "$runner" "$@"
