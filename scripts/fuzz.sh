#!/usr/bin/env bash
# Builds the fuzz targets (the game-data reader and the bytecode interpreter) in the AddressSanitizer build (build/asan: clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's instrumentation) and runs it for a
# bounded time from a seed corpus that the data-file writer produces for this run.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/asan"

"$root/scripts/setup-deps.sh"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan --target datafile_reader_fuzz datafile_fuzz_seeds bytecode_fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/fuzz/datafile_fuzz_seeds" "$corpus"
# -close_fd_mask=1 silences the engine's console on standard output; findings go to build/asan.
# LeakSanitizer checks every input (-detect_leaks=1). The "rss:" of the status lines includes
# AddressSanitizer's quarantine of freed blocks (256 MB unless ASAN_OPTIONS=quarantine_size_mb=N
# says otherwise): a figure that grows while the quarantine fills and then stays is no leak.
"$build/fuzz/datafile_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -close_fd_mask=1 -detect_leaks=1 -artifact_prefix="$build/" "$corpus"

# The interpreter on malformed programs, from an empty corpus, for the same time.
bytecode_corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$bytecode_corpus"' EXIT
"$build/fuzz/bytecode_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -close_fd_mask=1 -detect_leaks=1 -artifact_prefix="$build/bytecode-" "$bytecode_corpus"
