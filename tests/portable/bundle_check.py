#!/usr/bin/env python3
"""`krandle bind GAME.kmod -o DIR --bundle` makes a folder that runs without the system's i386 libraries
and fonts: the demo, bundled with its sprites beside it, plays headless and saves a good last frame.

As root with mount namespaces, the run happens with tmpfs mounted over the i386 library folders and
the system's fonts, as on a 64-bit desktop without i386 packages. Elsewhere every library that a
bundled file needs, and its loader, must be in the bundle's lib/ (checked with readelf).

usage: bundle_check.py BIN_DIR DEMO_DIR (DEMO_DIR holds game.kmod and the sprites)"""
import os, re, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_check import frame_problem  # noqa: E402

bin_dir, demo_dir = sys.argv[1], sys.argv[2]
HIDDEN = [d for d in ("/usr/lib/i386-linux-gnu", "/lib/i386-linux-gnu", "/usr/lib32", "/lib32",
                      "/usr/share/fonts", "/usr/local/share/fonts") if os.path.isdir(d)]


def unresolved(bundle):
    """Libraries or loaders that files of the bundle need and the bundle lacks."""
    lib = os.path.join(bundle, "lib")
    have = set(os.listdir(lib))
    missing = []
    files = [os.path.join(lib, n) for n in have] + [os.path.join(bundle, "game.bin")]
    for path in files:
        out = subprocess.run(["readelf", "-d", "-l", "-W", path], capture_output=True, text=True).stdout
        for name in re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", out):
            if name not in have:
                missing.append("%s needs %s" % (os.path.basename(path), name))
        for interp in re.findall(r"Requesting program interpreter: (.*?)\]", out):
            if os.path.basename(interp) not in have:
                missing.append("no loader " + interp)
    return missing


work = tempfile.mkdtemp(prefix="krandle-bundle-")
failures = []
try:
    bundle = os.path.join(work, "game")
    r = subprocess.run([os.path.join(bin_dir, "krandle"), "bind", os.path.join(demo_dir, "game.kmod"), "-o",
                        bundle, "--bundle"], capture_output=True, text=True)
    if r.returncode != 0:
        failures.append("bind --bundle: %r" % r.stderr)
    else:
        for name in ("game", "game.bin", "fonts/fonts.conf", "lib/libc.so.6", "lib/libSDL2-2.0.so.0"):
            if not os.path.exists(os.path.join(bundle, name)):
                failures.append("the bundle lacks " + name)
        if subprocess.run(["readelf", "-S", os.path.join(bundle, "game.bin")], capture_output=True,
                          text=True).stdout.find(".symtab") >= 0:
            failures.append("the game executable is not stripped")
        if not any(n.endswith((".ttf", ".otf", ".ttc")) for n in os.listdir(os.path.join(bundle, "fonts"))):
            failures.append("no fonts in the bundle")
        failures += unresolved(bundle)
        for name in ("ship.bmp", "star.bmp", "rock.bmp"):
            shutil.copy(os.path.join(demo_dir, name), bundle)
        hide = "".join("mount -t tmpfs none %s && " % d for d in HIDDEN)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.pop("LD_LIBRARY_PATH", None)
        # Some containers refuse mount namespaces or mounts in them even to root: try one first.
        isolated = bool(HIDDEN) and os.geteuid() == 0 and subprocess.run(
            ["unshare", "-m", "sh", "-c", "mount -t tmpfs none " + HIDDEN[0]], capture_output=True).returncode == 0
        command = ["unshare", "-m", "sh", "-c", hide + 'exec "$0" headless', os.path.join(bundle, "game")]
        if not isolated:
            print("no mount namespace to hide the system's libraries in: only the readelf check holds")
            command = [os.path.join(bundle, "game"), "headless"]
        r = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=180)
        problem = frame_problem(os.path.join(bundle, "last-frame.bmp"))
        if r.returncode != 0 or problem:
            failures.append("the bundled game: exit %d, %s, stderr %r" % (r.returncode, problem, r.stderr))
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
