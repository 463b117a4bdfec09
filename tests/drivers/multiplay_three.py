#!/usr/bin/env python3
"""Runs three copies of a multiplayer test program on loopback: A hosts, then B joins, then C joins,
each once the previous one says "ready". When C says "kill me" it gets SIGKILL (no goodbye). Every
program's DebugLog lines (trailing spaces removed) must equal the expectations below."""
import json, os, select, signal, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
env = dict(os.environ, KRANDLE_NET_LOOPBACK_ONLY="1")
game = "Game%d" % os.getpid()

EXPECT = {
    "A": ["host 2", "local 1", "ready", "100 bob <all>", "100 carol <all>", "100 carol2 <all>",
          "6 carol <all> from carol", "-56 carol <all> wrapped", "8 carol <all> marker", "counted in order",
          "3 bob alice direct", "101 <unknown> <all>", "leaving", "stopped"],
    "B": ["join 1", "100 alice <all>", "ready", "100 carol <all>", "100 carol2 <all>", "5 alice <all> hello all",
          "6 carol <all> from carol", "-56 carol <all> wrapped", "8 carol <all> marker", "10 alice <all> got them",
          "4 alice bob back", "101 <unknown> <all>", "102 <unknown> <all>", "101 <unknown> <all>",
          "101 <unknown> <all>", "after the last peer 0", "done"],
    "C": ["wrong case 0", "join 1", "100 alice <all>", "100 bob <all>", "first local 2", "ready",
          "5 alice <all> hello all", "10 alice <all> got them", "101 <unknown> <all>", "101 <unknown> <all>",
          "kill me"],
}

procs, lines, partial = {}, {r: [] for r in EXPECT}, {r: b"" for r in EXPECT}


def start(role):
    procs[role] = subprocess.Popen(cmd + ["%s %s" % (role, game)], cwd=work, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def pump(timeout):
    fds = {p.stdout.fileno(): r for r, p in procs.items() if p.stdout and not p.stdout.closed}
    ready, _, _ = select.select(list(fds), [], [], timeout)
    for fd in ready:
        r = fds[fd]
        chunk = os.read(fd, 65536)
        if not chunk:
            procs[r].stdout.close()
            continue
        partial[r] += chunk
        while b"\n" in partial[r]:
            line, partial[r] = partial[r].split(b"\n", 1)
            lines[r].append(line.decode(errors="replace").rstrip())


def wait_line(role, text, seconds):
    deadline = time.time() + seconds
    while text not in lines[role]:
        if time.time() > deadline or (procs[role].poll() is not None and procs[role].stdout.closed):
            return False
        pump(0.2)
    return True


def fail(why):
    print("FAIL: " + why)
    for r, p in procs.items():
        if p.poll() is None:
            p.kill()
        p.wait()
        print("--- %s (exit %s) ---\n%s\n--- stderr ---\n%s" % (
            r, p.returncode, "\n".join(lines[r]), p.stderr.read().decode(errors="replace")[-3000:]))
    sys.exit(1)


start("A")
if not wait_line("A", "ready", 60): fail("A never became ready")
start("B")
if not wait_line("B", "ready", 60): fail("B never became ready")
start("C")
if not wait_line("C", "kill me", 180): fail("C never asked to be killed")
os.kill(procs["C"].pid, signal.SIGKILL)
deadline = time.time() + 90
while any(p.poll() is None or not p.stdout.closed for r, p in procs.items() if r != "C") and time.time() < deadline:
    pump(0.2)
for r in ("A", "B"):
    if procs[r].poll() is None:
        fail("%s did not end" % r)
problems = [r for r in EXPECT if lines[r] != EXPECT[r]]
if problems or procs["A"].returncode or procs["B"].returncode:
    fail("unexpected lines from " + ", ".join(problems) if problems else "a program failed")
for p in procs.values():
    p.wait()
print("three programs: all lines as expected")
