#!/usr/bin/env bash
# Builds every libFuzzer target (the ZV_FUZZ build: clang, libFuzzer, ASan and UBSan) and runs each in turn
# on its seeds, then prints per target the executions, executions per second, coverage and crashes.
# Usage: scripts/fuzz.sh [seconds per target=180] [target...]   (targets without "fuzz_": smf_reader lrc ...)
# FUZZ_JOBS limits the build's jobs (default 3); FUZZ_PARALLEL runs that many targets at once (default 1),
# each on one core at low priority. Findings land in build-fuzz/crashes/<target>-*.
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
mkdir -p "$seeds"/{sync_text,lrc,id3,mlive_mode2,mlive_lyrics,chords_block,cdg,dbex_line,web_sync,youtube_answer,remote_line} \
  "$out/crashes"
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

# The interchange file: a song, a skipped kind, a quoted field, a media file, then a line that leaves the folder.
printf '1|Title|Singer|Author|list01\\song.mid|Y|MID|0|0|0|100|255,255|64|40|0|1|0|0|list01\\song.jpg|1500|90000|1111000000000000\r\n2|"A|B"|S|A|x/y.zip|N|NONE|1|2|3|4|||||||\n3|T|S|A|../out.mp3|N|MP3|0|0|0|0|||||||\n' \
  >"$seeds/dbex_line/three"
# The web sync's file list (CR line ends), an "OK <number>" reply, a refused entry.
printf 'list07|a.mid|0123456789abcdef0123456789ABCDEF\r_extra_files_/pics|b.jpg|ffffffffffffffffffffffffffffffff\r\n' \
  >"$seeds/web_sync/list"
printf 'OK 1234\r\n' >"$seeds/web_sync/ok"
printf 'list07|../a.mid|0123456789abcdef0123456789abcdef\r../x|"q|u"|0123456789abcdef0123456789abcdef\r' >"$seeds/web_sync/escape"
printf '{"totalResults": 1000000, "items": [{"videoId": "v1", "title": "Caff\xc3\xa8", "description": "d", "url": "https://p/1.jpg"},{"videoId": "v2", "description": "d2"}]}' \
  >"$seeds/youtube_answer/two"
printf '7|start|/songs/a.kar|-3\r\n7|tone|12\n7|play\n7|pause\n7|ff\n7|info\n8|start|relative.mid|0\n\xff|close\n' \
  >"$seeds/remote_line/session"

# Every check stays on; two frames of allocation stack (of the default 30) and a 16 MB quarantine make the
# allocator's share of a small reader's time about a third smaller.
export ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2:quarantine_size_mb=16
export QT_QPA_PLATFORM=offscreen
parallel=${FUZZ_PARALLEL:-1}
run_target() {
  local target=$1 log=$out/fuzz-$1.log
  mkdir -p "$out/corpus/$target" "$seeds/$target"
  touch "$out/crashes/.start-$target"
  nice /usr/bin/time -f '%U %S' -o "$out/fuzz-$target.cpu" "$out/fuzz/fuzz_$target" -max_total_time="$seconds" \
    -max_len=16384 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/crashes/$target-" -print_final_stats=1 "$out/corpus/$target" "$seeds/$target/" \
    >"$log" 2>&1
}
status=0
running=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target for ${seconds}s"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done

# exec/s is over the wall clock; exec/cpu-s over the process's own CPU time, the figure of one free core.
table="target executions exec/s exec/cpu-s coverage crashes"
for target in "${targets[@]}"; do
  log=$out/fuzz-$target.log
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1 || true; }
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)
  crashes=$(find "$out/crashes" -maxdepth 1 -name "$target-*" -newer "$out/crashes/.start-$target" | wc -l)
  [ "$crashes" -eq 0 ] || { status=1; echo "== fuzz_$target:"; grep -m1 -A12 'ERROR\|==ERROR\|runtime error' "$log" || true; }
  runs=$(stat number_of_executed_units)
  cpu=$(awk '{ s = $1 + $2; if (s > 0) print s }' "$out/fuzz-$target.cpu" 2>/dev/null || true)
  per_cpu=$([ -n "$cpu" ] && [ -n "$runs" ] && awk -v r="$runs" -v c="$cpu" 'BEGIN { printf "%d", r / c }' || echo '?')
  table+=$'\n'"$target ${runs:-?} $(stat average_exec_per_sec) $per_cpu ${cov:-?} $crashes"
done
echo
column -t <<<"$table"
exit $status
