#!/usr/bin/env bash
# `make web`: installs what the browser build needs, builds its libraries (once per version, in the cache
# outside the checkout) and builds the game for the browser into BUILD_WEB from the content the desktop
# build made in BUILD.
#   scripts/build-web.sh BUILD BUILD_WEB
set -euo pipefail
desktop="$1" out="$2"
cd "$(dirname "$0")/.."
# The machine's node does not look in Debian's folder of node modules, where emscripten's optimiser finds acorn.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cache=$(./scripts/install-web-deps.sh | tail -1)
prefix=$(./scripts/build-web-libs.sh "$cache" | tail -1)
[ -f "$desktop/data/settings.json" ] || { echo "build-web: no content in $desktop/data; run make build" >&2; exit 1; }
if ! grep -qs "RAGFIGHT_WEB_PREFIX:PATH=$prefix\$" "$out/CMakeCache.txt"; then
  rm -rf "$out"
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAGFIGHT_WEB_PREFIX:PATH="$prefix" \
    -DRAGFIGHT_WEB_DATA:PATH="$(cd "$desktop/data" && pwd)" >/dev/null
fi
cmake --build "$out" -j "${JOBS:-$(nproc)}"
echo "browser build: $out/index.html (make serve-web serves it)"
