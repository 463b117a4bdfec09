#!/usr/bin/env python3
"""The compiler's error messages: each case is a program and the diagnostic it must produce first
(file:line:column: error: message); later ones may follow where the parser resumes, checked with `krandle compile --check` (the front end and the C
text; no gcc). A case that wants a warning compiles, and the warning is among its diagnostics. The cases of
ONE_ERROR must give that error and no other (one mistake, one error). Usage: basic_compile_errors.py KRANDLE"""
import os, subprocess, sys, tempfile

CASES = [
    # (program, "line:column: message")
    ('x = 1 +\n', '1:8: error: expected a value'),
    ('Print "a\n', '1:7: warning: string without closing quote: the rest of the line is taken as the string'),
    ('x = 1 @ 2\n', '1:7: error: unexpected character'),
    ('x = 99999999999\n', '1:5: error: integer literal too large'),
    ('y$ = "a"\ny# = 2\n', '2:1: error: \'y\' is a string variable; this suffix makes it a float'),
    ('Foo 1\n', '1:1: error: unknown function, command or array \'Foo\''),
    ('If 1\nx = 2\n', '1:1: error: missing End If'),
    ('While 1\n', '1:1: error: missing Wend'),
    ('For i = 1 To 2\n', '1:1: error: missing Next'),
    ('Repeat\n', '1:1: error: missing Until or Forever'),
    ('Select 1\nCase 1\n', '1:1: error: missing End Select'),
    ('Wend\n', '1:1: error: \'Wend\' without its opening statement'),
    ('If 1\nNext\nEndIf\n', '2:1: error: \'Next\' does not close this block (missing End If)'),
    ('Exit\n', '1:1: error: Exit outside a loop'),
    ('Goto nowhere\n', '1:1: error: label \'nowhere\' is not defined here'),
    ('.a\n.a\n', '2:1: error: label \'a\' is defined twice'),
    ('F()\nFunction F()\nGosub x\nEnd Function\n.x\n', '3:1: error: Gosub only in the main program'),
    ('Return 5\n', '1:8: error: Return with a value only in a function'),
    ('Restore nowhere\n', '1:1: error: label \'nowhere\' is not defined in the main program'),
    ('Function F()\nFunction G()\nEnd Function\nEnd Function\n', '2:1: error: a Function cannot stand inside a block or another function'),
    ('Function Cls()\nEnd Function\n', '1:1: error: \'Cls\' is a command and cannot be redefined'),
    ('Function Str()\nEnd Function\n', '1:1: error: \'Str\' is built into the language and cannot be redefined'),
    ('Function F()\nEnd Function\nFunction f()\nEnd Function\n', '3:1: error: function \'f\' is defined twice'),
    ('Type T\nEnd Type\nType T\nEnd Type\n', '3:1: error: type \'T\' is defined twice'),
    ('Type T\nField a, a\nEnd Type\n', '2:10: error: field \'a\' is declared twice'),
    ('Type T\nx = 1\nEnd Type\n', '2:1: error: expected Field or End Type'),
    ('Field x\n', '1:1: error: Field only inside a Type'),
    ('a.Nope = Null\n', '1:1: error: unknown type \'nope\''),
    ('Type T\nField x\nEnd Type\nt.T = New T\nt\\y = 1\n', '5:2: error: type T has no field \'y\''),
    ('x = 1\nx\\y = 2\n', '2:1: error: a field needs an object of a custom type here, not an integer'),
    ('Type A\nEnd Type\nType B\nEnd Type\na.A = New B\n', '5:7: error: an object of type b where an object of type a is expected'),
    ('Type A\nEnd Type\nx = New A\n', '3:5: error: an object does not convert to an integer (use Handle or Str)'),
    ('Type A\nEnd Type\na.A = 5\n', '3:7: error: an integer does not convert to an object (use Object.a)'),
    ('Type A\nEnd Type\na.A = New A\nx = a + 1\n', '4:7: error: an object cannot take part in \'+\''),
    ('Type A\nEnd Type\na.A = New A\nx = a < Null\n', '4:7: error: objects compare only with = and <>'),
    ('Type A\nEnd Type\na.A = New A\nx = a = 1\n', '4:7: error: an object can only be compared with an object or Null'),
    ('Const C = 1\nC = 2\n', '2:1: error: \'C\' is a constant'),
    ('x = 1\nConst C = x\n', '2:11: error: the value of a constant must be a constant expression'),
    ('Const C$ = 1\n', '1:12: error: the value does not match the constant\'s type'),
    ('Local a\nLocal a\n', '2:7: error: \'a\' is already declared here'),
    ('Global g\nGlobal g\n', '2:8: error: \'g\' is already declared'),
    ('F()\nFunction F()\nGlobal g\nEnd Function\n', '3:1: error: Global only at the top level of the program'),
    ('n = 3\nLocal v[n]\n', '2:9: error: the size of a vector must be an integer constant'),
    ('Local v[3]\nv = 1\n', '2:1: error: \'v\' is a vector: use an element, v[i]'),
    ('x = 1\nx[1] = 2\n', '2:1: error: \'x\' is not a vector'),
    ('Dim a(3)\na(1, 2) = 0\n', '2:1: error: array \'a\' has 1 dimension(s)'),
    ('Dim a(3)\nDim a(3, 3)\n', '2:5: error: array \'a\' is dimensioned differently elsewhere'),
    ('x = Cls()\n', '1:5: error: command \'Cls\' gives no value'),
    ('Color 1, 2\n', '1:1: error: \'Color\' needs a value for \'blue\''),
    ('Cls 1\n', '1:5: warning: \'Cls\' takes 0 values: the extra 1 is ignored'),
    ('F(1, 2)\nFunction F(a)\nEnd Function\n', '1:1: error: too many values for \'F\' (it takes 1)'),
    ('F()\nFunction F(a)\nEnd Function\n', '1:1: error: \'F\' needs a value for \'a\''),
    ('F()\nFunction F(a = x)\nEnd Function\n', '2:16: error: a default value must be a constant'),
    ('x = Str(1, 2)\n', '1:5: error: \'Str\' takes one value'),
    ('For s$ = 1 To 2\nNext\n', '1:5: error: a For loop counts with an integer or float variable'),
    ('n = 1\nFor i = 1 To 2 Step n\nNext\n', '2:21: error: the Step of a For loop must be a constant number'),
    ('Type A\nEnd Type\nx = 1\nFor x = Each A\nNext\n', '4:5: error: For Each needs a variable of type a'),
    ('Data x\n', '1:6: error: a Data item must be a constant number or string'),
    ('Type A\nField x\nEnd Type\na.A = New A\nRead a\n', '5:6: error: Read cannot fill an object'),
    ('x = -"a"\n', '1:5: error: a sign needs a number, not a string'),
    ('If = 1\n', '1:4: error: expected a value'),
    ('x = If\n', '1:5: error: unexpected \'If\''),
    ('Include "missing.bb"\n', '1:1: error: cannot open missing.bb (looked for '),
    ('Include "/dev/zero"\n', '1:1: error: cannot open'),  # a device is no source (its read never ended)
    ('Include "/"\n', '1:1: error: cannot open'),  # nor a directory (included as an empty file)
    ('x = ' + '(' * 300 + '1' + ')' * 300 + '\n', 'error: expression nested too deeply'),
    # A chain of operators is as deep a tree as nesting (20 000 terms overflowed the compiler's stack).
    ('x = ' + '+'.join(['1'] * 20000) + '\n', '1:2004: error: expression too long or nested too deeply'),
    ('Type T\nField f.T\nEnd Type\nt.T = New T\nx = t' + '\\f' * 5000 + '\n',
     'error: expression too long or nested too deeply'),
    # What a newcomer writes, and the hint at the right form.
    ('Colour 255, 0, 0\n', "1:1: error: unknown function, command or array 'Colour' (did you mean Color?)"),
    ('w = CreateWindow("Tool", 0, 0, 320, 200)\n',
     "1:5: error: 'CreateWindow' is a window or gadget command: Krandle has no GUI commands"),
    ('If KeyHit 1 Then End\n', "1:4: error: 'KeyHit' gives a value: in an expression its arguments go in "
     "parentheses, KeyHit(1)"),
    ('x = (1 + 2))\n', "1:12: error: ')' without its '('"),
    ('x = 1 2\n', "1:7: error: unexpected '2' after the statement (expected ':' or the end of the line)"),
    ('Print a "b"\n', '1:9: error: unexpected "b" after the statement'),
    ('Type T\nField a = x\nEnd Type\nt.T = New T\n', '2:11: error: the initial value of a field must be a constant'),
    ('Type T\nField v[2] = 1\nEnd Type\n', '2:14: error: a vector cannot be given a value'),
    ('Function F(v[2] = 1)\nEnd Function\n', '1:19: error: a vector parameter cannot have a default'),
    ('Type N\nField nxt.N, x\nEnd Type\nn.N = New N\nn\\x.N = Null\n',
     "5:2: error: field 'x' is an integer; this suffix makes it an object of type n"),
]

ONE_ERROR = [
    # A vector parameter given something else, or a vector of another size or type.
    ('Function Sum(v[3])\nEnd Function\nx = 5\nDebugLog Sum(x)\n',
     "4:14: error: 'Sum' takes a vector of 4 integers for 'v' (a Local, Global or field vector)"),
    ('Function Sum(v[3])\nEnd Function\nLocal w#[5]\nSum(w)\n',
     "4:5: error: 'Sum' takes a vector of 4 integers for 'v'; this one holds 6 floats"),
    # A vector whose size is refused, then used.
    ('n = 3\nType T\nField item[n]\nEnd Type\nt.T = New T\nt\\item[1] = 2\nx = t\\item[0]\n',
     '3:12: error: the size of a vector must be an integer constant'),
    ('n = 3\nLocal v[n]\nv[1] = 2\nx = v[1]\n', '2:9: error: the size of a vector must be an integer constant'),
    # An array declared as a Local, then used.
    ('Local arr(10)\narr(1) = 5\nx = arr(1)\n',
     '1:10: error: only Dim makes an array: Dim arr(...) for an array, or arr[...] for a vector'),
    # A block whose header is refused: its body and its end are read all the same.
    ('While KeyHit 1\n  x = x + 1\nWend\n', "1:7: error: 'KeyHit' gives a value: in an expression its arguments go "
     "in parentheses, KeyHit(1)"),
    ('If KeyDown 2 Then\n  z = 1\nElse\n  z = 2\nEndIf\n', "1:4: error: 'KeyDown' gives a value"),
    ('For i = 1 To\n  y = 2\nNext\n', '1:13: error: expected a value'),
    ('Function F(a b)\n  Return a\nEnd Function\nx = F(1)\n', "1:14: error: expected ')'"),
    # A name that does not exist, used again and again.
    ('a.Nope = Null\nb.Nope = a\n', "1:1: error: unknown type 'nope'"),
    ('Foo 1\nFoo 2\nx = Foo(3)\n', "1:1: error: unknown function, command or array 'Foo'"),
    ('SetGadgetText g, "a"\nSetGadgetText g, "b"\n', "1:1: error: 'SetGadgetText' is a window or gadget command"),
]


def check_lint(krandle, work):
    """Reading a local that nothing assigned yet is an idiom: no warning by default, one with --warn."""
    path = os.path.join(work, "lint.bb")
    with open(path, "w") as f:
        f.write("F()\nFunction F()\n  DebugLog total\nEnd Function\n")
    want = path + ":3:12: warning: 'total' is read before anything is assigned to it"
    plain = subprocess.run([krandle, "compile", "--check", path], capture_output=True, text=True, timeout=60)
    warned = subprocess.run([krandle, "compile", "--check", "--warn", path], capture_output=True, text=True,
                            timeout=60)
    if plain.returncode or warned.returncode or "warning" in plain.stderr or want not in warned.stderr:
        print("FAIL: --warn: got %r and %r" % (plain.stderr, warned.stderr))
        return 1
    return 0


def check_include_places(krandle, work):
    """An include found nowhere names both places it was looked for: beside the including file and beside
    the main program."""
    os.makedirs(os.path.join(work, "sub"), exist_ok=True)
    with open(os.path.join(work, "sub", "a.bb"), "w") as f:
        f.write('Include "b.bb"\n')
    path = os.path.join(work, "main.bb")
    with open(path, "w") as f:
        f.write('Include "sub/a.bb"\n')
    r = subprocess.run([krandle, "compile", "--check", path], capture_output=True, text=True, timeout=60)
    want = "error: cannot open b.bb (looked for %s, %s)" % (os.path.join(work, "sub", "b.bb"),
                                                           os.path.join(work, "b.bb"))
    if r.returncode != 1 or want not in r.stderr:
        print("FAIL: include places: want %s\n  got %s" % (want, r.stderr))
        return 1
    return 0


def check_large_reports(krandle, work):
    """A source that is no program (an error on every line, or one very long line) gives a report of a
    bounded size in time proportional to the source: the first 100 diagnostics, a line saying the rest
    are not shown, and the full count; a long line is quoted around the column with the caret under it."""
    failures = 0
    path = os.path.join(work, "noise.bb")
    with open(path, "w") as f:
        f.write("x = (\n" * 5000)
    r = subprocess.run([krandle, "compile", "--check", path], capture_output=True, text=True, timeout=120)
    lines = r.stderr.splitlines()
    shown = [l for l in lines if ": error: " in l]
    if (r.returncode != 1 or len(shown) != 100 or not shown[-1].startswith(path + ":100:6: error:") or
            "too many errors and warnings: the rest are not shown" not in lines or "5000 errors" not in lines):
        failures += 1
        print("FAIL: 5000 errors: got (exit %d) %d shown, last lines %r" % (r.returncode, len(shown), lines[-3:]))
    with open(path, "w") as f:
        f.write("x = " + "a + " * 1000 + "@\n")
    r = subprocess.run([krandle, "compile", "--check", path], capture_output=True, text=True, timeout=120)
    lines = r.stderr.splitlines()
    at = [i for i, l in enumerate(lines) if l.startswith(path + ":1:4005: error: unexpected character")]
    ok = r.returncode == 1 and at and at[0] + 2 < len(lines)
    if ok:
        quoted, caret = lines[at[0] + 1], lines[at[0] + 2]
        ok = (len(quoted) < 200 and quoted.startswith(" ...") and caret.endswith("^") and
              quoted[len(caret) - 1] == "@")
    if not ok:
        failures += 1
        print("FAIL: long line: got (exit %d):\n%s" % (r.returncode, r.stderr[:2000]))
    # The longest chain allowed still compiles (through gcc) and adds up.
    with open(path, "w") as f:
        f.write("x = " + "+".join(["1"] * 1000) + "\nIf x <> 1000 Then RuntimeError \"sum\"\n")
    r = subprocess.run([krandle, "run", path], capture_output=True,
                       text=True, timeout=300)
    if r.returncode != 0:
        failures += 1
        print("FAIL: a sum of 1000 terms: got (exit %d):\n%s" % (r.returncode, r.stderr[:2000]))
    return failures


def check_tool_files(krandle, work):
    """`krandle compile GAME.bb` without -o writes GAME.kmod beside the source and says so; a source that
    cannot be opened is reported by the command the user ran (not always as "krandle compile"), with why."""
    failures = 0
    path = os.path.join(work, "Game.bb")
    with open(path, "w") as f:
        f.write('DebugLog "compiled"\n')
    kmod = os.path.join(work, "Game.kmod")
    r = subprocess.run([krandle, "compile", path], capture_output=True, text=True, timeout=300)
    if r.returncode != 0 or not os.path.exists(kmod) or r.stdout != "krandle compile: wrote %s\n" % kmod:
        failures += 1
        print("FAIL: compile without -o: exit %d, %r %r, %s" % (r.returncode, r.stdout, r.stderr,
                                                              "written" if os.path.exists(kmod) else "no Game.kmod"))
    missing = os.path.join(work, "nothere.bb")
    for command in (["run"], ["compile"], ["bind", missing, "-o", os.path.join(work, "bound")]):
        args = [krandle] + command + ([] if len(command) > 1 else [missing])
        r = subprocess.run(args, capture_output=True, text=True, timeout=60)
        want = "krandle %s: cannot open %s: No such file or directory\n" % (command[0], missing)
        if r.returncode != 1 or r.stderr != want:
            failures += 1
            print("FAIL: krandle %s of a missing source: exit %d, %r (want %r)" % (command[0], r.returncode,
                                                                                  r.stderr, want))
    return failures


def main():
    krandle = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for program, want in CASES + [(p, w) for p, w in ONE_ERROR]:
            path = os.path.join(work, "case.bb")
            with open(path, "w") as f:
                f.write(program)
            r = subprocess.run([krandle, "compile", "--check", path], capture_output=True, text=True, timeout=60)
            errors = [l for l in r.stderr.splitlines() if ": error: " in l]
            if ": warning: " in want:
                ok = r.returncode == 0 and not errors and path + ":" + want in r.stderr
            else:
                ok = r.returncode == 1 and len(errors) >= 1 and (path + ":" + want in errors[0] or
                                                                 (want.startswith("error:") and want in errors[0]))
                ok = ok and (len(errors) == 1 or (program, want) not in ONE_ERROR)
            if not ok:
                failures += 1
                print("FAIL: %r\n  want %s\n  got (exit %d):\n%s" % (program[:80], want, r.returncode, r.stderr))
        failures += check_large_reports(krandle, work)
        failures += check_lint(krandle, work)
        failures += check_include_places(krandle, work)
        failures += check_tool_files(krandle, work)
    print("%d cases, %d failed" % (len(CASES) + len(ONE_ERROR), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
