#!/usr/bin/env bash
# Fuzzes the object-serialization stream reader for a bounded time (NRBF_FUZZ_SECONDS, 60 by default)
# under AddressSanitizer and UndefinedBehaviorSanitizer: the dev preset's build of fuzz/nrbf_fuzz replays
# the seed streams, then random mutations of them. A failure leaves its input in build/dev/fuzz/crash.bin.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${NRBF_FUZZ_SECONDS:-60}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
cmake --preset dev -DGAME_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build --preset dev --target nrbf_fuzz
build/dev/fuzz/nrbf_fuzz -max_total_time="$seconds" -artifact_prefix=build/dev/fuzz/ \
  fuzz/corpus/nrbf tests/data/nrbf
