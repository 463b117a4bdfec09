#!/usr/bin/env python3
"""Runs every BASIC program of the suite in two builds and compares what they print, byte for byte.

usage: differential.py NATIVE_BIN I386_BIN BASIC_DIR WORK_DIR [LEFT_OUT...]
  (exit 77, skipped, without an i386 build; LEFT_OUT: programs, relative to BASIC_DIR, not compared)

Each program (tests/basic/**/*.bb outside include/ folders) is run with `krandle run` of both builds, with
its own `;@ args`, `;@ debug` and `;@ env` directives, in a fresh working directory per build. Standard output,
standard error and the exit status must be identical. Programs that a driver of their own runs (`;@ driver`:
a window under Xvfb driven by xdotool, no display at all) are left out: run bare they would wait for it.
Programs whose expected output is a pattern
(`;>~` lines: counts of resident memory, times) print numbers of their process, not of the language,
and are compared on their exit status alone.
"""
import os, shutil, subprocess, sys


def directives(path):
    args, debug, patterned, driven, env = None, False, False, False, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            s = line.strip()
            if s.startswith(";@ args "):
                args = s[8:]
            elif s == ";@ debug":
                debug = True
            elif s.startswith(";>~"):
                patterned = True
            elif s.startswith(";@ driver"):
                driven = True
            elif s.startswith(";@ env "):
                k, _, v = s[7:].partition("=")
                env[k] = v
    return args, debug, patterned, driven, env


def run(bin_dir, source, args, debug, env, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cmd = [os.path.join(bin_dir, "krandle"), "run"] + (["--debug"] if debug else []) + [source]
    if args:
        cmd += args.split(" ")
    p = subprocess.run(cmd, cwd=work, env=dict(os.environ, **env), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=900)
    return p.returncode, p.stdout, p.stderr


def main():
    native_bin, i386_bin, basic_dir, work = (os.path.abspath(a) for a in sys.argv[1:5])
    left_out = set(sys.argv[5:])
    if not os.access(os.path.join(i386_bin, "krandle"), os.X_OK):
        print(f"no i386 build at {i386_bin}: build one with -DKRANDLE_ARCH=i386 to compare")
        return 77
    programs = []
    for root, dirs, files in os.walk(basic_dir):
        dirs[:] = sorted(d for d in dirs if d != "include")
        programs += [os.path.join(root, f) for f in sorted(files)
                     if f.endswith(".bb") and os.path.relpath(os.path.join(root, f), basic_dir) not in left_out]
    failures = 0
    programs = [p for p in programs if not directives(p)[3]]
    for source in programs:
        name = os.path.relpath(source, basic_dir)
        args, debug, patterned, _, env = directives(source)
        base = os.path.join(work, name.replace("/", "."))
        native = run(native_bin, source, args, debug, env, base + ".native")
        i386 = run(i386_bin, source, args, debug, env, base + ".i386")
        same = native[0] == i386[0] if patterned else native == i386
        print(("same       " if same else "DIFFERENT  ") + name + (" (exit status only)" if patterned else ""))
        if not same:
            failures += 1
            for label, (code, out, err) in (("native", native), ("i386", i386)):
                print(f"  {label}: exit {code}\n  stdout: {out!r}\n  stderr: {err!r}")
    print(f"{len(programs) - failures} of {len(programs)} programs print the same in both builds")
    return 1 if failures or not programs else 0


if __name__ == "__main__":
    sys.exit(main())
