"""A headless Chromium driven over the DevTools protocol, with the standard library only: a small
WebSocket client, the browser started with a fresh profile, and pages attached as flat sessions."""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

import polling
import urllib.parse


class WebSocket:
    """Just enough of RFC 6455 for the DevTools socket: text frames, masked from the client."""

    def __init__(self, url):
        parts = urllib.parse.urlparse(url)
        self._sock = socket.create_connection((parts.hostname, parts.port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self._sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self._sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools socket closed during the handshake")
            response += chunk
        head, self._buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("DevTools refused the WebSocket: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self._sock.sendall(bytes(header) + mask + masked)

    def _read(self, count):
        while len(self._buffer) < count:
            chunk = self._sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("DevTools socket closed")
            self._buffer += chunk
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def receive(self, timeout):
        """The next whole text message; None when nothing came within timeout seconds."""
        self._sock.settimeout(timeout)
        try:
            message = b""
            while True:
                first, second = self._read(2)
                length = second & 0x7F
                if length == 126:
                    length = struct.unpack(">H", self._read(2))[0]
                elif length == 127:
                    length = struct.unpack(">Q", self._read(8))[0]
                payload = self._read(length)
                opcode = first & 0x0F
                if opcode in (0x1, 0x0, 0x2):
                    message += payload
                    if first & 0x80:
                        return message.decode()
                elif opcode == 0x8:
                    raise ConnectionError("DevTools socket closed")
        except socket.timeout:
            return None


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise FileNotFoundError("no chromium on PATH (scripts/setup-web installs Debian's)")


class Browser:
    """Headless Chromium with WebGL 2 on SwiftShader and a profile of its own, removed at close; or
    the profile folder given, which is kept (a browser killed and started again on it)."""

    def __init__(self, extra_flags=(), profile=None):
        self._keep_profile = profile is not None
        self._profile = profile or tempfile.mkdtemp(prefix="ferris-chromium-")
        # A browser that was killed left its port behind; the new one writes its own.
        if os.path.exists(os.path.join(self._profile, "DevToolsActivePort")):
            os.remove(os.path.join(self._profile, "DevToolsActivePort"))
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--no-default-browser-check", "--mute-audio",
                 f"--user-data-dir={self._profile}", "--remote-debugging-port=0", *extra_flags]
        # Chromium's sandbox cannot start as root; anyone else keeps it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self._process = subprocess.Popen([find_chromium(), *flags, "about:blank"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self._profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self._process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.05)
        time.sleep(0.05)
        port, path = open(port_file).read().split("\n")[:2]
        self._socket = WebSocket(f"ws://127.0.0.1:{port}{path}")
        self._next_id = 0
        self._events = []

    def close(self):
        if getattr(self, "_process", None) and self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        if not self._keep_profile:
            shutil.rmtree(self._profile, ignore_errors=True)

    def kill(self):
        """SIGKILL, as the system ends a browser: nothing of it gets to finish."""
        self._process.kill()
        self._process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def call(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            text = self._socket.receive(max(0.01, deadline - time.monotonic()))
            if text is None:
                break
            reply = json.loads(text)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self._events.append(reply)
        raise TimeoutError(f"{method}: no answer in {timeout} s")

    def drop_events(self, method, session=None):
        self._events = [e for e in self._events
                        if not (e["method"] == method and (session is None or e.get("sessionId") == session))]

    def wait_event(self, method, session=None, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self._events):
                if event["method"] == method and (session is None or event.get("sessionId") == session):
                    return self._events.pop(i)
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError(f"no {method} in {timeout} s")
            text = self._socket.receive(remaining)
            if text is not None:
                self._events.append(json.loads(text))

    def open_page(self, url, width, height, scale=1.0, mobile=True, safe_area=None):
        """safe_area: the insets {top, bottom, left, right} in CSS pixels that env(safe-area-inset-*)
        reports, as on a phone with a notch."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if safe_area:
            page.call("Emulation.setSafeAreaInsetsOverride", {"insets": safe_area})
        page.navigate(url)
        return page


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session, timeout=60)

    def reload(self):
        # A load event of an earlier navigation must not stand for this one.
        self.browser.drop_events("Page.loadEventFired", self.session)
        self.call("Page.reload", {"ignoreCache": False})
        self.browser.wait_event("Page.loadEventFired", self.session, timeout=60)

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, interval=0.05):
        """The expression's value once it is truthy."""
        return polling.wait_for(self.evaluate, expression, timeout, interval)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def key(self, text):
        """A key pressed and released, as a keyboard sends it: text is one lower-case letter."""
        code = {"key": text, "code": "Key" + text.upper(), "windowsVirtualKeyCode": ord(text.upper())}
        self.call("Input.dispatchKeyEvent", {"type": "keyDown", "text": text, **code})
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **code})

    def tap(self, x, y):
        """One finger down and up at CSS pixel (x, y)."""
        point = [{"x": x, "y": y, "id": 0, "radiusX": 1, "radiusY": 1, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
