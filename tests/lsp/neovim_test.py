#!/usr/bin/env python3
"""Neovim's built-in language client, headless, against krandle lsp (tests/lsp/neovim_client.lua).

usage: neovim_test.py KRANDLE FIXTURES_DIR WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

KRANDLE, FIXTURES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
TIMEOUT = 600 * int(os.environ.get("KRANDLE_TEST_TIMEOUT_SCALE", "1"))


def place(lines, needle, offset=0):
    for number, line in enumerate(lines):
        if needle in line:
            return [number, line.index(needle) + offset]
    raise ValueError(needle)


def main():
    work = os.path.join(WORK, "neovim")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(FIXTURES, work)
    main_file = os.path.join(work, "main.bb")
    with open(main_file) as f:
        lines = f.read().split("\n")
    # A mistake for the client to show: a call with one value too many.
    broken = "MoveShip player, 1, 2, 3"
    lines.insert(len(lines) - 1, broken)
    with open(main_file, "w") as f:
        f.write("\n".join(lines))
    places = {
        "completion": place(lines, "Text 10", len("Te")),
        "hover": place(lines, "Text 10"),
        "definition": place(lines, "MakeShape(3)"),
        "signature": place(lines, "Text 10, 20,", len("Text 10, 20, ")),
        "broken_line": place(lines, broken)[0],
    }
    result_path = os.path.join(work, "result.json")
    env = dict(os.environ, KRANDLE=KRANDLE, KRANDLE_LSP_FILE=main_file, KRANDLE_LSP_RESULT=result_path,
               KRANDLE_LSP_PLACES=json.dumps(places), XDG_CONFIG_HOME=work, XDG_DATA_HOME=work,
               XDG_STATE_HOME=work, XDG_CACHE_HOME=work)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "neovim_client.lua")
    run = subprocess.run(["nvim", "--headless", "--clean", "-n", "-c", "luafile " + script], env=env,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    if not os.path.exists(result_path):
        sys.exit("Neovim wrote no result (status %d)\n%s\n%s" % (run.returncode, run.stdout.decode(errors="replace"),
                                                                  run.stderr.decode(errors="replace")))
    with open(result_path) as f:
        result = json.load(f)
    print(json.dumps(result, indent=1)[:4000])
    assert "failure" not in result, result.get("failure")
    diagnostics = result["diagnostics"]
    assert len(diagnostics) == 1, diagnostics
    d = diagnostics[0]
    assert d["lnum"] == places["broken_line"] and d["col"] == 0 and d["end_col"] == len("MoveShip"), d
    assert d["severity"] == 1 and "too many values for 'MoveShip'" in d["message"], d
    labels = {item["label"]: item.get("detail") for item in result["completion"]}
    assert labels.get("Text") == "Text x, y, text$ [, centre_x = 0, centre_y = 0]", labels
    assert "Text x, y, text$" in result["hover"], result["hover"]
    definition = result["definition"]
    if isinstance(definition, list):
        definition = definition[0]
    assert definition["uri"].endswith("/shapes.bb"), definition
    assert definition["range"]["start"] == {"line": 5, "character": 9}, definition
    assert result["references"] == 2, result["references"]
    assert result["signature"] == {"label": "Text x, y, text$ [, centre_x = 0, centre_y = 0]", "active": 2}
    assert result["cleared"] is True
    print("Neovim's client: diagnostics, completion, hover, definition, references and signature help all as expected")


if __name__ == "__main__":
    main()
