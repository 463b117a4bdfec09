#!/usr/bin/env python3
"""`krandle bind GAME -o DIR --bundle` makes a folder that runs without the system's libraries and
fonts: the demo, bundled with its sprites beside it, plays headless and saves a good last frame.

FFmpeg goes into a bundle only when the program opens movies: the demo's bundle holds none of FFmpeg's
libraries and no decoder module, and is far smaller than one with them; a small program that calls
OpenMovie gets the module and FFmpeg's libraries, and plays a movie from its bundle. Every bundled
library is stripped. Without the module, the movie game runs and OpenMovie gives 0 (no search path of
the run-time leads back to the build's own module).

As root with mount namespaces, the runs happen with tmpfs mounted over the system's library folders
of the build's architecture and the system's fonts, as on a desktop without those packages (the C
library and the loader stay visible, for the launcher's shell). Elsewhere every library that a bundled
file needs, and its loader, must be in the bundle's lib/ (checked with readelf).

usage: bundle_check.py BIN_DIR DEMO_DIR MULTIARCH (DEMO_DIR holds game.kmod and the sprites)"""
import os, re, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_check import frame_problem  # noqa: E402

bin_dir, demo_dir, multiarch = sys.argv[1], sys.argv[2], sys.argv[3]
krandle = os.path.join(bin_dir, "krandle")
LIBRARY_DIRS = ["/usr/lib/" + multiarch, "/lib/" + multiarch]
if multiarch == "i386-linux-gnu":
    LIBRARY_DIRS += ["/usr/lib32", "/lib32"]
HIDDEN = []
for d in LIBRARY_DIRS + ["/usr/share/fonts", "/usr/local/share/fonts"]:
    if os.path.isdir(d) and os.path.realpath(d) not in [os.path.realpath(h) for h in HIDDEN]:
        HIDDEN.append(d)
# Kept visible in the hidden library folder: what /bin/sh (the launcher) needs.
SHELL_NEEDS = ("libc.so.6", "ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1")
FFMPEG = ("libkrandle_ffmpeg.so", "libavformat.so", "libavcodec.so", "libswscale.so")

MOVIE_GAME = """; Opens the movie named on the command line and writes what it saw to result.txt.
Graphics 320, 240, 0, 2
m = OpenMovie(CommandLine())
f = WriteFile("result.txt")
If m Then
  DrawMovie m, 0, 0
  WriteLine f, "movie " + MovieWidth(m) + " x " + MovieHeight(m)
Else
  WriteLine f, "no movie"
EndIf
CloseFile f
"""


def unresolved(bundle, executable):
    """Libraries or loaders that files of the bundle need and the bundle lacks."""
    lib = os.path.join(bundle, "lib")
    have = set(os.listdir(lib))
    missing = []
    files = [os.path.join(lib, n) for n in have] + [os.path.join(bundle, executable)]
    for path in files:
        out = subprocess.run(["readelf", "-d", "-l", "-W", path], capture_output=True, text=True).stdout
        for name in re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", out):
            if name not in have:
                missing.append("%s needs %s" % (os.path.basename(path), name))
        for interp in re.findall(r"Requesting program interpreter: (.*?)\]", out):
            if os.path.basename(interp) not in have:
                missing.append("no loader " + interp)
    return missing


def unstripped(bundle):
    """Bundled libraries that still carry a symbol table (the loader may)."""
    out = []
    for name in sorted(os.listdir(os.path.join(bundle, "lib"))):
        if name.startswith("ld-linux"):
            continue
        sections = subprocess.run(["readelf", "-S", "-W", os.path.join(bundle, "lib", name)],
                                  capture_output=True, text=True).stdout
        if re.search(r"\] \.symtab ", sections):
            out.append(name)
    return out


def size_of(folder):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(folder) for f in files)


def isolated_command(launcher, args):
    """The command that runs the launcher with the system's libraries and fonts hidden, or None."""
    if not HIDDEN or os.geteuid() != 0:
        return None
    if subprocess.run(["unshare", "-m", "sh", "-c", "mount -t tmpfs none " + HIDDEN[0]],
                      capture_output=True).returncode != 0:
        return None  # some containers refuse mount namespaces, or mounts in them, even to root
    # A library folder of the shell's own architecture is replaced by one that holds only what the
    # shell needs (copied beforehand), and last, since `mount` itself needs that folder's libraries.
    shell_arch = multiarch != "i386-linux-gnu"
    plain, replaced = "", ""
    for i, d in enumerate(HIDDEN):
        keep = [n for n in SHELL_NEEDS if shell_arch and os.path.exists(os.path.join(d, n))]
        if not keep:
            plain += "mount -t tmpfs none %s; " % d
            continue
        spare = os.path.join(work, "shell-libraries-%d" % i)
        os.makedirs(spare, exist_ok=True)
        for n in keep:
            shutil.copy(os.path.join(d, n), spare)
        replaced += "mount --bind %s %s; " % (spare, d)
    script = "set -e; " + plain + replaced
    return ["unshare", "-m", "sh", "-c", script + 'exec "$0" "$@"', launcher] + args


def run_bundled(bundle, name, args, work):
    """Runs the bundle's launcher (hidden from the system's libraries where possible)."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    env.pop("LD_LIBRARY_PATH", None)
    launcher = os.path.join(bundle, name)
    command = isolated_command(launcher, args)
    if command is None:
        print("no mount namespace to hide the system's libraries in: only the readelf check holds")
        command = [launcher] + args
    return subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=180)


def bind(program, bundle):
    r = subprocess.run([krandle, "bind", program, "-o", bundle, "--bundle"], capture_output=True, text=True)
    return None if r.returncode == 0 else "bind --bundle of %s: %r" % (os.path.basename(program), r.stderr)


work = tempfile.mkdtemp(prefix="krandle-bundle-")
failures = []
try:
    # The demo: no movies.
    bundle = os.path.join(work, "game")
    problem = bind(os.path.join(demo_dir, "game.kmod"), bundle)
    if problem:
        failures.append(problem)
    else:
        for name in ("game", "game.bin", "fonts/fonts.conf", "lib/libc.so.6", "lib/libSDL2-2.0.so.0"):
            if not os.path.exists(os.path.join(bundle, name)):
                failures.append("the bundle lacks " + name)
        if subprocess.run(["readelf", "-S", os.path.join(bundle, "game.bin")], capture_output=True,
                          text=True).stdout.find(".symtab") >= 0:
            failures.append("the game executable is not stripped")
        if not any(n.endswith((".ttf", ".otf", ".ttc")) for n in os.listdir(os.path.join(bundle, "fonts"))):
            failures.append("no fonts in the bundle")
        ffmpeg = [n for n in os.listdir(os.path.join(bundle, "lib")) if n.startswith(FFMPEG)]
        if ffmpeg:
            failures.append("a game without movies carries FFmpeg: %s" % ", ".join(sorted(ffmpeg)))
        failures += unresolved(bundle, "game.bin")
        failures += ["not stripped: lib/" + n for n in unstripped(bundle)]
        demo_size = size_of(bundle)
        print("the demo's bundle: %.1f MB in %d libraries" % (demo_size / 1e6, len(os.listdir(bundle + "/lib"))))
        for name in ("ship.bmp", "star.bmp", "rock.bmp"):
            shutil.copy(os.path.join(demo_dir, name), bundle)
        r = run_bundled(bundle, "game", ["headless"], work)
        problem = frame_problem(os.path.join(bundle, "last-frame.bmp"))
        if r.returncode != 0 or problem:
            failures.append("the bundled game: exit %d, %s, stderr %r" % (r.returncode, problem, r.stderr))

    # A program that opens a movie: FFmpeg and the decoder module go in, and the movie plays from there.
    source = os.path.join(work, "movie.bb")
    with open(source, "w") as f:
        f.write(MOVIE_GAME)
    movies = os.path.join(work, "movies")
    problem = bind(source, movies)
    if problem:
        failures.append(problem)
    else:
        lib = os.listdir(os.path.join(movies, "lib"))
        for name in FFMPEG:
            if not any(n.startswith(name) for n in lib):
                failures.append("the movie game's bundle lacks " + name)
        failures += unresolved(movies, "movies.bin")
        failures += ["not stripped: lib/" + n for n in unstripped(movies)]
        print("a movie game's bundle: %.1f MB in %d libraries" % (size_of(movies) / 1e6, len(lib)))
        clip = os.path.join(movies, "clip.avi")
        r = subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "1",
                            "-c:v", "mpeg4", clip], capture_output=True, text=True)
        if r.returncode != 0:
            failures.append("ffmpeg cannot make the movie: " + r.stderr)
        r = run_bundled(movies, "movies", ["clip.avi"], work)
        result_path = os.path.join(movies, "result.txt")
        result = open(result_path).read().strip() if os.path.exists(result_path) else "nothing"
        if r.returncode != 0 or result != "movie 64 x 48":
            failures.append("the bundled movie game: exit %d, wrote %r, stderr %r" % (r.returncode, result, r.stderr))
        # Without its decoder module (nor any other: a bundle searches only its own lib/), OpenMovie gives
        # 0 as for a missing file, and the game goes on.
        os.remove(os.path.join(movies, "lib", "libkrandle_ffmpeg.so"))
        os.remove(result_path)
        r = run_bundled(movies, "movies", ["clip.avi"], work)
        result = open(result_path).read().strip() if os.path.exists(result_path) else "nothing"
        if r.returncode != 0 or result != "no movie":
            failures.append("the bundled movie game without FFmpeg's module: exit %d, wrote %r, stderr %r" %
                            (r.returncode, result, r.stderr))
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
