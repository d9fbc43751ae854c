#!/usr/bin/env bash
# Installs what the browser build needs and does nothing twice: Debian's emscripten and chromium, the
# source-package entry for Debian's own archive (the libraries are built for WebAssembly from Debian's
# sources; emscripten's ports download from the internet), the sources themselves, and puppeteer-core
# from npm for the browser tests. Prints the folder of the unpacked sources on its last line.
set -euo pipefail
cache="${RAGFIGHT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ragfight-web}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium dpkg-dev node-acorn python3)
missing=()
# npm comes with nodejs from some archives and as its own package from Debian's.
command -v npm >/dev/null || packages+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  updated=1
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# deb-src beside each `deb` entry of Debian's own archive, with the same URIs, suites and keyring.
src_list=/etc/apt/sources.list.d/ragfight-deb-src.sources
if [ ! -f "$src_list" ]; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$src_list" ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /Types:[^\n]*deb/ && /URIs:[^\n]*debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    echo "install-web-deps: no Debian archive entry in /etc/apt/sources.list.d to copy for deb-src" >&2
    rm -f "$tmp"; exit 1
  fi
  $sudo install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  updated=0
fi
if [ "$updated" = 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  $sudo apt-get update -qq
fi

# The library sources, one folder per package version, fetched once.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype bullet zlib libzip fmtlib)
mkdir -p "$cache/src"
for s in "${sources[@]}"; do
  version=$(apt-cache showsrc "$s" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)
  dir="$cache/src/$s-${version#*:}"  # no epoch: a colon upsets make and configure scripts
  [ -f "$dir/.unpacked" ] && continue
  rm -rf "$dir.part"; mkdir -p "$dir.part"
  (cd "$dir.part" && apt-get source -qq --download-only "$s=$version" >&2 \
     && dpkg-source --no-check -x ./*.dsc tree >&2)
  rm -rf "$dir"; mv "$dir.part" "$dir"; touch "$dir/.unpacked"
done

# The browser driver for the tests, outside the checkout.
if [ ! -d "$cache/node/node_modules/puppeteer-core" ]; then
  mkdir -p "$cache/node"
  (cd "$cache/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --silent --no-audit --no-fund puppeteer-core@22 >&2)
fi
echo "$cache"
