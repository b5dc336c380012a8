#!/usr/bin/env bash
# Sets up, builds and runs every test. --asan builds with AddressSanitizer and UBSan, --tsan with
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
dir=$(bash scripts/build.sh "$@" | tail -n 1)

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600
