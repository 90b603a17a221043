#!/usr/bin/env python3
"""Plays the web build in headless Chromium, as a phone would, through the DevTools protocol.

    python3 tests/web/browser_test.py PAGE_DIR OUT_DIR

At a phone's size and density (390 x 844 CSS pixels at 3x, touch only) it loads the page, taps
Agree when the consent popup shows, taps Play, draws level 1's winning line with a finger, waits
for the win, checks that the analytics collector received the logged events in order, reloads
and checks that the home screen offers level 2 (the save survived), and that the page's console
showed no error throughout. The collector is a small server of the test's own on loopback: the
page's platform.json, as the test serves it, points both collectors there; it answers the first
batch 503 with a Retry-After, so the resend is seen too. Screenshots of each step go to OUT_DIR;
the last line is "N passed, N failed". Only Python's standard library: the WebSocket client the
protocol needs is the small one below.
"""

import base64
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

WIDTH, HEIGHT, SCALE = 390, 844, 3
# Level 1's winning stroke in world units (tests/levels/normal/level_001.win.json), drawn at
# 10 units a second.
WIN_STROKE = [(0.0, -4.5), (0.0, 0.0), (0.0, 4.4)]
STROKE_SPEED = 10.0


class WebSocket:
    """Just enough of RFC 6455 for a DevTools connection on loopback: text frames, pings."""

    def __init__(self, url):
        m = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        if not m:
            raise RuntimeError(f"unexpected DevTools address {url!r}")
        self.sock = socket.create_connection((m.group(1), int(m.group(2))), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
                          .encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("DevTools closed the connection during the handshake")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("DevTools refused the WebSocket: " + head.decode(errors="replace"))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _send_frame(self, opcode, payload):
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise RuntimeError("DevTools closed the connection")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class Page:
    """One page target: commands in order, events collected as they come."""

    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url)
        self.next_id = 0
        self.errors = []
        self.console = []
        self.expected_failures = ""  # an address whose failed loads the test asked for
        self.network_failures = []

    def _event(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(f"{params['type']}: {text}")
            if params["type"] in ("error", "assert"):
                self.errors.append("console error: " + text)
        elif method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.errors.append("uncaught: " + d.get("exception", {}).get("description", d["text"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            entry = params["entry"]
            if (self.expected_failures and entry.get("source") == "network"
                    and entry.get("url", "").startswith(self.expected_failures)):
                self.network_failures.append(entry["text"])
            else:
                self.errors.append("browser error: " + entry["text"])

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._event(msg)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"evaluating {expression!r}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait_for(self, expression, what, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(0.1)
        raise RuntimeError(f"timed out after {timeout:.0f} s waiting for {what}")

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, rect):
        x, y = rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2
        self.touch("touchStart", x, y)
        time.sleep(0.1)
        self.touch("touchEnd")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def tap_until_gone(page, name, what):
    """Taps the named button once it has come to rest (its popup's opening animation over), and
    again, as a player would, while it is still there: a tap during the first frames of a
    freshly loaded page can land before the game takes input."""
    for _ in range(4):
        before = page.wait_for(rect_of(name), what)
        time.sleep(0.3)
        rect = page.eval(rect_of(name))
        if not rect:
            return
        if rect != before:
            continue  # still moving
        page.tap(rect)
        deadline = time.monotonic() + 2.0
        while time.monotonic() < deadline:
            if not page.eval(rect_of(name)):
                return
            time.sleep(0.1)
    raise RuntimeError(f"{what}: the button stayed after four taps")


def rect_of(name):
    return f"window.Module && Module.hwObjectRect && Module.hwObjectRect({json.dumps(name)})"


COLLECTOR_KEY = "browser-test-key"


class Collector:
    """Records every batch posted to it, in arrival order. The first is answered 503 with
    Retry-After: 1 (the page must send it again, with the same ids); the rest 200."""

    def __init__(self):
        self.lock = threading.Lock()
        self.posts = []  # (status answered, authorization header, parsed body)
        collector = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *a):
                pass

            def cors(self):
                # Only the page's origin may post; the Retry-After is shown to it.
                self.send_header("Access-Control-Allow-Origin", collector.origin)
                self.send_header("Access-Control-Allow-Methods", "POST")
                self.send_header("Access-Control-Allow-Headers", "Content-Type, Authorization")
                self.send_header("Access-Control-Expose-Headers", "Retry-After")
                self.send_header("Access-Control-Max-Age", "600")

            def do_OPTIONS(self):
                self.send_response(204)
                self.cors()
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                try:
                    batch = json.loads(body)
                except ValueError:
                    batch = {"unreadable": body[:200].decode(errors="replace")}
                with collector.lock:
                    status = 503 if not collector.posts else 200
                    collector.posts.append((status, self.headers.get("Authorization"), batch))
                self.send_response(status)
                self.cors()
                if status == 503:
                    self.send_header("Retry-After", "1")
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", "2")
                self.end_headers()
                self.wfile.write(b"{}")

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/events"
        self.origin = ""
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def snapshot(self):
        with self.lock:
            return list(self.posts)


def serve(folder, settings):
    """The page's folder, with `settings` (bytes) served as its platform.json."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=folder, **k)

        def log_message(self, *a):
            pass

        def do_GET(self):
            if self.path.split("?")[0] != "/platform.json":
                return super().do_GET()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(settings)))
            self.end_headers()
            self.wfile.write(settings)

    Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm"})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def test_settings(page_dir, collector_url):
    """The build's web settings with both collectors at the test's own."""
    with open(os.path.join(page_dir, "platform.json")) as f:
        settings = json.load(f)
    for section in ("analytics", "attribution"):
        settings[section].update(collectorUrl=collector_url, apiKey=COLLECTOR_KEY,
                                 retryInitialMs=500)
    return json.dumps(settings).encode()


def start_chromium(profile):
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        raise RuntimeError("chromium is not installed (scripts/web-test.sh installs it)")
    args = [exe, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-dev-shm-usage",
            "--mute-audio", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            f"--window-size={WIDTH},{HEIGHT}", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses root without it
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line and proc.poll() is not None:
            raise RuntimeError("chromium exited before it listened")
        m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
        if m:
            threading.Thread(target=proc.stderr.read, daemon=True).start()  # keep it drained
            return proc, int(m.group(1))
    raise RuntimeError("chromium did not start its DevTools server")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    page_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    collector = Collector()
    server = serve(page_dir, test_settings(page_dir, collector.url))
    collector.origin = f"http://127.0.0.1:{server.server_address[1]}"
    url = f"{collector.origin}/index.html"
    profile = tempfile.mkdtemp(prefix="hw-web-profile-")
    proc, port = start_chromium(profile)
    passed, failed = 0, 0
    page = None

    def check(name, fn):
        nonlocal passed, failed
        try:
            detail = fn()
            passed += 1
            print(f"PASS {name}" + (f": {detail}" if detail else ""), flush=True)
            return True
        except Exception as e:  # one failed step stops the rest: each needs the one before
            failed += 1
            print(f"FAIL {name}: {e}", flush=True)
            return False

    try:
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.expected_failures = collector.url  # the 503 it answers on purpose
        for domain in ("Page", "Runtime", "Log"):
            page.call(f"{domain}.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=SCALE, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        def settled(name, what):
            # A popup's buttons grow in as it appears: tap one only once it holds still.
            last = None
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                rect = page.eval(rect_of(name))
                if rect and rect == last:
                    return rect
                last = rect
                time.sleep(0.3)
            raise RuntimeError(f"{what} did not settle")

        def load(shot):
            page.call("Page.navigate", url=url)
            ms = page.wait_for("window.Module && Module.hwFirstFrameMs", "the first drawn frame")
            page.screenshot(os.path.join(out_dir, shot))
            return f"first frame {ms:.0f} ms after the page began loading"

        def consent():
            shown = page.wait_for(f"({rect_of('agreeBtn')}) || ({rect_of('playBtn')}) && 'home'",
                                  "the consent popup or the home screen", timeout=90)
            if shown == "home":
                return "no consent popup in this build"
            settled("agreeBtn", "the consent popup's Agree button")
            page.screenshot(os.path.join(out_dir, "02-consent.png"))
            tap_until_gone(page, "agreeBtn", "the consent popup's Agree")
            return "Agree tapped"

        def home():
            page.wait_for(rect_of("playBtn"), "the home screen's Play button", timeout=90)
            time.sleep(1.0)  # the home screen's appear animation
            page.screenshot(os.path.join(out_dir, "03-home.png"))
            level = page.eval("Module.hwObjectText('homeLevel')")
            if "1" not in (level or ""):
                raise RuntimeError(f"the home screen offers {level!r}, expected level 1")
            return f"offers {level!r}"

        def play():
            page.tap(page.eval(rect_of("playBtn")))
            page.wait_for(f"!({rect_of('playBtn')}) && ({rect_of('gameUI')})", "level 1 to open")
            time.sleep(1.5)  # the walkers come out
            page.screenshot(os.path.join(out_dir, "04-level.png"))
            # Reported, not judged: a shared or slow machine draws fewer frames.
            f0, t0 = page.eval("Module.hwFrames()"), time.monotonic()
            time.sleep(2.0)
            f1, t1 = page.eval("Module.hwFrames()"), time.monotonic()
            return f"{(f1 - f0) / (t1 - t0):.0f} frames a second in the level"

        def win():
            pts = [page.eval(f"Module.hwWorldToPage({x}, {y})") for x, y in WIN_STROKE]
            if not all(pts):
                raise RuntimeError("no camera to place the stroke")
            page.touch("touchStart", pts[0]["x"], pts[0]["y"])
            step = 1 / 60
            for (ax, ay), (bx, by), pa, pb in zip(WIN_STROKE, WIN_STROKE[1:], pts, pts[1:]):
                n = max(1, round(((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5 / STROKE_SPEED / step))
                for i in range(1, n + 1):
                    t = i / n
                    page.touch("touchMove", pa["x"] + (pb["x"] - pa["x"]) * t,
                               pa["y"] + (pb["y"] - pa["y"]) * t)
                    time.sleep(step)
            page.touch("touchEnd")
            page.wait_for(rect_of("victoryNext"), "the win screen", timeout=60)
            time.sleep(1.5)
            page.screenshot(os.path.join(out_dir, "05-win.png"))

        def collected():
            # Every event the page logged reaches the collector, in the order logged, with the
            # ids of the log; the batch answered 503 is sent again with the same ids.
            log = page.eval("FS.readFile('/data/analytics.jsonl', {encoding: 'utf8'})")
            logged = {}
            for line in log.splitlines():
                event = json.loads(line)
                if not re.fullmatch(r"[0-9a-f]{32}", event.get("id", "")):
                    raise RuntimeError(f"an event in the log has no proper id: {line[:120]}")
                logged.setdefault(event["sdk"], []).append(event["id"])
            if not logged.get("analytics"):
                raise RuntimeError("the page logged no analytics event")

            def received(sdk):
                seen, order = set(), []
                for status, _, batch in collector.snapshot():
                    if status == 200 and batch.get("sdk") == sdk:
                        for event in batch.get("events", []):
                            if event.get("id") not in seen:
                                seen.add(event.get("id"))
                                order.append(event.get("id"))
                return order

            deadline = time.monotonic() + 30
            while any(received(sdk)[:len(ids)] != ids for sdk, ids in logged.items()):
                if time.monotonic() > deadline:
                    got = {sdk: len(received(sdk)) for sdk in logged}
                    want = {sdk: len(ids) for sdk, ids in logged.items()}
                    raise RuntimeError(f"the collector has {got} events in order, the log {want}")
                time.sleep(0.2)
            posts = collector.snapshot()
            for status, auth, batch in posts:
                if auth != f"Bearer {COLLECTOR_KEY}":
                    raise RuntimeError(f"a batch came with authorization {auth!r}")
                if batch.get("app") != "homeward-web":
                    raise RuntimeError(f"a batch names the app {batch.get('app')!r}")
            refused = posts[0][2]
            again = next(b for st, _, b in posts[1:] if st == 200 and b["sdk"] == refused["sdk"])
            first_ids = [e["id"] for e in refused["events"]]
            if [e["id"] for e in again["events"]][:len(first_ids)] != first_ids:
                raise RuntimeError("the batch answered 503 was not sent again with its ids")
            said = "\n".join(page.console)
            if "cannot send events (HTTP 503)" not in said or "reachable again" not in said:
                raise RuntimeError("the failure and the recovery were not both logged")
            if collector.url.split("/events")[0] in said or COLLECTOR_KEY in said:
                raise RuntimeError("the console shows the collector's address or key")
            return ", ".join(f"{len(ids)} {sdk} events" for sdk, ids in sorted(logged.items())) + \
                f" in {len(posts)} posts, the first resent after a 503"

        def reload():
            page.call("Page.navigate", url=url)
            page.wait_for("window.Module && Module.hwFirstFrameMs", "the first frame after reload")
            shown = page.wait_for(f"({rect_of('agreeBtn')}) && 'consent' || "
                                  f"({rect_of('playBtn')}) && 'home'", "the home screen",
                                  timeout=90)
            if shown == "consent":
                raise RuntimeError("the consent popup showed again after Agree")
            time.sleep(1.0)
            page.screenshot(os.path.join(out_dir, "06-reloaded.png"))
            level = page.eval("Module.hwObjectText('homeLevel')")
            if "2" not in (level or ""):
                raise RuntimeError(f"after reload the home screen offers {level!r}, not level 2")
            return f"offers {level!r}"

        def second_tab():
            # A second tab would overwrite the first one's progress: it says so and stays out.
            req = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?{url}", method="PUT")
            target = json.load(urllib.request.urlopen(req))
            try:
                other = Page(target["webSocketDebuggerUrl"])
                other.call("Runtime.enable")
                text = other.wait_for(
                    "document.readyState === 'complete' && /already open/.test("
                    "document.getElementById('status').textContent) && "
                    "document.getElementById('status').textContent", "the second tab's notice")
                time.sleep(1.0)
                if other.eval("!!(window.Module && Module.calledRun)"):
                    raise RuntimeError("the second tab started the game")
                page.errors += other.errors
                return text
            finally:
                urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{target['id']}")

        def refused_storage():
            # The browser refuses to keep anything (as in private browsing or with no space):
            # said once, and the game plays on.
            # Opening the database fails as private browsing makes it fail.
            refuse = page.call("Page.addScriptToEvaluateOnNewDocument", source=(
                "IDBFactory.prototype.open = function () { throw new DOMException("
                "'The user denied permission to access the database.', 'SecurityError'); };"))
            seen = len(page.console)
            page.call("Page.navigate", url=url)
            shown = page.wait_for(f"({rect_of('agreeBtn')}) || ({rect_of('playBtn')}) && 'home'",
                                  "the game to start without storage", timeout=90)
            if shown != "home":
                tap_until_gone(page, "agreeBtn", "the consent popup's Agree without storage")
                page.wait_for(rect_of("playBtn"), "the home screen without storage")
            page.wait_for("document.getElementById('notice').style.display === 'block'",
                          "the notice that progress is not kept", timeout=20)
            time.sleep(1.0)
            page.screenshot(os.path.join(out_dir, "07-no-storage.png"))
            page.tap(page.eval(rect_of("playBtn")))
            page.wait_for(f"!({rect_of('playBtn')}) && ({rect_of('gameUI')})",
                          "a level to open without storage")
            time.sleep(2.5)  # past the next copy to storage, which fails again
            said = [c for c in page.console[seen:] if "refuses to keep saved games" in c]
            if len(said) != 1:
                raise RuntimeError(f"the refusal was reported {len(said)} times, not once")
            page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=refuse["identifier"])
            return said[0]

        def quiet_console():
            if page.errors:
                raise RuntimeError("; ".join(page.errors[:5]))

        steps = [("the loading scene draws", lambda: load("01-loading.png")),
                 ("Agree closes the consent popup", consent),
                 ("the home screen draws", home),
                 ("Play opens level 1", play),
                 ("a finger's line wins level 1", win),
                 ("the collector receives the logged events in order", collected),
                 ("a reload offers level 2", reload),
                 ("a second tab stays out", second_tab),
                 ("refused storage is reported once and the game plays on", refused_storage)]
        for name, fn in steps:
            if not check(name, fn):
                break
        check("the console shows no error", quiet_console)
        with open(os.path.join(out_dir, "console.txt"), "w") as f:
            f.write("\n".join(page.console) + "\n")
    except Exception as e:
        failed += 1
        print(f"FAIL browser session: {e}", flush=True)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        server.shutdown()
        collector.server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
