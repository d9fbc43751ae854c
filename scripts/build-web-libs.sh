#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly from Debian's source packages (unpacked by
# install-web-deps.sh) into one prefix under the cache, keyed by the emscripten version, the source
# versions and this script; a prefix that is complete is used as it is. Prints the prefix on its last line.
#   scripts/build-web-libs.sh CACHE_DIR
set -euo pipefail
cache="$1"
jobs="${WEB_LIB_JOBS:-$(nproc)}"
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

src() {  # the unpacked source tree of a package, newest version
  local d
  d=$(ls -d "$cache/src/$1-"[0-9]* 2>/dev/null | sort -V | tail -1)
  [ -n "$d" ] && [ -f "$d/.unpacked" ] || { echo "build-web-libs: no source of $1 in $cache/src" >&2; exit 1; }
  echo "$d/tree"
}
names=(zlib libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer bullet libzip fmtlib)
key="emcc-$(emcc -dumpversion)"
for n in "${names[@]}"; do key+=" $(basename "$(dirname "$(src "$n")")")"; done
key+=" $(sha256sum "$0" | cut -c1-16)"
prefix="$cache/libs/$(echo "$key" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
echo "Building the browser libraries into $prefix ($key)" >&2
mkdir -p "$prefix/include" "$prefix.work"
work="$prefix.work"

cm() {  # cm NAME SOURCE [cmake options]: configure, build and install one CMake project
  local name="$1" source="$2"; shift 2
  [ -f "$prefix/.built-$name" ] && return  # an earlier, interrupted run got this far
  echo "== $name" >&2
  emcmake cmake -S "$source" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -20 "$work/$name.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

# zlib's CMake project names a Windows resource file that Debian's source leaves out: its own configure.
if [ ! -f "$prefix/.built-zlib" ]; then
  echo "== zlib" >&2
  rm -rf "$work/zlib"; cp -r "$(src zlib)" "$work/zlib"
  (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" install) \
    >"$work/zlib.log" 2>&1 || { tail -30 "$work/zlib.log" >&2; exit 1; }
  touch "$prefix/.built-zlib"
fi
cm sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
# With the zlib above: freetype's own copy exports zlib's names and clashes with it at link time.
cm freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
cm sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# PNG (load and save) through the bundled stb_image and miniz: no libpng needed.
cm sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG=OFF
# The game's sounds are WAV and its music Ogg Vorbis (through the bundled stb_vorbis); every other codec stays out.
cm sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
# Single precision, as Debian's desktop libraries the game links.
cm bullet "$(src bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
cm libzip "$(src libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$prefix" \
  -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8  # its type-size probe fails under emcc; emscripten's off_t is 64-bit

# Header-only libraries: fmt from its source (spdlog is Debian's, built against an external fmt),
# JSON, logging and the command line from Debian's own headers, copied so /usr/include stays off the path.
cp -r "$(src fmtlib)/include/fmt" "$prefix/include/"
cp -r /usr/include/nlohmann /usr/include/spdlog /usr/include/CLI "$prefix/include/"
rm -rf "$work"
echo "$key" >"$prefix/.complete"
# Builds of earlier versions (or of an earlier recipe) are this script's own; only the current one is used.
for old in "$cache"/libs/*; do
  [ "$old" != "$prefix" ] && [ -f "$old/.complete" ] && rm -rf "$old" "$old.work"
done
echo "$prefix"
