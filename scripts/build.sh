#!/usr/bin/env bash
# Configures and builds into build/ (build-asan/ with --asan, build-tsan/ with --tsan, build-release/ with
# --release). Used by run.sh, test.sh and bench.sh. Any further arguments are the targets to build
# (default: all); ZV_JOBS caps the parallel jobs. Prints the folder's name on standard output. The
# sanitizer builds leave out the benchmarks: only the release build times them.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# The sanitizer builds compile lighter: -O1 keeps the instrumented tests quick enough, and line tables
# are all a report's stack needs, at about a third less compile time than -O2 with full debug info.
light=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
targets=()
for a in "$@"; do
  case "$a" in
    --asan) dir=build-asan; args+=(-DZV_ASAN=ON -DZV_BUILD_BENCH=OFF "${light[@]}") ;;
    --tsan) dir=build-tsan; args+=(-DZV_TSAN=ON -DZV_BUILD_BENCH=OFF "${light[@]}") ;;
    --release) dir=build-release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
    --*) echo "build.sh: unknown option $a" >&2; exit 2 ;;
    *) targets+=(--target "$a") ;;
  esac
done

# Paths relative to the checkout, and the build folder left out of the hash (it is only in the debug
# information), so that a fresh clone elsewhere (CI) hits the same compiler cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The precompiled headers are cached too when ccache may trust their defines and time stamps.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The build's own lines go to standard error, so that a caller reading the folder's name from standard
# output still shows what failed.
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"${ZV_JOBS:-$(nproc)}" "${targets[@]}" >&2
echo "$dir"
