#!/usr/bin/env bash
# Installs every Debian package that the build, the program, the tests and the benchmarks need.
# Idempotent: packages already present are skipped, so a second run is quick and needs no network.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6
  qt6-base-dev libqt6sql6-sqlite libgl-dev fonts-dejavu-core
  # bulk writes of the song table on the SQLite handle of Qt's driver
  libsqlite3-dev
  # audio engine
  portaudio19-dev libfluidsynth-dev libmpg123-dev libsndfile1-dev libsoundtouch-dev
  # plays to a PulseAudio server directly when one runs
  libpulse-dev
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev libswscale-dev libsamplerate0-dev
  # video engine outputs and the legacy video mode (Qt Multimedia with its FFmpeg backend)
  qt6-multimedia-dev
  # the embedded web browser and the PDF sheets (QtWebEngine, QtPdf)
  qt6-webengine-dev qt6-pdf-dev
  # zip archives, external MIDI
  libzip-dev librtmidi-dev
  # the web service: the password in the desktop's keyring
  qtkeychain-qt6-dev libsecret-1-0
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  sox libsox-fmt-mp3 lame mpg123 ffmpeg fluidsynth timgm6mb-soundfont fluid-soundfont-gm sqlite3
  # the import benchmark's reference reader of MP3 and WAV tags and stream facts
  python3-mutagen
  # PDF fixtures and the PDF benchmark (a locked copy, a reference renderer); the web engine's test trust
  qpdf poppler-utils libnss3-tools
  # the fake HTTPS service's certificates, the download benchmark's reference tool
  openssl curl
  # the keyring round trip under a private D-Bus session
  dbus gnome-keyring
  # the real sound path's test and benchmark: a private sound server, ALSA's pulse plugin, the monitor's recorder
  pulseaudio pulseaudio-utils libasound2-plugins alsa-utils
  # the program's sound banks are made from these
  fluid-soundfont-gs
  # the program's end when its X server goes (a virtual X server ended under the running program)
  xvfb
  # fuzzing (scripts/fuzz.sh)
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
