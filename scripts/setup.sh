#!/usr/bin/env bash
# Set-up: installs the packages and builds the optimised program (build/release/apps/play/play).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release --target play
