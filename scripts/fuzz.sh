#!/usr/bin/env bash
# Builds every libFuzzer target (the ZV_FUZZ build: clang, libFuzzer, ASan and UBSan) and runs each in turn
# on its seeds, then prints per target the executions, executions per second, coverage and crashes.
# Usage: scripts/fuzz.sh [seconds per target=180] [target...]   (targets without "fuzz_": smf_reader lrc ...)
# FUZZ_JOBS limits the build's jobs (default 3). Findings land in build-fuzz/crashes/<target>-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
shift || true
out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DZV_FUZZ=ON -DZV_BUILD_BENCH=OFF >/dev/null
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^build fuzz\/fuzz_\([a-z0-9_]*\): CXX_EXECUTABLE_LINKER.*/\1/p' "$out/build.ninja" | grep -vx seeds | sort)
fi
cmake --build "$out" --target fuzz_seeds "${targets[@]/#/fuzz_}" -j"${FUZZ_JOBS:-3}"

seeds=$out/seeds
mkdir -p "$seeds"
"$out/fuzz/fuzz_seeds" "$seeds"
for t in smf_reader midi_play midi_events syncro_midi midi_marks; do ln -sfn midi "$seeds/$t"; done
mkdir -p "$seeds"/{sync_text,lrc,id3,mlive_mode2,mlive_lyrics,chords_block,cdg} "$out/crashes"
printf 'MPEGDATA<ZV5SYNCT>1000|Hel|1500|lo|2000|\n|2500|\nwor|3000|ld|0||/<ZV5SYNCT><ZV5CHORD>0||1000|Am7/G|2000|%%SOL|/<ZV5CHORD>' \
  >"$seeds/sync_text/block"
printf '<ZV5SYNCT>-5|x|1000|a|b|99999999999|y|2000|"q"|0||/<ZV5SYNCT>' >"$seeds/sync_text/broken"
printf '[ar:Someone]\n[00:01.00]One line\r\n[00:10.50][01:02.505]Chorus twice\n\n[00:05]Between\n' >"$seeds/lrc/plain"
printf '\xff\xfe[\x000\x000\x00:\x000\x001\x00]\x00H\x00i\x00 \x00t\x00h\x00e\x00r\x00e\x00 \x00w\x00o\x00r\x00l\x00d\x00\n\x00' \
  >"$seeds/lrc/utf16"
# An ID3v2.3 tag with one SYLT frame (two entries), then an MPEG frame sync; a GEOB frame after it.
printf 'ID3\x03\x00\x00\x00\x00\x00\x3aSYLT\x00\x00\x00\x30\x00\x00\x00XXX\x02\x01desc\x00Hel\x00\x00\x00\x03\xe8\nlo\x00\x00\x00\x07\xd0GEOB\x00\x00\x02\x10\x00\x00ZAIMP3\xff\xfb\x90\x64' \
  >"$seeds/id3/v23"
printf 'ID3\x04\x00\x80\x00\x00\x00\x20SYLT\x00\x00\x00\x16\x00\x02\x01XXX\x02\x01\x00a\x00\x00\x00\xff\x00\x00\xff\xfb' \
  >"$seeds/id3/v24unsync"
# The producer targets also frame each input's two halves as a lyrics (or chord) block and a colours block.
printf '(\r[00:01.00]Hello world\r<00~02#50|Second\r[00:04.00]Third\r[00:05.00]4\r[00:05.50]127\r[00:06.00]3\r' \
  >"$seeds/mlive_lyrics/scrambled"
printf '[00:01.00]One\n[00:02.50]Two\n[00:03]Three\n[00:04.00][00:05.00]Four\n[00:06]Five and six\n' \
  >"$seeds/mlive_mode2/plain"
cp "$seeds/mlive_lyrics/scrambled" "$seeds/mlive_mode2/"
printf 'MPEG\x00LYRICSBEGININD0000211LYR.......(\r[00:01.00]A line of text\r[00:02.00]And one more line\r...................LYRICS200' \
  >"$seeds/mlive_lyrics/file"
printf '\x00\x00(\r[00:01.00]Am\r[00:02.50]G7\rnot a chord\r[00:00.15]C\r[01:02.50]DO#m\r\x00\x00\x00' \
  >"$seeds/chords_block/block"
# CD+G: a colour load, a memory preset, a tile, an XOR tile, a scroll preset and a scroll copy.
printf '\x09\x1e\x00\x00\x00\x00\x00\x0f\x3c\x00\x00\x3f\x3f\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x06\x00\x00\x02\x03\x01\x01\x3f\x21\x21\x21\x21\x21\x21\x21\x21\x21\x21\x3f\x00\x00\x00\x00\x09\x26\x00\x00\x00\x03\x01\x01\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x0f\x00\x00\x00\x00\x09\x14\x00\x00\x05\x13\x2b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x18\x00\x00\x00\x10\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  >"$seeds/cdg/all"

export ASAN_OPTIONS=detect_leaks=1
export QT_QPA_PLATFORM=offscreen
status=0
table="target executions exec/s coverage crashes"
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$seeds/$target"
  log=$out/fuzz-$target.log
  echo "== fuzz_$target for ${seconds}s"
  touch "$out/crashes/.start-$target"
  "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/crashes/$target-" -print_final_stats=1 "$out/corpus/$target" "$seeds/$target/" \
    >"$log" 2>&1 || status=1
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1 || true; }
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)
  crashes=$(find "$out/crashes" -maxdepth 1 -name "$target-*" -newer "$out/crashes/.start-$target" | wc -l)
  [ "$crashes" -eq 0 ] || { status=1; grep -m1 -A12 'ERROR\|==ERROR\|runtime error' "$log" || true; }
  table+=$'\n'"$target $(stat number_of_executed_units) $(stat average_exec_per_sec) ${cov:-?} $crashes"
done
echo
column -t <<<"$table"
exit $status
