#!/usr/bin/env python3
"""Drives tests/basic/display/fullscreen_missing_mode.bb on its Xvfb screen (1024 x 768), first without a
window manager, then under openbox: the 640 x 480 full-screen picture must cover the screen centred
(black around it), and pointer moves made with xdotool must come back as MouseX and MouseY (relative
motion from (0, 0), stopping at the display's edges)."""
import json, os, select, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
problems = []


def fail(text):
    problems.append(text)
    print("FAIL: " + text, flush=True)


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=20)


def wait_line(proc, want, timeout=40):
    """Reads lines until one equals `want` or `timeout` seconds pass; the last line read, or None."""
    end = time.time() + timeout
    last = None
    while time.time() < end:
        if not select.select([proc.stdout], [], [], max(0.0, end - time.time()))[0]:
            break
        line = proc.stdout.readline()
        if not line:
            break
        last = line.decode().strip()
        if last == want:
            break
    return last


def screen():
    """The X screen as (width, bytes of R, G, B)."""
    shot = os.path.join(work, "screen.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    width = int(subprocess.run(["identify", "-format", "%w", shot], capture_output=True, text=True).stdout)
    return width, subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True).stdout


def expect_picture(label):
    # 640 x 480 on 1024 x 768: whole factor 1, so unscaled at (192, 144); a red frame around blue.
    points = {(192, 144): "ff0000", (831, 623): "ff0000", (512, 384): "0000ff", (100, 100): "000000",
              (1000, 700): "000000"}
    bad = []
    for _ in range(30):  # the repaint may still be on its way
        width, rgb = screen()
        got = {p: rgb[(p[1] * width + p[0]) * 3:(p[1] * width + p[0]) * 3 + 3].hex() for p in points}
        bad = ["(%d, %d): got %s, want %s" % (p + (got[p], want)) for p, want in points.items() if got[p] != want]
        if not bad:
            return
        time.sleep(0.2)
    fail(label + ": " + "; ".join(bad))


def pointer_back(timeout):
    """Waits until the pointer is at the screen's centre, where the full-screen window puts it back after
    each move (so that the next move is measured from there)."""
    end = time.time() + timeout
    while time.time() < end:
        if xdo("getmouselocation").stdout.startswith("x:512 y:384 "):
            return True
        time.sleep(0.05)
    return False


def run_once(label):
    # Unbuffered, so that a line read is never held back from select.
    proc = subprocess.Popen(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
    try:
        if wait_line(proc, "ready", 200) != "ready":  # compiled on the way, emulated, on a busy machine
            fail(label + ": no 'ready' line")
            return
        expect_picture(label)
        # Full screen reads the mouse as relative motion from (0, 0): each move of the pointer moves the
        # mouse by as much. The pointer is moved to places (as tablets, virtual machines and remote
        # desktops move it), each time from where the window put it back: the centre of the screen.
        # The first move, to the top-left corner, leaves the mouse at (0, 0); far to the right, MouseX
        # stops at the display's last column.
        steps = [((0, 0), None), ((552, 414), "mouse 40 30"), ((812, 384), "mouse 340 30"),
                 ((812, 384), "mouse 639 30")]
        for (x, y), want in steps:
            xdo("mousemove", str(x), str(y))
            if want:
                got = wait_line(proc, want, 20)
                if got != want:
                    fail("%s: after moving the pointer to (%d, %d) the last line was %r, want %r" %
                         (label, x, y, got, want))
                    return
            pointer_back(10)
    finally:
        open(os.path.join(work, "done"), "w").close()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            fail(label + ": the program did not end")
        os.remove(os.path.join(work, "done"))
        if proc.returncode not in (0, -9):
            fail("%s: exit status %d: %s" % (label, proc.returncode, proc.stderr.read().decode(errors="replace")))


run_once("without a window manager")
wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # openbox names itself on the root window once it manages the screen.
    for _ in range(100):
        if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                                 capture_output=True, text=True).stdout:
            break
        time.sleep(0.1)
    else:
        fail("openbox did not start")
    run_once("under openbox")
finally:
    wm.terminate()
    wm.wait()

sys.exit(1 if problems else 0)
