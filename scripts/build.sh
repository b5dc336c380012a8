#!/usr/bin/env bash
# Configures and builds into build/ (build-asan/ with --asan, build-tsan/ with --tsan, build-release/ with
# --release). Used by run.sh, test.sh and bench.sh. Any further arguments are the targets to build
# (default: all); ZV_JOBS caps the parallel jobs. The sanitizer builds leave out the benchmarks: only the release build times them.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
for a in "$@"; do
  case "$a" in
    --asan) dir=build-asan; args+=(-DZV_ASAN=ON -DZV_BUILD_BENCH=OFF) ;;
    --tsan) dir=build-tsan; args+=(-DZV_TSAN=ON -DZV_BUILD_BENCH=OFF) ;;
    --release) dir=build-release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
    --*) echo "build.sh: unknown option $a" >&2; exit 2 ;;
    *) targets+=(--target "$a") ;;
  esac
done

# Paths relative to the checkout, so that a fresh clone elsewhere (CI) hits the same compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"${ZV_JOBS:-$(nproc)}" "${targets[@]}"
echo "$dir"
