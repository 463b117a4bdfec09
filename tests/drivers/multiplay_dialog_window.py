#!/usr/bin/env python3
"""Drives the start-game dialog of StartNetGame in a real window with xdotool (mouse and keyboard),
saves a screenshot of it in the work directory, and checks that creating a game returns 2."""
import json, os, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
env = dict(os.environ, KRANDLE_NET_LOOPBACK_ONLY="1")
proc = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fail(message):
    proc.kill()
    out, err = proc.communicate()
    print("FAIL: %s\nstdout: %r\nstderr: %r" % (message, out.decode(), err.decode()))
    sys.exit(1)


# Pixels of the controls: dialog units times 12/8 across and 13/8 down (net/dialog/dialog_model.h).
def px(ux, uy):
    return str(ux * 12 // 8), str(uy * 13 // 8)


window = None
deadline = time.time() + 180  # fonts load slowly on a busy machine
while time.time() < deadline and window is None:
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Start Multiplayer Game"],
                       capture_output=True, text=True)
    ids = r.stdout.split()
    if ids:
        window = ids[0]
    elif proc.poll() is not None:
        fail("the program ended before the dialog appeared")
    else:
        time.sleep(0.1)
if window is None:
    fail("no dialog appeared")
# The window may be re-created while it is being set up: look it up again once it has settled.
time.sleep(2)
r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Start Multiplayer Game"],
                   capture_output=True, text=True)
if r.stdout.split():
    window = r.stdout.split()[-1]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)


def click_at(x, y):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)], check=False)
    time.sleep(0.2)
    subprocess.run(["xdotool", "mousedown", "1"], check=False)
    subprocess.run(["xdotool", "mouseup", "1"], check=False)
    time.sleep(0.8)


def click(ux, uy):
    click_at(*px(ux, uy))


click(95, 28)                 # the combo box: its list drops open
click_at(px(95, 0)[0], 55 + 2 + 16 + 8)  # its second row: the TCP/IP connection
time.sleep(1.5)               # the session list refreshes
click(95, 161)                # the name edit
subprocess.run(["xdotool", "type", "--delay", "60", "Xvfb game"], check=True)
time.sleep(0.5)
subprocess.run(["import", "-window", window, os.path.join(work, "dialog.png")], check=False)
click(43, 185)                # "Create new game"
try:
    out, err = proc.communicate(timeout=60)
except subprocess.TimeoutExpired:
    fail("the dialog did not end after Create new game")
lines = out.decode().splitlines()
if lines != ["2", "1"]:
    print("FAIL: printed %r (stderr %r)" % (lines, err.decode()))
    sys.exit(1)
print("screenshot: " + os.path.join(work, "dialog.png"))
sys.exit(0)
