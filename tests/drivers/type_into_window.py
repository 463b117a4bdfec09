#!/usr/bin/env python3
"""Types into a running program's real window with xdotool and checks what the program printed.

The program (tests/modules/text/input_xvfb.c) sets its title to "Krandle input test", opens a window
and calls Input; this driver waits for the window, gives it the keyboard focus, types a line with a
correction, presses Enter, and expects the program to print exactly what a person would have entered.
"""
import json, os, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
proc = subprocess.Popen(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fail(message):
    proc.kill()
    out, err = proc.communicate()
    print("FAIL: %s\nstdout: %r\nstderr: %r" % (message, out.decode(), err.decode()))
    sys.exit(1)


window = None
deadline = time.time() + 120  # a sanitizer build starts slowly on a busy machine
while time.time() < deadline and window is None:
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Krandle input test"],
                       capture_output=True, text=True)
    ids = r.stdout.split()
    if ids:
        window = ids[0]
    elif proc.poll() is not None:
        fail("the program ended before its window appeared")
    else:
        time.sleep(0.1)
if window is None:
    fail("no window appeared")

time.sleep(0.5)  # let the program reach Input
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
# A person holds Shift while the letter goes down and up (the editor reads the Shift state when it
# takes the key from the queue, as the program's own loop would).
subprocess.run(["xdotool", "keydown", "shift"], check=True)
time.sleep(0.2)
subprocess.run(["xdotool", "key", "k"], check=True)
time.sleep(0.2)
subprocess.run(["xdotool", "keyup", "shift"], check=True)
subprocess.run(["xdotool", "type", "--delay", "60", "randlx"], check=True)
subprocess.run(["xdotool", "key", "--delay", "60", "BackSpace", "e", "Return"], check=True)
try:
    out, err = proc.communicate(timeout=120)
except subprocess.TimeoutExpired:
    fail("the program did not end after Enter")
lines = out.decode().splitlines()
if lines != ["typed [Krandle]"]:
    print("FAIL: printed %r (stderr %r)" % (lines, err.decode()))
    sys.exit(1)
sys.exit(0)
