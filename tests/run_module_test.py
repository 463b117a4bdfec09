#!/usr/bin/env python3
"""Runs one test module and checks the expectations written in its C source.

Directives are comment lines in the source (in BASIC sources they start with ';' instead of '//',
as in ';> TEXT'; a BASIC source given as the module is compiled by `krandle run` or `krandle bind`):
  //> TEXT          the next line the program prints through DebugLog (stdout of `krandle run`);
                    when any //> line is present, stdout must be exactly these lines
  //>~ REGEX        the next stdout line must match REGEX (full match)
  //! exit N        expected exit status (default 0)
  //! stderr TEXT   standard error contains TEXT
  //! nostderr TEXT standard error does not contain TEXT
  //@ args TEXT     the program's argument string
  //@ debug         run with debug mode on
  //@ bound         run as a bound executable (krandle bind) instead of `krandle run`
  //@ env K=V       extra environment variable
  //@ fixture PATH  copy tests/fixtures/PATH into the working directory before the run
  //@ xvfb          run on a fresh Xvfb display with SDL's x11 video driver
  //@ driver NAME   hand the run to tests/drivers/NAME: it gets the command in KR_CMD (JSON), the
                    working directory in KR_WORK, and decides the verdict by its exit status
  //@ timeout N     seconds before the run counts as hung (default 60)
  //@ peer SCENARIO start `tests/drivers/net_peer.py SCENARIO` first: a loopback peer that prints its
                    ports (given to the program as KR_PEER_PORT, KR_PEER_PORT2...) and whose exit
                    status joins the verdict
"""
import argparse, json, os, re, select, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: ")


def parse(source):
    d = {"expect": [], "exit": 0, "stderr": [], "nostderr": [], "args": None, "debug": False,
         "bound": False, "env": {}, "fixtures": [], "xvfb": False, "driver": None, "timeout": 60, "peer": None,
         "has_expect": False}
    with open(source, encoding="utf-8", errors="replace") as f:
        for line in f:
            s = line.strip()
            if source.endswith(".bb") and s[:2] in (";>", ";!", ";@"):
                s = "//" + s[1:]
            if s.startswith("//>~ "):
                d["expect"].append(("re", s[5:])); d["has_expect"] = True
            elif s.startswith("//>"):
                d["expect"].append(("eq", s[4:] if s.startswith("//> ") else "")); d["has_expect"] = True
            elif s.startswith("//! exit "):
                d["exit"] = int(s[9:])
            elif s.startswith("//! stderr "):
                d["stderr"].append(s[11:])
            elif s.startswith("//! nostderr "):
                d["nostderr"].append(s[13:])
            elif s.startswith("//@ args "):
                d["args"] = s[9:]
            elif s == "//@ debug":
                d["debug"] = True
            elif s == "//@ bound":
                d["bound"] = True
            elif s.startswith("//@ env "):
                k, _, v = s[8:].partition("="); d["env"][k] = v
            elif s.startswith("//@ fixture "):
                d["fixtures"].append(s[12:])
            elif s == "//@ xvfb":
                d["xvfb"] = True
            elif s.startswith("//@ driver "):
                d["driver"] = s[11:]
            elif s.startswith("//@ peer "):
                d["peer"] = s[9:]
            elif s.startswith("//@ timeout "):
                d["timeout"] = int(s[12:])
    return d


def start_xvfb():
    """Starts Xvfb on a display number it picks itself (-displayfd), so stale lock files or parallel
    tests never collide. Returns the process and the display name."""
    r, w = os.pipe()
    log = tempfile.TemporaryFile()
    p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                         pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=log)
    os.close(w)
    got = b""
    deadline = time.time() + 30
    while not got.endswith(b"\n") and time.time() < deadline:
        ready, _, _ = select.select([r], [], [], 0.2)
        if ready:
            chunk = os.read(r, 64)
            if not chunk:
                break
            got += chunk
    os.close(r)
    if not got.strip().isdigit():
        p.kill()
        p.wait()
        log.seek(0)
        raise RuntimeError("could not start Xvfb: " + log.read().decode(errors="replace")[-2000:])
    display = ":" + got.strip().decode()
    # The display number is written once the server has chosen it; a client is only sure to be let in
    # once the server answers one. The program under test connects once and falls back to no display,
    # so a client of ours connects first, a few times if it must.
    deadline = time.time() + 30
    while True:
        probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                               capture_output=True)
        if probe.returncode == 0:
            return p, display
        if p.poll() is not None or time.time() > deadline:
            stop_xvfb(p)
            log.seek(0)
            raise RuntimeError("Xvfb on %s does not let clients in: %s %s" % (
                display, probe.stderr.decode(errors="replace"), log.read().decode(errors="replace")[-2000:]))
        time.sleep(0.2)


def stop_xvfb(p):
    """Ends Xvfb with SIGTERM so it removes its own lock file and socket."""
    p.terminate()
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def finish_peer(peer):
    """Waits for the loopback peer to end; None when it ended well, else what it said."""
    try:
        out, _ = peer.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        peer.kill()
        out, _ = peer.communicate()
        return "did not end: " + out.decode(errors="replace")
    return None if peer.returncode == 0 else out.decode(errors="replace").strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    d = parse(a.source)

    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    for fx in d["fixtures"]:
        src = os.path.join(HERE, "fixtures", fx)
        dst = os.path.join(a.work, os.path.basename(fx))
        (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, dst)

    krandle = os.path.join(a.bin, "krandle")
    if d["bound"]:
        exe = os.path.join(a.work, "game")
        subprocess.run([krandle, "bind", a.module, "-o", exe], check=True)
        cmd = [exe] + (d["args"].split(" ") if d["args"] else [])
    else:
        cmd = [krandle, "run"] + (["--debug"] if d["debug"] else []) + [a.module]
        if d["args"] is not None:
            cmd.append(d["args"])

    # KRANDLE_TEST_WRAPPER: a command the run goes through, such as valgrind (tools/valgrind.sh).
    d["timeout"] *= int(os.environ.get("KRANDLE_TEST_TIMEOUT_SCALE", "1"))
    wrapper = os.environ.get("KRANDLE_TEST_WRAPPER", "").split()
    if wrapper:
        cmd = wrapper + cmd
        d["timeout"] *= 20
    env = dict(os.environ)
    env.update(d["env"])
    peer = None
    if d["peer"]:
        peer = subprocess.Popen([sys.executable, os.path.join(HERE, "drivers", "net_peer.py"), d["peer"]],
                                cwd=a.work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        ports = peer.stdout.readline().decode().split()
        for i, port in enumerate(ports):
            env["KR_PEER_PORT" + (str(i + 1) if i else "")] = port
    xvfb = None
    if d["xvfb"]:
        xvfb, display = start_xvfb()
        env["DISPLAY"] = display
        env["SDL_VIDEODRIVER"] = "x11"
    try:
        if d["driver"]:
            env["KR_CMD"] = json.dumps(cmd)
            env["KR_WORK"] = a.work
            r = subprocess.run([sys.executable, os.path.join(HERE, "drivers", d["driver"])], cwd=a.work,
                               env=env, timeout=d["timeout"] + 30)
            return r.returncode
        try:
            r = subprocess.run(cmd, cwd=a.work, env=env, capture_output=True, timeout=d["timeout"])
        except subprocess.TimeoutExpired as e:
            print("FAIL: the run did not end within %d s" % d["timeout"])
            print("stdout so far:\n" + (e.stdout or b"").decode(errors="replace"))
            return 1
    finally:
        if xvfb:
            stop_xvfb(xvfb)
        peer_report = finish_peer(peer) if peer else None

    out = r.stdout.decode("utf-8", errors="replace")
    err = r.stderr.decode("utf-8", errors="replace")
    lines = out.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    problems = []
    if r.returncode != d["exit"]:
        problems.append("exit status %d, expected %d" % (r.returncode, d["exit"]))
    if d["has_expect"]:
        if len(lines) != len(d["expect"]):
            problems.append("%d output lines, expected %d" % (len(lines), len(d["expect"])))
        for i, (kind, want) in enumerate(d["expect"]):
            got = lines[i] if i < len(lines) else "<missing>"
            ok = (got == want) if kind == "eq" else re.fullmatch(want, got) is not None
            if not ok:
                problems.append("line %d: got %r, expected %s%r" % (i + 1, got, "match " if kind == "re" else "", want))
    for s in d["stderr"]:
        if s not in err:
            problems.append("stderr lacks %r" % s)
    for s in d["nostderr"]:
        if s in err:
            problems.append("stderr has %r" % s)
    if peer_report:
        problems.append("peer: " + peer_report)
    # A sanitizer finding fails the test even where the run was expected to end with an error (its
    # exit status may be the very one expected).
    for marker in SANITIZER_MARKERS:
        if marker in err:
            problems.append("sanitizer report: %r" % marker)
    if problems:
        print("FAIL: " + os.path.basename(a.source))
        for p in problems:
            print("  " + p)
        print("--- stdout ---\n" + out + "--- stderr ---\n" + err)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
