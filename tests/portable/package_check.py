#!/usr/bin/env python3
"""The Debian package of a build: cpack makes it from the build tree; its fields and files are checked,
Depends names the package of every library that a file of the package links (found on this machine
with dpkg -S, apart from dpkg-shlibdeps, which made the field) and what is needed without being linked,
and, unpacked into a scratch root, its tool runs a program and prints the installed header.

The native build's package is `krandle` for the machine's own architecture; the i386 build's is the
optional `krandle-i386`, under /usr/lib/i386-linux-gnu/krandle/.

usage: package_check.py BUILD_DIR PACKAGE ARCHITECTURE
Prints the package's path on its last line (package_install_check.py uses it)."""
import glob, os, re, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_check import play  # noqa: E402

build, package, arch = sys.argv[1:4]
i386 = package == "krandle-i386"
failures = []
work = tempfile.mkdtemp(prefix="krandle-package-")
# Needed without being linked: gcc for compiling BASIC (natively), the SoundFont FluidSynth plays
# songs with, a face for the default font.
NEEDED_UNLINKED = ["timgm6mb-soundfont", "fonts-liberation"] + ([] if i386 else ["gcc", "binutils"])
if i386:
    root_dir = "usr/lib/i386-linux-gnu/krandle/"
    FILES = [root_dir + p for p in ("bin/krandle", "bin/krandle-runtime", "lib/libkrandle.so",
                                    "lib/libkrandle_ffmpeg.so", "include/krandle/game.h",
                                    "include/krandle/host.h")]
    tool = root_dir + "bin/krandle"
else:
    multiarch = subprocess.run(["gcc", "-print-multiarch"], capture_output=True, text=True).stdout.strip()
    demo = "usr/share/doc/krandle/examples/demo/"
    FILES = ["usr/bin/krandle", "usr/bin/krandle-runtime", "usr/lib/%s/libkrandle.so" % multiarch,
             "usr/lib/%s/krandle/libkrandle_ffmpeg.so" % multiarch, "usr/include/krandle/game.h",
             "usr/include/krandle/host.h", "usr/share/man/man1/krandle.1.gz", demo + "game.bb",
             demo + "game.kmod", demo + "ship.bmp", "usr/share/doc/krandle/language.md",
             "usr/share/doc/krandle/reference/index.md", "usr/share/doc/krandle/reference/graphics.md",
             "usr/share/doc/krandle/reference/keys.md"]
    tool = "usr/bin/krandle"


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def depends_names(field):
    """The package names of a Depends field (alternatives included), without versions."""
    return {re.sub(r"[\s(:].*", "", alt.strip()) for dep in field.split(",") for alt in dep.split("|")}


def providers(library, own):
    """The packages of this machine that ship `library` for the package's architecture."""
    out = run(["dpkg", "-S", "*/" + library]).stdout
    names = set()
    for line in out.splitlines():
        owner, path = line.split(": ", 1)
        if os.path.basename(path) != library or "/lib/" not in path and "/lib32/" not in path:
            continue
        for pkg in owner.split(", "):
            name, _, pkg_arch = pkg.partition(":")
            if pkg_arch in ("", arch):
                names.add(name)
    return names - own


try:
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work])
    debs = glob.glob(os.path.join(work, "%s_*_%s.deb" % (package, arch)))
    if r.returncode != 0 or len(debs) != 1:
        print("FAIL: cpack: %s %s" % (r.stdout, r.stderr))
        sys.exit(1)
    deb = debs[0]
    fields = dict(re.findall(r"^(\w[\w-]*): (.*)$", run(["dpkg-deb", "-f", deb]).stdout, re.M))
    if fields.get("Package") != package or fields.get("Architecture") != arch:
        failures.append("Package %r, Architecture %r" % (fields.get("Package"), fields.get("Architecture")))
    depends = depends_names(fields.get("Depends", ""))
    for name in NEEDED_UNLINKED:
        if name not in depends:
            failures.append("Depends lacks %s (needed without being linked): %s" % (name, fields.get("Depends")))

    listing = run(["dpkg-deb", "-c", deb]).stdout
    names = {line.split(None, 5)[5].split(" -> ")[0] for line in listing.splitlines()}
    for path in FILES:
        if "./" + path not in names:
            failures.append("the package lacks " + path)
    if i386 and any(not n.startswith(("./usr/lib/i386-linux-gnu/krandle", "./usr/share/doc/krandle-i386"))
                    and not n.endswith("/") for n in names):
        failures.append("the i386 package has files outside its own folder (it must install beside krandle)")

    root = os.path.join(work, "root")
    run(["dpkg-deb", "-x", deb, root])
    # Every library that a file of the package needs comes from a package that Depends names.
    own = {package}
    for path in sorted(names):
        full = os.path.join(root, path[2:])
        if os.path.isdir(full) or os.path.islink(full) or open(full, "rb").read(4) != b"\x7fELF":
            continue
        dynamic = run(["readelf", "-d", "-W", full]).stdout
        for library in re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", dynamic):
            if library == "libkrandle.so":
                continue
            found = providers(library, own)
            if found and not found & depends:
                failures.append("%s needs %s (package %s), which Depends lacks" %
                                (path[2:], library, " or ".join(sorted(found))))

    krandle = os.path.join(root, tool)
    if i386:
        # The i386 tool runs a module image (the i386 build's compiled demo).
        demo_dir = os.path.join(build, "examples", "demo")
        problem = play([krandle, "run", os.path.join(demo_dir, "game.kmod")], demo_dir)
    else:
        problem = play([krandle, "run", os.path.join(root, demo, "game.kmod")], os.path.join(root, demo))
        r = run([krandle, "compile", os.path.join(root, demo, "game.bb"), "-o", os.path.join(work, "game.kmod")])
        if r.returncode != 0:
            failures.append("the installed krandle compiling the installed demo source: " + r.stderr)
        installed_page = os.path.join(root, "usr/share/doc/krandle/reference/graphics.md")
        installed_entry = open(installed_page).read() if os.path.exists(installed_page) else ""
        if run([krandle, "help", "Text"]).stdout not in installed_entry:
            failures.append("`krandle help Text` differs from the installed reference")
        if run(["gzip", "-t", os.path.join(root, "usr/share/man/man1/krandle.1.gz")]).returncode != 0:
            failures.append("the man page is not a valid gzip file")
    if problem:
        failures.append("the unpacked krandle running the demo: " + problem)
    header = open(os.path.join(root, os.path.dirname(os.path.dirname(tool)), "include/krandle/game.h")).read()
    if run([krandle, "header"]).stdout != header:
        failures.append("`krandle header` differs from the installed header")
    kept = os.path.join(build, os.path.basename(deb))
    shutil.copy(deb, kept)
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
if not failures:
    print(kept)
sys.exit(1 if failures else 0)
