#!/usr/bin/env python3
"""Runs the exec_file test program, then waits for the argument list written by the script it started."""
import json, os, subprocess, sys, time

cmd = json.loads(os.environ["KR_CMD"])
work = os.environ["KR_WORK"]
r = subprocess.run(cmd, cwd=work, capture_output=True, timeout=60)
out = r.stdout.decode(errors="replace")
if r.returncode != 0 or out != "started\n":
    print("FAIL: run ended with %d, stdout %r, stderr %r" % (r.returncode, out, r.stderr.decode(errors="replace")))
    sys.exit(1)
path = os.path.join(work, "args.txt")
for _ in range(600):  # the script runs on its own; give it up to a minute on a busy machine
    if os.path.exists(path):
        break
    time.sleep(0.1)
else:
    print("FAIL: the started program never wrote args.txt")
    sys.exit(1)
got = open(path).read().split("\n")[:-1]
want = ["one", "two three", ";echo", "$HOME"]
if got != want:
    print("FAIL: arguments %r, expected %r" % (got, want))
    sys.exit(1)
