#!/usr/bin/env python3
"""The Debian package: cpack builds it from the build tree; its fields and files are checked, apt-get
accepts it for installation (simulated), and, unpacked
into a scratch root, its krandle runs the installed demo module, its header compiles the installed demo
source, and `krandle header` prints the installed header.

usage: package_check.py BUILD_DIR"""
import glob, os, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_check import play  # noqa: E402

build = sys.argv[1]
failures = []
work = tempfile.mkdtemp(prefix="krandle-package-")


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


try:
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work])
    debs = glob.glob(os.path.join(work, "krandle_*_i386.deb"))
    if r.returncode != 0 or len(debs) != 1:
        print("FAIL: cpack: %s %s" % (r.stdout, r.stderr))
        sys.exit(1)
    deb = debs[0]
    fields = run(["dpkg-deb", "-f", deb, "Package", "Architecture", "Depends"]).stdout
    for want in ("Package: krandle", "Architecture: i386", "libsdl2-2.0-0", "libfreeimage3"):
        if want not in fields:
            failures.append("field %r missing from %r" % (want, fields))
    # Installable with its i386 dependencies (simulated: the test leaves the machine as it was).
    r = run(["apt-get", "install", "-s", deb])
    if r.returncode != 0 or "Inst krandle:i386" not in r.stdout:
        failures.append("apt-get cannot install the package: %s %s" % (r.stdout[-500:], r.stderr))
    listing = run(["dpkg-deb", "-c", deb]).stdout
    names = {line.split(None, 5)[5].split(" -> ")[0] for line in listing.splitlines()}
    demo = "usr/share/doc/krandle/examples/demo/"
    for path in ("usr/bin/krandle", "usr/bin/krandle-runtime", "usr/lib/i386-linux-gnu/libkrandle.so",
                 "usr/include/krandle/game.h", "usr/include/krandle/host.h", "usr/share/man/man1/krandle.1.gz",
                 demo + "game.bb", demo + "game.kmod", demo + "ship.bmp", "usr/share/doc/krandle/language.md",
                 "usr/share/doc/krandle/reference/index.md", "usr/share/doc/krandle/reference/graphics.md",
                 "usr/share/doc/krandle/reference/keys.md"):
        if "./" + path not in names:
            failures.append("the package lacks " + path)

    root = os.path.join(work, "root")
    run(["dpkg-deb", "-x", deb, root])
    krandle = os.path.join(root, "usr/bin/krandle")
    problem = play([krandle, "run", os.path.join(root, demo, "game.kmod")], os.path.join(root, demo))
    if problem:
        failures.append("the installed krandle running the demo: " + problem)
    r = run([krandle, "compile", os.path.join(root, demo, "game.bb"), "-o", os.path.join(work, "game.kmod")])
    if r.returncode != 0:
        failures.append("the installed krandle compiling the installed demo source: " + r.stderr)
    header = open(os.path.join(root, "usr/include/krandle/game.h")).read()
    if run([krandle, "header"]).stdout != header:
        failures.append("`krandle header` differs from the installed header")
    installed_page = os.path.join(root, "usr/share/doc/krandle/reference/graphics.md")
    installed_entry = open(installed_page).read() if os.path.exists(installed_page) else ""
    if run([krandle, "help", "Text"]).stdout not in installed_entry:
        failures.append("`krandle help Text` differs from the installed reference")
    if run(["gzip", "-t", os.path.join(root, "usr/share/man/man1/krandle.1.gz")]).returncode != 0:
        failures.append("the man page is not a valid gzip file")
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
