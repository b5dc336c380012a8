#!/usr/bin/env bash
# Sets up, builds and runs every test. --asan builds with AddressSanitizer and UBSan, --tsan with
# ThreadSanitizer. --programs=a,b,c builds and runs only those test programs (their ctest labels:
# shell, playback, platform_audio, ...); without it every one runs. --asan then plays a short night of
# songs (bench/soak_night.cpp) under LeakSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

build_args=()
programs=()
asan=false
for a in "$@"; do
  case "$a" in
    --programs=*) IFS=, read -r -a programs <<< "${a#--programs=}" ;;
    --asan) asan=true; build_args+=("$a") ;;
    *) build_args+=("$a") ;;
  esac
done
targets=()
for p in "${programs[@]}"; do targets+=("test_$p"); done
[ ${#targets[@]} -gt 0 ] && targets+=(sound_banks)
$asan && [ ${#targets[@]} -gt 0 ] && targets+=(bench_soak_night)

bash scripts/install-deps.sh
dir=$(bash scripts/build.sh "${build_args[@]}" "${targets[@]}" | tail -n 1)

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp ${LSAN_OPTIONS:-}"
cd "$dir"
select=()
if [ ${#programs[@]} -gt 0 ]; then
  select=(-L "^($(IFS='|'; echo "${programs[*]}"))\$")
fi
ctest --output-on-failure -j"${ZV_JOBS:-$(nproc)}" --timeout 600 "${select[@]}"
# A short night of every kind of song under LeakSanitizer: what playing leaks shows at its exit.
if $asan; then ./bench/bench_soak_night --short; fi
