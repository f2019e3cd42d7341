"""Drives the real game from outside, as a player at the keyboard would.

A private Xvfb display, the built binary started from the repository root with
a scratch APPDATA, real key events through XTest, screenshots read back from
the X server, and the "state <id> <scene>" lines the game prints under
MG_TRACE_STATES=1. Standard library only (ctypes over libX11 and libXtst).

    with Session("play") as s:
        game = s.start_game()
        with s.step("main menu"):
            game.wait_state(0, "MainMenu")
            shot = s.screenshot("main-menu")
"""

import contextlib
import ctypes
import ctypes.util
import hashlib
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SCREEN_W, SCREEN_H = 1280, 720
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class StepFailed(Exception):
    pass


# ---- X over ctypes ------------------------------------------------------------------------

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", _Display), ("window", _Window), ("message_type", _Atom), ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, _Display, ctypes.c_void_p)


def _declare():
    x = _x11
    x.XOpenDisplay.restype = _Display
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [_Display]
    x.XDefaultRootWindow.restype = _Window
    x.XDefaultRootWindow.argtypes = [_Display]
    x.XGetImage.restype = ctypes.POINTER(_XImage)
    x.XGetImage.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_ulong, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = _Atom
    x.XInternAtom.argtypes = [_Display, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [_Display, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window),
                             ctypes.POINTER(ctypes.POINTER(_Window)), ctypes.POINTER(ctypes.c_uint)]
    x.XFetchName.argtypes = [_Display, _Window, ctypes.POINTER(ctypes.c_char_p)]
    x.XGetWindowProperty.argtypes = [_Display, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
                                     ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
    x.XSendEvent.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    x.XFlush.argtypes = [_Display]
    x.XSync.argtypes = [_Display, ctypes.c_int]
    x.XSetInputFocus.argtypes = [_Display, _Window, ctypes.c_int, ctypes.c_ulong]
    x.XWarpPointer.argtypes = [_Display, _Window, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_int, ctypes.c_int]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [_Display, ctypes.c_ulong]
    x.XSetErrorHandler.restype = ctypes.c_void_p
    x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    _xtst.XTestFakeKeyEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    _xtst.XTestFakeMotionEvent.argtypes = [_Display, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    _xtst.XTestFakeButtonEvent.argtypes = [_Display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


_declare()
# Windows come and go while we list them: an X error must not end the driver.
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)
_x11.XSetErrorHandler(_ignore_errors)


class Image:
    """An RGB picture: width, height and bytes r, g, b row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def samples(self, box=None, step=4):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(y0, y1, step):
            row = y * self.width * 3
            for x in range(x0, x1, step):
                i = row + x * 3
                yield self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def colour_count(self, box=None):
        """Distinct colours, each channel in steps of 8."""
        return len({(r >> 3, g >> 3, b >> 3) for r, g, b in self.samples(box)})

    def dominant(self, count=3, box=None):
        """The commonest colours (channels in steps of 32, the bucket's centre) with their share."""
        buckets = {}
        total = 0
        for r, g, b in self.samples(box):
            key = (r >> 5, g >> 5, b >> 5)
            buckets[key] = buckets.get(key, 0) + 1
            total += 1
        best = sorted(buckets.items(), key=lambda kv: -kv[1])[:count]
        return [((r * 32 + 16, g * 32 + 16, b * 32 + 16), n / total) for (r, g, b), n in best]

    def share(self, predicate, box=None):
        """The share of pixels (sampled) for which predicate(r, g, b) holds."""
        hits = total = 0
        for r, g, b in self.samples(box):
            total += 1
            hits += bool(predicate(r, g, b))
        return hits / max(total, 1)

    def difference(self, other, box=None, step=4):
        """The share of sampled pixels (every step-th of each row and column) that differ clearly (any
        channel by more than 24). Step 1 for thin things such as text."""
        changed = total = 0
        for a, b in zip(self.samples(box, step), other.samples(box, step)):
            total += 1
            changed += max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > 24
        return changed / max(total, 1)

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


# Colours the screens are made of, as tests on one pixel.
COLOURS = {
    "black": lambda r, g, b: max(r, g, b) < 40,
    "pale": lambda r, g, b: min(r, g, b) > 220,  # paper panels, clouds, white text
    "navy": lambda r, g, b: b > r + 40 and b < 170 and r < 100,  # the dark blue of menus and dusk
    "sea": lambda r, g, b: b > 150 and b > r + 70 and g > r + 30,
    "sky": lambda r, g, b: b > 200 and b > r + 20,
    "gold": lambda r, g, b: r > 200 and g > 150 and b < 120,  # titles and the chosen button
    "green": lambda r, g, b: g > r + 20 and g > b + 10,  # grass and leaves
    "dusk": lambda r, g, b: r > b and r > g + 30 and b > g,  # a pink evening sky
}


class XServer:
    """A private Xvfb and one client connection to it."""

    def __init__(self, width=SCREEN_W, height=SCREEN_H):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    break
                number += byte
        if not number.strip():
            self.process.kill()
            raise StepFailed("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.display = _x11.XOpenDisplay(self.name.encode())
        if not self.display:
            self.process.kill()
            raise StepFailed(f"cannot open display {self.name}")
        self.root = _x11.XDefaultRootWindow(self.display)
        self.width, self.height = width, height

    def close(self):
        if self.display:
            _x11.XCloseDisplay(self.display)
            self.display = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # -- windows

    def _pid_of(self, window):
        atom = _x11.XInternAtom(self.display, b"_NET_WM_PID", True)
        if not atom:
            return None
        kind, fmt, count, after = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        pid = None
        if _x11.XGetWindowProperty(self.display, window, atom, 0, 1, False, 6, ctypes.byref(kind), ctypes.byref(fmt),
                                   ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) == 0 and data:
            if count.value == 1 and fmt.value == 32:
                pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
        if data:
            _x11.XFree(data)
        return pid

    def find_window(self, title, pid, parent=None):
        """The window titled title that process pid made, or None."""
        parent = parent or self.root
        root, up = _Window(), _Window()
        children = ctypes.POINTER(_Window)()
        count = ctypes.c_uint()
        if not _x11.XQueryTree(self.display, parent, ctypes.byref(root), ctypes.byref(up), ctypes.byref(children),
                               ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            child = children[i]
            name = ctypes.c_char_p()
            if _x11.XFetchName(self.display, child, ctypes.byref(name)) and name.value is not None:
                if name.value.decode(errors="replace") == title and self._pid_of(child) == pid:
                    found = child
                _x11.XFree(name)
            if found is None:
                found = self.find_window(title, pid, child)
            if found is not None:
                break
        if children:
            _x11.XFree(children)
        return found

    def focus(self, window):
        # No window manager: point at the window and give it the keyboard.
        _x11.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, self.width // 2, self.height // 2)
        _x11.XSetInputFocus(self.display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        _x11.XSync(self.display, False)

    def request_close(self, window):
        """WM_DELETE_WINDOW, as a window manager sends it when the close button is clicked."""
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = _x11.XInternAtom(self.display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = _x11.XInternAtom(self.display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0
        _x11.XSendEvent(self.display, window, False, 0, ctypes.byref(event))
        _x11.XFlush(self.display)

    # -- keys (XTest: the server treats them as the keyboard's own)

    def _keycode(self, name):
        sym = _x11.XStringToKeysym(name.encode())
        code = _x11.XKeysymToKeycode(self.display, sym) if sym else 0
        if not code:
            raise StepFailed(f"no key {name!r} on the display's keyboard")
        return code

    def key(self, name, down):
        _xtst.XTestFakeKeyEvent(self.display, self._keycode(name), bool(down), 0)
        _x11.XFlush(self.display)

    # -- the mouse (XTest too: real pointer motion and button events)

    def move_mouse(self, x, y):
        _xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)  # -1: the current screen
        _x11.XFlush(self.display)

    def button(self, number, down):
        _xtst.XTestFakeButtonEvent(self.display, number, bool(down), 0)
        _x11.XFlush(self.display)

    # -- pictures

    def screenshot(self):
        image = _x11.XGetImage(self.display, self.root, 0, 0, self.width, self.height, 0xFFFFFF, 2)  # ZPixmap
        if not image:
            raise StepFailed("XGetImage failed")
        try:
            img = image.contents
            if img.bits_per_pixel != 32:
                raise StepFailed(f"unexpected {img.bits_per_pixel} bits per pixel")
            stride = img.bytes_per_line
            raw = ctypes.string_at(img.data, stride * img.height)
            out = bytearray(img.width * img.height * 3)
            for y in range(img.height):
                row = raw[y * stride:y * stride + img.width * 4]
                # Little-endian 0x00RRGGBB: bytes b, g, r, pad.
                out[y * img.width * 3:(y + 1) * img.width * 3:3] = row[2::4]
                out[y * img.width * 3 + 1:(y + 1) * img.width * 3:3] = row[1::4]
                out[y * img.width * 3 + 2:(y + 1) * img.width * 3:3] = row[0::4]
            return Image(img.width, img.height, bytes(out))
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)


# ---- the game -----------------------------------------------------------------------------


class Game:
    """One run of the built binary on the session's display."""

    def __init__(self, session, binary, args, trace, cwd=None):
        self.session = session
        self.x = session.x
        env = dict(os.environ)
        env.update(DISPLAY=self.x.name, SDL_AUDIODRIVER="dummy", APPDATA=session.appdata)
        env.pop("MG_TRACE_STATES", None)
        if trace:
            env["MG_TRACE_STATES"] = "1"
        self.stderr_path = os.path.join(session.folder, f"game-{len(session.games)}.stderr")
        self.stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen([binary] + list(args), cwd=cwd or SOURCE_DIR, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=self.stderr)
        self.lines = []  # every line of standard output
        self.states = []  # (id, scene) in order
        self._events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.window = None
        self.held = set()

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode(errors="replace").rstrip("\n")
            self.lines.append(line)
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[0] == "state" and parts[1].lstrip("-").isdigit():
                state = (int(parts[1]), parts[2])
                self.states.append(state)
                self._events.put(state)
        self._events.put(None)

    def wait_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise StepFailed(f"the game ended (code {self.process.returncode}) before it showed its window")
            self.window = self.x.find_window("Marrowgale", self.process.pid)
            if self.window:
                self.x.focus(self.window)
                return self.window
            time.sleep(0.1)
        raise StepFailed("no window titled Marrowgale")

    def wait_state(self, state_id, scene, timeout=30):
        """Waits for the next state line and checks it is (state_id, scene)."""
        try:
            got = self._events.get(timeout=timeout)
        except queue.Empty:
            raise StepFailed(f"no state line within {timeout}s (expected state {state_id} {scene}); "
                             f"states so far: {self.states}") from None
        if got is None:
            raise StepFailed(f"the game's output ended before state {state_id} {scene}; states: {self.states}")
        if got != (state_id, scene):
            raise StepFailed(f"expected state {state_id} {scene}, got state {got[0]} {got[1]}")
        # The window must keep the keyboard whatever happened on the display.
        self.x.focus(self.window)

    def no_state_within(self, seconds):
        """True when no further state line comes within seconds."""
        try:
            got = self._events.get(timeout=seconds)
        except queue.Empty:
            return True
        self._events.queue.appendleft(got)
        return False

    # A key is read once per 60 Hz frame: 0.1 s down is six frames even on a busy machine.
    def tap(self, key, down_for=0.1, after=0.15):
        self.down(key)
        time.sleep(down_for)
        self.up(key)
        time.sleep(after)

    def down(self, *keys):
        for key in keys:
            self.x.key(key, True)
            self.held.add(key)

    def up(self, *keys):
        for key in keys:
            self.x.key(key, False)
            self.held.discard(key)

    def release_all(self):
        self.up(*list(self.held))

    # The pointer first, then the button a few frames later: a press that
    # arrives in the frame the pointer moved may land where it was before.
    def click(self, x, y, button=1, settle=0.1, down_for=0.1, after=0.2):
        self.x.move_mouse(x, y)
        time.sleep(settle)
        self.x.button(button, True)
        time.sleep(down_for)
        self.x.button(button, False)
        time.sleep(after)

    def type_text(self, text, after=0.1):
        """Taps each character's key ("period", "minus" and the like for punctuation)."""
        names = {".": "period", "-": "minus", " ": "space", ",": "comma"}
        for char in text:
            self.tap(names.get(char, char), down_for=0.05, after=0.05)
        time.sleep(after)

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"the game still runs {timeout}s later") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._reader.join(5)
        self.stderr.close()


class Session:
    """A display, a scratch folder for APPDATA and screenshots, and the steps of one test."""

    def __init__(self, name, binary=None):
        self.name = name
        self.binary = os.path.abspath(binary or (sys.argv[1] if len(sys.argv) > 1 else ""))
        self.folder = tempfile.mkdtemp(prefix=f"marrowgale-e2e-{name}-")
        self.appdata = os.path.join(self.folder, "appdata")
        os.makedirs(self.appdata)
        self.x = None
        self.games = []
        self.current_step = None
        self.shots = 0
        self.failed = False

    def __enter__(self):
        if not os.access(self.binary, os.X_OK):
            raise SystemExit(f"usage: {sys.argv[0]} GAME_BINARY (got {self.binary!r})")
        self.x = XServer()
        return self

    def __exit__(self, kind, value, trace):
        for game in self.games:
            game.stop()
        if self.x:
            self.x.close()
        if kind is not None:
            self.failed = True
            step = self.current_step or "setup"
            print(f"E2E FAILED at step '{step}': {value}", file=sys.stderr)
            for game in self.games:
                print(f"-- states seen: {game.states}", file=sys.stderr)
                print("-- last lines of the game's output --", file=sys.stderr)
                for line in game.lines[-15:]:
                    print("   " + line, file=sys.stderr)
                with open(game.stderr_path, errors="replace") as f:
                    tail = f.read()[-2000:]
                if tail:
                    print("-- its standard error --\n" + tail, file=sys.stderr)
            print(f"Screenshots and logs kept in {self.folder}", file=sys.stderr)
            sys.exit(1)
        if os.environ.get("MG_E2E_KEEP"):
            print(f"Screenshots and logs kept in {self.folder}")
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def start_game(self, *args, trace=True, cwd=None):
        """Starts the binary with args, from cwd (the repository root by default)."""
        game = Game(self, self.binary, args, trace, cwd)
        self.games.append(game)
        game.wait_window()
        return game

    @contextlib.contextmanager
    def step(self, name):
        self.current_step = name
        print(f"e2e: {name}", flush=True)
        yield

    def screenshot(self, label):
        image = self.x.screenshot()
        self.shots += 1
        image.save_png(os.path.join(self.folder, f"{self.shots:02d}-{label}.png"))
        return image

    def look(self, label, settle=1.0, box=None, colours=24, covers=None, previous=None, differs=0.0,
             differs_in=None):
        """A screenshot `settle` seconds after a screen appeared, checked against what it must show:
        - not blank: at least `colours` colours in `box` (the whole screen by default), none over 90 % of it;
        - covers: {colour name: least share of the screen}, each colour of COLOURS, optionally in a box
          given as (share, box);
        - against `previous`, the screen before: at least `differs` of `differs_in` (the whole screen by
          default) changed.
        Returns the screenshot."""
        time.sleep(settle)
        shot = self.screenshot(label)
        count = shot.colour_count(box)
        top, top_share = shot.dominant(1, box)[0]
        notes = [f"{count} colours", f"commonest {top} over {top_share:.0%}"]
        failures = []
        if count < colours:
            failures.append(f"only {count} colours (at least {colours} expected)")
        if top_share >= 0.9:
            failures.append(f"{top} covers {top_share:.0%} of it")
        for name, want in (covers or {}).items():
            least, where = want if isinstance(want, tuple) else (want, None)
            got = shot.share(COLOURS[name], where)
            notes.append(f"{name} {got:.0%}")
            if got < least:
                failures.append(f"{name} covers {got:.0%} (at least {least:.0%} expected)")
        if previous is not None:
            changed = shot.difference(previous, differs_in)
            notes.append(f"{changed:.0%} changed")
            if changed < differs:
                failures.append(f"only {changed:.0%} changed since the screen before (at least {differs:.0%} "
                                f"expected)")
        print(f"e2e:   {label}: " + ", ".join(notes), flush=True)
        self.expect(not failures, f"screenshot {self.shots:02d}-{label}: " + "; ".join(failures))
        return shot

    def expect(self, condition, message):
        if not condition:
            raise StepFailed(message)


def scratch_tree(folder):
    """A working folder for a run that writes (the editor saves scenes under Assets/ and its layout beside
    it): a copy of the repository's Assets/ (real folders: the game's file index does not follow links).
    Returns its path."""
    root = os.path.join(folder, "tree")
    shutil.copytree(os.path.join(SOURCE_DIR, "Assets"), os.path.join(root, "Assets"))
    return root


def asset_hashes(root=None):
    """Path -> SHA-256 of every file under Assets/ (links followed)."""
    root = os.path.join(root or SOURCE_DIR, "Assets")
    hashes = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                hashes[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return hashes


def compare_hashes(before, after):
    """What changed between two asset_hashes lists, one line each; empty when nothing did."""
    lines = []
    for path in sorted(set(before) | set(after)):
        if path not in after:
            lines.append(f"removed {path}")
        elif path not in before:
            lines.append(f"added {path}")
        elif before[path] != after[path]:
            lines.append(f"changed {path}")
    return lines
