#!/usr/bin/env python3
"""The package installs on a clean system and works there: a minimal Debian root of this machine's
release (debootstrap from the machine's own apt mirror, kept in the build folder and copied afresh for
each run), `apt-get install ./krandle_*.deb` in it (which must bring everything the package needs), and
there, headless: `krandle help` (the installed tool starts), a small BASIC program compiled and run by
`krandle run` (drawing, reading a pixel back, DebugLog to standard output) and a movie opened through
the FFmpeg module. With an i386 build given, its `krandle-i386` package is installed too (the root
gains the i386 architecture) and the native tool runs that build's demo module through it.

Needs root (chroot, mounts) and the apt mirror; exits with 77 (skipped) without root. Downloaded
packages and the mirror's lists are kept in the build folder, so a second run downloads little.

usage: package_install_check.py SOURCE_DIR BUILD_DIR [I386_BUILD_DIR]"""
import glob, os, re, shutil, subprocess, sys, time

source_dir, build = sys.argv[1], sys.argv[2]
i386_build = sys.argv[3] if len(sys.argv) > 3 and os.path.isdir(sys.argv[3]) else None
# tools/test.sh builds only the i386 tool and run-time (what the module tests need); the i386 package and
# the demo module come from a whole i386 build (tools/test.sh --i386), so only such a build joins in.
I386_NEEDS = ("bin/krandle", "bin/krandle-runtime", "lib/libkrandle.so", "lib/libkrandle_ffmpeg.so",
              "examples/demo/game.kmod")
if i386_build and not all(os.path.exists(os.path.join(i386_build, f)) for f in I386_NEEDS):
    print("the i386 package is left out: %s is not a whole i386 build" % i386_build)
    i386_build = None
here = os.path.dirname(os.path.abspath(__file__))
cache = os.path.join(build, "package-install")
base, root = os.path.join(cache, "base"), os.path.join(cache, "root")
started = time.monotonic()

HELLO = """Graphics 64, 48, 32, 2
Color 0, 255, 0
Rect 0, 0, 64, 48
DebugLog "pixel " + Hex(ReadPixel(10, 10) And $FFFFFF)
m = OpenMovie("clip.avi")
If m Then DebugLog "movie " + MovieWidth(m) + " x " + MovieHeight(m) Else DebugLog "no movie"
"""


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def step(text):
    print("[%4.0f s] %s" % (time.monotonic() - started, text), flush=True)


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


def mirror_and_release():
    """The machine's own Debian mirror (from its apt sources) and release code name."""
    release = dict(re.findall(r'^(\w+)="?([^"\n]*)"?$', open("/etc/os-release").read(), re.M))
    codename = release.get("VERSION_CODENAME", "bookworm")
    texts = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*")):
        if path.endswith((".list", ".sources")) and os.path.isfile(path):
            texts.append(open(path).read())
    for text in texts:
        for stanza in re.split(r"\n\s*\n", text):  # deb822
            fields = dict(re.findall(r"^(\w[\w-]*):\s*(.*)$", stanza, re.M))
            if codename in fields.get("Suites", "").split() and "deb" in fields.get("Types", "").split():
                return fields["URIs"].split()[0], codename
        for line in text.splitlines():  # one-line form
            parts = re.sub(r"\[.*?\]", "", line).split()
            if len(parts) >= 3 and parts[0] == "deb" and parts[2] == codename:
                return parts[1], codename
    fail("no apt source of %s on this machine" % codename)


def chroot(script, env=None):
    """Runs a shell script in the root, with /proc, /dev and the download caches mounted in a mount
    namespace of its own (gone, with its mounts, when the script ends)."""
    mounts = "mount -t proc proc %s/proc && mount --rbind /dev %s/dev && " % (root, root)
    for name, inside in (("archives", "var/cache/apt/archives"), ("lists", "var/lib/apt/lists")):
        os.makedirs(os.path.join(cache, name, "partial"), exist_ok=True)
        mounts += "mount --bind %s %s/%s && " % (os.path.join(cache, name), root, inside)
    environment = " ".join("%s=%s" % kv for kv in (env or {}).items())
    return run(["unshare", "-m", "--propagation", "private", "sh", "-c",
                mounts + 'exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 '
                'DEBIAN_FRONTEND=noninteractive %s chroot "$0" sh -ec "$1"' % environment, root, script],
               timeout=3600)


def install(debs, extra=""):
    for deb in debs:
        shutil.copy(deb, os.path.join(root, "tmp"))
    names = " ".join("/tmp/" + os.path.basename(d) for d in debs)
    return chroot(extra + "apt-get update -q; apt-get install -y -q --no-install-recommends %s" % names)


def build_package(build_dir, package):
    """The build's package: the one portable.package left in the build folder when it is newer than the
    build's files, else made now."""
    kept = glob.glob(os.path.join(build_dir, package + "_*.deb"))
    newest = max(os.path.getmtime(os.path.join(build_dir, f)) for f in ("bin/krandle", "bin/krandle-runtime",
                                                                         "lib/libkrandle.so", "lib/libkrandle_ffmpeg.so"))
    if len(kept) == 1 and os.path.getmtime(kept[0]) >= newest:
        return kept[0]
    out = os.path.join(cache, package)
    shutil.rmtree(out, ignore_errors=True)
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out])
    debs = glob.glob(os.path.join(out, package + "_*.deb"))
    if r.returncode != 0 or len(debs) != 1:
        fail("cpack of %s: %s %s" % (package, r.stdout[-2000:], r.stderr[-2000:]))
    return debs[0]


if os.geteuid() != 0:
    print("SKIP: installing a package into a clean root needs root (chroot and mounts)")
    sys.exit(77)
for program in ("debootstrap", "unshare", "chroot", "cpack", "ffmpeg"):
    if not shutil.which(program):
        fail("%s is not installed (tools/setup.sh installs it)" % program)

os.makedirs(cache, exist_ok=True)
debs = [build_package(build, "krandle")]
if i386_build:
    debs.append(build_package(i386_build, "krandle-i386"))
step("packages made: " + ", ".join(os.path.basename(d) for d in debs))

# The clean root: made once (several minutes: debootstrap fetches and unpacks a minimal system) and kept.
stamp = os.path.join(base, ".krandle-base-complete")
bootstrapped = os.path.join(base, ".krandle-debootstrapped")
if not os.path.exists(stamp):
    if not os.path.exists(bootstrapped):
        shutil.rmtree(base, ignore_errors=True)
        mirror, codename = mirror_and_release()
        step("debootstrap of %s from %s" % (codename, mirror))
        os.makedirs(os.path.join(cache, "archives"), exist_ok=True)
        r = run(["debootstrap", "--variant=minbase", "--cache-dir=" + os.path.join(cache, "archives"), codename,
                 base, mirror], timeout=3600)
        if r.returncode != 0:
            fail("debootstrap: %s %s" % (r.stdout[-3000:], r.stderr[-2000:]))
        open(bootstrapped, "w").close()
    # The machine's apt sources (its mirror may be a snapshot, whose Release files have expired).
    for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*"):
        if path.endswith((".list", ".sources")) and os.path.isfile(path):
            shutil.copy(path, base + path)
    with open(os.path.join(base, "etc/apt/apt.conf.d/99krandle-test"), "w") as f:
        f.write('Acquire::Check-Valid-Until "false";\nAPT::Sandbox::User "root";\n')
    with open(os.path.join(base, "usr/sbin/policy-rc.d"), "w") as f:
        f.write("#!/bin/sh\nexit 101\n")  # no services start in the root
    os.chmod(os.path.join(base, "usr/sbin/policy-rc.d"), 0o755)
    open(stamp, "w").close()
    step("the clean root is made")

shutil.rmtree(root, ignore_errors=True)
r = run(["cp", "-a", base, root])
if r.returncode != 0:
    fail("copying the clean root: " + r.stderr)
shutil.copy("/etc/resolv.conf", os.path.join(root, "etc/resolv.conf"))
step("a fresh copy of the clean root")

extra = "dpkg --add-architecture i386; " if i386_build else ""
r = install(debs, extra)
if r.returncode != 0:
    fail("apt-get install of the packages in the clean root: %s %s" % (r.stdout[-4000:], r.stderr[-3000:]))
step("installed with what they depend on")

try:
    work = os.path.join(root, "root/hello")
    os.makedirs(work)
    with open(os.path.join(work, "hello.bb"), "w") as f:
        f.write(HELLO)
    r = run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "1", "-c:v", "mpeg4",
             os.path.join(work, "clip.avi")])
    if r.returncode != 0:
        fail("ffmpeg cannot make the movie: " + r.stderr)
    headless = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy", "ALSOFT_DRIVERS": "null"}
    failures = []
    r = chroot("krandle help Text", headless)
    if r.returncode != 0 or "Text x, y" not in r.stdout:
        failures.append("krandle help Text: exit %d, %r %r" % (r.returncode, r.stdout[:300], r.stderr[-1000:]))
    r = chroot("cd /root/hello && krandle run hello.bb", headless)
    if r.returncode != 0 or r.stdout.split("\n")[:2] != ["pixel 0000FF00", "movie 64 x 48"]:
        failures.append("krandle run hello.bb: exit %d, %r %r" % (r.returncode, r.stdout, r.stderr[-2000:]))
    if i386_build:
        # The native tool hands a module image to the i386 package's tool.
        for name in ("game.kmod", "ship.bmp", "star.bmp", "rock.bmp"):
            shutil.copy(os.path.join(i386_build, "examples/demo", name), work)
        r = chroot("cd /root/hello && krandle run game.kmod headless", headless)
        if r.returncode != 0 or not os.path.exists(os.path.join(work, "last-frame.bmp")):
            failures.append("the native krandle running the i386 demo module: exit %d, %r %r" %
                            (r.returncode, r.stdout[-2000:], r.stderr[-2000:]))
    for f in failures:
        print("FAIL:", f)
    step("checked in the clean root")
    sys.exit(1 if failures else 0)
finally:
    shutil.rmtree(root, ignore_errors=True)
