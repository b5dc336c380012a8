#!/usr/bin/env bash
# Builds in Release (build-release/), makes the benchmark fixtures once, then runs every benchmark
# program; each prints its figures and a summary against the reference tools. Not part of CI.
# Arguments go to every program (e.g. --benchmark_filter=tempo).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
dir=$(bash scripts/build.sh --release | tail -n 1)
fixtures="$PWD/$dir/bench-fixtures"
mkdir -p "$fixtures"

# fixture NAME COMMANDS: runs COMMANDS (shell text) to write "$out", unless NAME was made before.
# "$tmp" is a scratch prefix; a fixture is only kept once its commands succeeded.
fixture() {
  local name=$1 commands=$2
  [ -s "$fixtures/$name" ] && return 0
  echo "bench.sh: making $name" >&2
  local out="$fixtures/part-$name" tmp="$fixtures/tmp-$name"
  (out=$out tmp=$tmp; eval "$commands")
  rm -f "$tmp".*
  mv "$out" "$fixtures/$name"
}

# A 3-minute stereo MP3: a slow sweep on the left, pink noise on the right, with some movement.
fixture song-3min.mp3 '
  sox -n -r 44100 -c 2 -b 16 "$tmp.wav" synth 180 sine 110-880 pinknoise tremolo 2 40 gain -6
  lame --quiet -b 192 "$tmp.wav" "$out"'

# A 4-minute stereo MP3 for the waveform peaks.
fixture song-4min.mp3 '
  sox -n -r 44100 -c 2 -b 16 "$tmp.wav" synth 240 sine 110-880 pinknoise tremolo 3 60 gain -6
  lame --quiet -b 192 "$tmp.wav" "$out"'

# A dense 16-channel karaoke MIDI song of three minutes, written by the MIDI benchmark itself.
fixture karaoke-16ch.mid '"$dir/bench/bench_midi_render" --make-fixture "$out"'
fixture karaoke-60s.mid '"$dir/bench/bench_program_play" --make-fixture "$out"'
# A 3-minute CD+G song like a karaoke disc: its graphics written by the CD+G benchmark itself, beside its
# own copy of the MP3. The plain song-3min.mp3 has no CD+G beside it (fixtures of earlier runs had one).
rm -f "$fixtures/song-3min.cdg"
fixture karaoke-3min.cdg '"$dir/bench/bench_cdg_decode" --make-fixture "$out"'
fixture karaoke-3min.mp3 'cp "$fixtures/song-3min.mp3" "$out"'

# A 60 s 1280x720 H.264 clip with B-frames and AAC sound.
fixture clip-720p-60s.mp4 '
  ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=s=1280x720:r=25:d=60 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=60 -ac 2 \
    -c:v libx264 -bf 2 -g 25 -pix_fmt yuv420p -c:a aac -f mp4 "$out"'

status=0
for program in "$dir"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  ZV_BENCH_FIXTURES="$fixtures" "$program" "$@" || status=1
done
exit $status
