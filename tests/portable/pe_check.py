#!/usr/bin/env python3
"""Windows game executables through the krandle tool: `krandle run GAME.exe` gives what the .kmod gives,
`krandle extract` returns the very module, `krandle bind GAME.exe` makes a game that runs, and a PE
file without the module or cut short is a clear error (never a crash).

usage: pe_check.py BIN_DIR PE_DIR (PE_DIR holds pe_game.kmod, pe_game.exe and no_module.exe)"""
import os, shutil, subprocess, sys, tempfile

bin_dir, pe_dir = sys.argv[1], sys.argv[2]
krandle = os.path.join(bin_dir, "krandle")
kmod, exe, no_module = (os.path.join(pe_dir, n) for n in ("pe_game.kmod", "pe_game.exe", "no_module.exe"))
failures = []


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=120)


def check(what, ok, detail=""):
    if not ok:
        failures.append("%s %s" % (what, detail))


def ran_txt(cwd):
    path = os.path.join(cwd, "ran.txt")
    return open(path).read() if os.path.exists(path) else None


work = tempfile.mkdtemp(prefix="krandle-pe-")
try:
    # The same program, from the .kmod and from the PE file.
    from_kmod = run([krandle, "run", kmod, "alpha", "beta"], work)
    from_exe = run([krandle, "run", exe, "alpha", "beta"], work)
    expected = "hello from a Windows-built game\nargs alpha beta\nsum 568\nupper PE FILE\n"
    check("run kmod", from_kmod.returncode == 0 and from_kmod.stdout == expected, repr(from_kmod))
    check("run exe", (from_exe.returncode, from_exe.stdout, from_exe.stderr) ==
          (from_kmod.returncode, from_kmod.stdout, from_kmod.stderr), repr(from_exe))
    check("dump exe", run([krandle, "dump", exe], work).stdout.startswith("image: %d bytes\n" % os.path.getsize(kmod)))

    # extract gives back the very bytes; bind makes a game that runs here.
    out = os.path.join(work, "extracted.kmod")
    r = run([krandle, "extract", exe, "-o", out], work)
    check("extract", r.returncode == 0 and open(out, "rb").read() == open(kmod, "rb").read(), repr(r))
    game = os.path.join(work, "game")
    r = run([krandle, "bind", exe, "-o", game], work)
    check("bind", r.returncode == 0, repr(r))
    r = run([game, "gamma"], work)
    check("bound game", r.returncode == 0 and ran_txt(work) == "gamma\n", repr(r) + repr(ran_txt(work)))

    # Without the module, or cut short: a message that says so, exit 255 / 1, no crash.
    data = open(exe, "rb").read()
    cut = os.path.join(work, "cut.exe")
    open(cut, "wb").write(data[: len(data) // 2])
    for path, text in ((no_module, "has no resource 1111 of type RT_RCDATA"), (cut, "malformed PE file")):
        r = run([krandle, "run", path], work)
        check("run " + os.path.basename(path), r.returncode == 255 and text in r.stderr and
              "Unable to run Krandle Basic module" in r.stderr, repr(r))
        for sub in (["extract", path, "-o", out], ["bind", path, "-o", game], ["dump", path]):
            r = run([krandle] + sub, work)
            check(" ".join(sub[:2]), r.returncode == 1 and text in r.stderr, repr(r))
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
