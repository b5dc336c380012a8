#!/usr/bin/env bash
# Sets up, builds and runs every test. --asan builds with AddressSanitizer and UBSan, --tsan with
# ThreadSanitizer; every test program runs under each. --asan then plays a short night of songs
# (bench/soak_night.cpp) under LeakSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

build_args=()
asan=false
for a in "$@"; do
  case "$a" in
    --asan) asan=true; build_args+=("$a") ;;
    *) build_args+=("$a") ;;
  esac
done

bash scripts/install-deps.sh
dir=$(bash scripts/build.sh "${build_args[@]}" | tail -n 1)

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp ${LSAN_OPTIONS:-}"
cd "$dir"
ctest --output-on-failure -j"${ZV_JOBS:-$(nproc)}" --timeout 600
# A short night of every kind of song under LeakSanitizer: what playing leaks shows at its exit.
if $asan; then ./bench/bench_soak_night --short; fi
