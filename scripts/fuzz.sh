#!/usr/bin/env bash
# Builds the libFuzzer target of the MIDI file reader with clang and runs it on a seed set.
# Usage: scripts/fuzz.sh [seconds=180]. Crashes land in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
out=build-fuzz
mkdir -p "$out/seeds" "$out/corpus" "$out/crashes"

audio=src/platform/audio
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc $(pkg-config --cflags fluidsynth) \
  fuzz/smf_reader_fuzz.cpp $audio/smf_reader.cpp $audio/midi_song.cpp $audio/midi_tempo_map.cpp \
  $audio/midi_sequencer.cpp $audio/midi_channel_state.cpp $audio/midi_synth.cpp $audio/midi_fonts.cpp \
  $(pkg-config --libs fluidsynth) -o "$out/smf_reader_fuzz"

# Seeds: small files of every kind the reader meets, written with the tests' MIDI file writer.
clang++ -std=c++20 -O1 -Itests/support fuzz/make_seeds.cpp tests/support/smf_writer.cpp \
  tests/support/test_support.cpp -o "$out/make_seeds"
"$out/make_seeds" "$out/seeds"

export ASAN_OPTIONS=detect_leaks=1
"$out/smf_reader_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/corpus" "$out/seeds"
