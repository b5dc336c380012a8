#!/usr/bin/env bash
# Sets up, builds and starts the player. An optional argument names a song file to play at once.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
dir=$(bash scripts/build.sh | tail -n 1)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found, starting with the offscreen platform (nothing will be shown)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$dir/zonvale" "$@"
