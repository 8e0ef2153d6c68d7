#!/usr/bin/env bash
# Builds the web build's libraries once into a prefix: SDL2 and SDL2_mixer from Debian's source
# packages (static, no threads; mixer with WAV and OGG through stb_vorbis), stb compiled for wasm,
# and nlohmann-json's headers. Host headers stay out: the prefix has its own pkg-config files.
#   web/deps.sh CACHE_DIR   (the prefix is CACHE_DIR/prefix; a stamp file marks it complete)
set -euo pipefail
source "$(dirname "$0")/../tools/packages/apt.sh"
cache=$(realpath -m "$1")
prefix="$cache/prefix"
stamp="$prefix/.complete-2"
[ -f "$stamp" ] && exit 0
export NODE_PATH=/usr/share/nodejs  # emcc's JS optimizer needs acorn from Debian's node modules
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))

# apt-get source needs deb-src entries: add them beside the binary ones, once.
enable_deb_src() {
  local list=/etc/apt/sources.list.d/icestand-deb-src.sources
  if grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Enabling Debian source packages ($list)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  fi
  if grep -qs '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/icestand-deb-src.list >/dev/null
  fi
  apt_waiting $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

fetch_source() {  # fetch_source PACKAGE FOLDER-PREFIX → prints the unpacked folder (FOLDER-PREFIX-<version>)
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -q "$pkg" >&2)
    dir=$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1)
  fi
  echo "$dir"
}

rm -rf "$prefix" "$cache/build"
mkdir -p "$cache/src" "$prefix/lib/pkgconfig" "$prefix/include"
enable_deb_src
sdl=$(fetch_source libsdl2 libsdl2)
mixer=$(fetch_source libsdl2-mixer libsdl2-mixer)

echo "Building SDL2 for the web from $sdl"
emcmake cmake -S "$sdl" -B "$cache/build/sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
cmake --build "$cache/build/sdl" -j "$jobs" >/dev/null
cmake --install "$cache/build/sdl" >/dev/null

echo "Building SDL2_mixer for the web from $mixer"
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$mixer" -B "$cache/build/mixer" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF >/dev/null
cmake --build "$cache/build/mixer" -j "$jobs" >/dev/null
cmake --install "$cache/build/mixer" >/dev/null

echo "Building stb for the web"
mkdir -p "$cache/build/stb" "$prefix/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
  /usr/include/stb/stb_rect_pack.h "$prefix/include/stb/"
cat > "$cache/build/stb/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
C
emcc -Os -c -I"$prefix/include" -o "$cache/build/stb/stb.o" "$cache/build/stb/stb.c"
emar rcs "$prefix/lib/libstb.a" "$cache/build/stb/stb.o"
cat > "$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb single-file libraries, compiled for the web
Version: 0
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lstb
PC

# nlohmann-json is header-only: its headers and CMake package, relocated into the prefix.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

touch "$stamp"
echo "Web libraries ready in $prefix"
