#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Usage: scripts/test.sh [preset]
#   default  the optimised build with assertions (what the README names)
#   asan     every test under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan     the threaded tests (folders marked with a .tsan file) under ThreadSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
"$root/scripts/setup-deps.sh"
cd "$root"
cmake --preset "$preset" >/dev/null

targets=()
if [[ "$preset" == "tsan" ]]; then
  # Only the test programs of the threaded folders: the rest has no threads to check.
  while IFS= read -r marker; do
    rel=$(dirname "${marker#tests/}")
    targets+=(--target "test_${rel//\//_}")
  done < <(find tests -name .tsan | sort)
fi
cmake --build --preset "$preset" "${targets[@]}"
ctest --preset "$preset" -j "$(nproc)"
