#!/usr/bin/env bash
# Starts the game in a window, or, on a machine with no display, a headless autoplay level.
set -euo pipefail
bin=$1; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing a headless autoplay level instead."
  exec "$bin" --headless --autoplay "$@"
fi
exec "$bin" "$@"
