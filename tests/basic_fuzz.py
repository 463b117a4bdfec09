#!/usr/bin/env python3
"""Bounded mutation fuzz of the compiler: programs of the BASIC corpus, mutated at random (lines
dropped, doubled or swapped, characters cut, words and symbols inserted), must each compile or be
rejected with diagnostics: never a crash, a hang, or C that gcc refuses ("internal error").
Usage: basic_fuzz.py KRANDLE CORPUS_DIR WORK_DIR [ITERATIONS] [SEED]"""
import glob, os, random, shutil, subprocess, sys

WORDS = ["If", "Then", "Else", "EndIf", "End", "While", "Wend", "For", "To", "Step", "Next", "Each", "Repeat",
         "Until", "Forever", "Select", "Case", "Default", "Function", "Return", "Type", "Field", "Global",
         "Local", "Const", "Dim", "Data", "Read", "Restore", "Goto", "Gosub", "Exit", "New", "Delete", "Insert",
         "Before", "After", "First", "Last", "Null", "Not", "And", "Or", "Mod", "Shl", "Str", "Int", "Float",
         "Handle", "Object", "Include", "x", "y#", "s$", "a.T", "Cls", "DebugLog", "Len"]
SYMBOLS = ["(", ")", "[", "]", ",", ":", "=", "<>", "+", "-", "*", "/", "^", "\\", ".", "\"", ";", "$", "%",
           "#", "0", "1.5", "$FF", "%101", "\"s\"", "\n", "~"]


def mutate(rng, text):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(6)
        i = rng.randrange(len(lines))
        if op == 0 and len(lines) > 1:
            del lines[i]
        elif op == 1:
            lines.insert(i, lines[rng.randrange(len(lines))])
        elif op == 2:
            j = rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif op == 3 and lines[i]:
            a = rng.randrange(len(lines[i]))
            lines[i] = lines[i][:a] + lines[i][a + rng.randint(1, 6):]
        else:
            piece = rng.choice(WORDS if op == 4 else SYMBOLS)
            a = rng.randrange(len(lines[i]) + 1)
            lines[i] = lines[i][:a] + " " * rng.randint(0, 1) + piece + " " * rng.randint(0, 1) + lines[i][a:]
    return "\n".join(lines)


def main():
    krandle, corpus, work = sys.argv[1:4]
    iterations = int(sys.argv[4]) if len(sys.argv) > 4 else 200
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 14
    rng = random.Random(seed)
    sources = sorted(p for p in glob.glob(os.path.join(corpus, "**", "*.bb"), recursive=True))
    texts = [open(p, encoding="latin-1").read() for p in sources]
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(corpus, "core", "include"), os.path.join(work, "include"))
    failures = compiled = 0
    for n in range(iterations):
        text = mutate(rng, rng.choice(texts))
        path = os.path.join(work, "case.bb")
        with open(path, "w", encoding="latin-1") as f:
            f.write(text)
        try:
            # Every fourth program goes all the way through gcc; the others stop after the C text.
            extra = ["-o", os.path.join(work, "case.kmod")] if n % 4 == 0 else ["--check"]
            r = subprocess.run([krandle, "compile", path] + extra, capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            r = None
        err = r.stderr.decode("latin-1") if r else ""
        bad = (r is None or r.returncode not in (0, 1) or "internal error" in err or
               (r.returncode == 1 and ": error: " not in err))
        compiled += bool(r and r.returncode == 0)
        if bad:
            failures += 1
            keep = os.path.join(work, "failure%d.bb" % failures)
            shutil.copy(path, keep)
            print("FAIL (iteration %d, kept in %s): %s\n%s" %
                  (n, keep, "timeout" if r is None else "exit %d" % r.returncode, err[-3000:]))
    print("%d mutated programs, %d compiled, %d failures" % (iterations, compiled, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
