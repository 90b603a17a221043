#!/usr/bin/env bash
# Builds the game for the web (WebAssembly, in a browser page) and serves it.
#   bash scripts/web.sh                  build, then serve on http://127.0.0.1:8080/
#   bash scripts/web.sh --host 0.0.0.0   serve on every address (open it from a phone on the
#                                        same network at http://<this machine's address>:8080/)
#   bash scripts/web.sh --port 9000      another port
#   bash scripts/web.sh --build-only     build, print the page's folder, do not serve
# Installs what is missing first (the desktop's packages, emscripten and the libraries' sources);
# the libraries built for the web are cached outside the clone (scripts/web-deps.sh).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
host=127.0.0.1
port=8080
serve=1
jobs="${HW_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac

WEB_PACKAGES=(emscripten libstb-dev dpkg-dev python3 fonttools)
bash "$here/setup.sh"
missing=()
for pkg in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}" </dev/null
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

prefix="$(HW_WEB_JOBS=$jobs bash "$here/web-deps.sh" | tail -1)"
out="${HW_WEB_BUILD:-$root/build-web}"
mkdir -p "$out"

# The atlas packer and the sound synthesizer are native programs: their output is packaged.
echo "web: making the atlases and sounds"
cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHW_BUILD_TESTS=OFF \
  -DHW_BUILD_BENCH=OFF -DHW_BUILD_GAME=OFF > "$out/host-configure.log" 2>&1 \
  || { cat "$out/host-configure.log" >&2; exit 1; }
cmake --build "$out/host" -j "$jobs" --target hw_atlases soundsynth
# A phone downloads every sound before the first frame: the web build's are encoded smaller
# (the music is most of the download).
"$out/host/soundsynth" "$out/host/web-sounds" --quality 0.0

echo "web: building the game for the browser"
emcmake cmake -S "$root" -B "$out/page" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHW_WEB_PREFIX="$prefix" -DHW_HOST_GENERATED_DIR="$out/host/generated" \
  -DHW_WEB_SOUNDS_DIR="$out/host/web-sounds" \
  > "$out/page-configure.log" 2>&1 || { cat "$out/page-configure.log" >&2; exit 1; }
cmake --build "$out/page" -j "$jobs" --target homeward

page="$out/page"
if [ "$serve" -eq 0 ]; then
  echo "$page"
  exit 0
fi
shown="$host"
[ "$host" = "0.0.0.0" ] && shown="$(hostname -I 2>/dev/null | awk '{print $1}')"
echo "web: serving $page"
echo "web: open http://${shown:-127.0.0.1}:$port/ in a browser (Ctrl+C stops)."
if [ "$host" = "127.0.0.1" ] || [ "$host" = "localhost" ]; then
  echo "web: to play from a phone on the same network: bash scripts/web.sh --host 0.0.0.0"
fi
exec python3 -m http.server --bind "$host" --directory "$page" "$port"
