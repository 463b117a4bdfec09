#!/usr/bin/env python3
"""Drives the real_window_keys_mouse test program with xdotool on its Xvfb display.

Each line the program prints is answered with the next keyboard or mouse action; the verdict is the
exact sequence of lines."""
import json, os, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
expected = ["ready", "a down", "a hits 1", "a char 97", "shift char 0", "x char 88",
            "mouse x 120", "mouse y 80", "mouse hits 1", "mouse hits after 0", "done"]


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=20)


def find_window():
    for _ in range(200):
        r = xdo("search", "--onlyvisible", "--name", "Krandle Runtime Window")
        ids = r.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    return None


proc = subprocess.Popen(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
got = []
window = None
try:
    for line in proc.stdout:
        line = line.rstrip("\n")
        got.append(line)
        if line == "ready":
            window = find_window()
            if not window:
                print("FAIL: the runtime window never appeared")
                break
            xdo("windowfocus", "--sync", window)
            xdo("mousemove", "--window", window, "5", "5")
            xdo("keydown", "a")
        elif line == "a down":
            xdo("keyup", "a")
        elif line == "a char 97":
            xdo("keydown", "shift")
            xdo("key", "x")
        elif line == "x char 88":
            xdo("keyup", "shift")
            xdo("mousemove", "--window", window, "120", "80")
        elif line == "mouse y 80":
            xdo("mousedown", "1")
        elif line == "mouse hits 1":
            xdo("mouseup", "1")
        elif line in ("done", "timeout"):
            break
    proc.wait(timeout=30)
except subprocess.TimeoutExpired:
    proc.kill()
    print("FAIL: the program did not end")
    sys.exit(1)
finally:
    if proc.poll() is None:
        proc.kill()

if got != expected:
    print("FAIL: got %r\n  expected %r" % (got, expected))
    print("stderr: " + proc.stderr.read())
    sys.exit(1)
if proc.returncode != 0:
    print("FAIL: exit status %d" % proc.returncode)
    sys.exit(1)
