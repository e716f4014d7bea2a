#!/usr/bin/env bash
# Builds and runs every test in the debug preset (AddressSanitizer and UndefinedBehaviorSanitizer)
# and the optimised preset. With CI=true warnings are errors.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for preset in dev release; do
  cmake --preset "$preset" -DGAME_WARNINGS_AS_ERRORS="$werror" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
