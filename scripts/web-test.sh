#!/usr/bin/env bash
# The web build played in Debian's headless Chromium with a phone's touch (tests/web): builds
# the page (scripts/web.sh --build-only), then drives it. Screenshots and the page's console go
# to build-web/browser-test/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "web-test: installing chromium"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    chromium </dev/null
fi
out="${HW_WEB_BUILD:-$root/build-web}/browser-test"
rm -rf "$out"
mkdir -p "$out"
# The build's output stays visible; its last line is the page's folder.
bash "$here/web.sh" --build-only | tee "$out/build.log"
page="$(tail -1 "$out/build.log")"
python3 "$root/tests/web/browser_test.py" "$page" "$out"
