#!/usr/bin/env python3
"""The command reference through the tool: `krandle help` finds entries in any case, lists the index
and the key table, suggests the nearest names for an unknown one; the committed docs/reference/ pages
are what `krandle reference` generates; every entry's example passes the compiler's front end.
Usage: reference_tool.py KRANDLE SOURCE_DIR WORK_DIR"""
import filecmp, os, re, shutil, subprocess, sys

krandle, source, work = sys.argv[1:4]
failures = []


def run(*args):
    return subprocess.run([krandle, *args], capture_output=True, text=True, timeout=120)


def expect(condition, message):
    if not condition:
        failures.append(message)


# An entry in any case, with its generated declaration.
text = run("help", "Text")
expect(text.returncode == 0, f"help Text failed: {text.stderr}")
expect("`Text x, y, text$ [, centre_x = 0, centre_y = 0]`" in text.stdout, "help Text lacks the declaration")
expect(run("help", "tEXT").stdout == text.stdout, "help tEXT differs from help Text")
# The index, the topics.
index = run("help")
expect(index.returncode == 0 and "KeyDown" in index.stdout and "keys" in index.stdout, "help gives no index")
keys = run("help", "KEYS")
expect(keys.returncode == 0 and "| 30 | A |" in keys.stdout and "| 28 | Return |" in keys.stdout,
       "help keys lacks the key table")
for topic in ("colours", "paths", "language"):
    expect(run("help", topic).stdout.startswith("# "), f"help {topic} is not a page")
# Unknown names: the nearest ones, and a failure status.
for wrong, near in (("Txet", "Text"), ("keydwn", "KeyDown"), ("LoadImg", "LoadImage"), ("ReadP", "ReadPixel")):
    r = run("help", wrong)
    expect(r.returncode == 1 and near in r.stderr and not r.stdout, f"help {wrong}: {r.returncode} {r.stderr!r}")
expect(run("help", "a", "b").returncode == 2, "help with two names is not a usage error")

# The committed pages are the generated ones.
generated = os.path.join(work, "reference")
shutil.rmtree(generated, ignore_errors=True)
r = run("reference", "-o", generated)
expect(r.returncode == 0, f"reference failed: {r.stderr}")
committed = os.path.join(source, "docs", "reference")
names = sorted(os.listdir(generated))
expect(names == sorted(os.listdir(committed)) if os.path.isdir(committed) else False,
       "docs/reference/ holds other files than `krandle reference` writes")
for name in names:
    if not filecmp.cmp(os.path.join(generated, name), os.path.join(committed, name), shallow=False):
        failures.append(f"docs/reference/{name} is out of date: run `krandle reference -o docs/reference`")

# Every example compiles: one program per module, each example the body of a function of its own (a
# compile takes seconds under emulation), and a diagnostic's line tells which example it is in.
examples = os.path.join(work, "examples")
os.makedirs(examples, exist_ok=True)
for module in sorted(os.listdir(os.path.join(source, "commands"))):
    path = os.path.join(source, "commands", module, "reference.md")
    if not os.path.exists(path):
        continue
    program, owners = [], []  # owners: the example of each line of the program
    for section in re.split(r"^## ", open(path).read(), flags=re.M)[1:]:
        name = section.split("\n", 1)[0].strip()
        for n, code in enumerate(re.findall(r"```basic\n(.*?)```", section, flags=re.S)):
            lines = [f"Function Example{len(owners)}()"] + code.rstrip("\n").split("\n") + ["End Function"]
            program += lines
            owners += [name] * len(lines)
    bb = os.path.join(examples, module + ".bb")
    with open(bb, "w") as f:
        f.write("\n".join(program) + "\n")
    r = run("compile", "--check", bb)
    if r.returncode != 0:
        bad = sorted({owners[int(m) - 1] for m in re.findall(r"\.bb:(\d+):\d+: error", r.stderr)})
        failures.append(f"examples of {module} that do not compile: {', '.join(bad)}\n{r.stderr}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
