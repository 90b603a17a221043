#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, SDL2_image with its stb backend, SDL2_ttf over
# FreeType, Box2D) from Debian's source packages with emscripten, into a prefix cached outside
# the clone. The prefix is keyed by the source versions, emscripten's version and this script,
# so a second run finds it and skips the build. Prints the prefix's path on its last line.
#   HW_WEB_CACHE   where prefixes are kept (default ~/.cache/homeward-web)
#   HW_WEB_JOBS    parallel jobs (default: the machine's cores, at most 4)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
cache="${HW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/homeward-web}"
jobs="${HW_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d)

log() { echo "web-deps: $*" >&2; }
# emscripten's tools require Debian's node modules (acorn), which a node from outside Debian
# does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# apt-get source needs deb-src entries; they are written for the very mirrors apt already uses
# (deb822 files and one-line lists alike), never for a host of ours.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/homeward-web-src.sources
  local oneline=/etc/apt/sources.list.d/homeward-web-src.list
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    return
  fi
  log "adding deb-src entries for the configured mirrors"
  : > "$list.tmp"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$list" ] && continue
    # Only Debian's own stanzas: other vendors' repositories carry no sources we want.
    awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /debian/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >> "$list.tmp"
  done
  mv "$list.tmp" "$list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list > "$oneline"
  fi
  apt-get update -q >&2
}

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

ensure_deb_src
key_text="$(emcc --version | head -1)"
for s in "${SOURCES[@]}"; do key_text+=" $s=$(source_version "$s")"; done
# Bump when a change below needs the libraries built again.
key_text+=" recipe=1"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# A run that stopped half way goes on from the last library it finished.
work="$cache/work-$key"
mkdir -p "$work/src" "$prefix"
printf '%s\n' "$key_text" > "$prefix/.key"
# emcmake's emulator passes a flag newer node rejects; CMake's checks run through this instead.
cat > "$work/node-emulator" <<'EMU'
#!/bin/sh
exec node --no-experimental-fetch "$@"
EMU
chmod +x "$work/node-emulator"

[ -n "$(ls "$work/src"/*.dsc 2>/dev/null)" ] || (cd "$work/src" && apt-get source -q --download-only "${SOURCES[@]}" >/dev/null 2>&1 \
   && for d in *.dsc; do dpkg-source -q --no-check -x "$d" >/dev/null; done)

src_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

flags="-O2 -fexceptions"
build() {  # build NAME SRC [cmake args...]
  local name="$1" src="$2"; shift 2
  [ -f "$prefix/.done-$name" ] && return
  log "building $name"
  local t0=$SECONDS
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$work/node-emulator" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 \
    && cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; exit 1; }
  touch "$prefix/.done-$name"
  log "$name done in $((SECONDS - t0)) s"
}

build sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_image "$(src_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=OFF
build sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
build box2d "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

touch "$prefix/.complete"
rm -rf "$work"
log "built: $prefix"
echo "$prefix"
