#!/usr/bin/env python3
"""krandle lsp spoken to over a pipe: JSON-RPC messages in, answers and diagnostics checked.

usage: protocol_test.py KRANDLE FIXTURES_DIR WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

KRANDLE, FIXTURES, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
TIMEOUT = 120 * int(os.environ.get("KRANDLE_TEST_TIMEOUT_SCALE", "1"))


def uri(path):
    return "file://" + path.replace(" ", "%20")


class Client:
    """A language client on the server's standard input and output."""

    def __init__(self, capabilities=None):
        self.proc = subprocess.Popen([KRANDLE, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self.next_id = 0
        self.diagnostics = {}
        if capabilities is not None:
            self.initialize(capabilities)

    def initialize(self, capabilities):
        result = self.request("initialize", {"processId": None, "rootUri": None, "capabilities": capabilities})
        self.notify("initialized", {})
        return result

    def open(self, path_or_uri, text):
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri(path_or_uri) if path_or_uri.startswith("/") else path_or_uri, "languageId": "krandle",
            "version": 1, "text": text}})

    def send_raw(self, body):
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def send(self, message):
        self.send_raw(json.dumps(message).encode())

    def read(self):
        length = None
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise EOFError("the server closed its output; stderr: " + self.proc.stderr.read().decode())
            line = line.strip()
            if not line:
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        message = json.loads(self.proc.stdout.read(length))
        if message.get("method") == "textDocument/publishDiagnostics":
            self.diagnostics[message["params"]["uri"]] = message["params"]["diagnostics"]
        return message

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        return self.answer(self.next_id)

    def answer(self, id):
        while True:
            message = self.read()
            if message.get("id") == id and "method" not in message:
                if "error" in message:
                    return message
                return message["result"]

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def wait_diagnostics(self, uri, until=None):
        """The next diagnostics published for a document; with `until`, the first that satisfy it (the
        server publishes whenever it is idle, so a burst of changes may show states on the way)."""
        self.diagnostics.pop(uri, None)
        while uri not in self.diagnostics or (until and not until(self.diagnostics[uri])):
            self.read()
        return self.diagnostics[uri]

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        status = self.proc.wait(timeout=TIMEOUT)
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            stream.close()
        return status


def position(text, needle, offset=0, nth=0):
    """(line, character) of the n-th occurrence of needle in text, plus offset characters."""
    at = -1
    for _ in range(nth + 1):
        at = text.index(needle, at + 1)
    line = text.count("\n", 0, at)
    return {"line": line, "character": at - (text.rfind("\n", 0, at) + 1) + offset}


def open_fixture(self, name):
    """A fresh copy of the fixture program in WORK/name, its main file open in a new server: sets dir,
    main, shapes, text and client on `self`; returns the main file's first diagnostics."""
    self.dir = os.path.join(WORK, name)
    shutil.rmtree(self.dir, ignore_errors=True)
    shutil.copytree(FIXTURES, self.dir)
    self.main = os.path.join(self.dir, "main.bb")
    self.shapes = os.path.join(self.dir, "shapes.bb")
    with open(self.main) as f:
        self.text = f.read()
    self.client = Client({})
    self.client.open(self.main, self.text)
    return self.client.wait_diagnostics(uri(self.main))


class Protocol(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.opened = open_fixture(cls, "program")

    @classmethod
    def tearDownClass(cls):
        cls.client.close()

    def at(self, method, needle, offset=0, nth=0, **extra):
        params = {"textDocument": {"uri": uri(self.main)}, "position": position(self.text, needle, offset, nth)}
        params.update(extra)
        return self.client.request(method, params)

    def test_clean_program_has_no_diagnostics(self):
        self.assertEqual(self.opened, [])

    def test_definitions(self):
        cases = [
            # (text at the cursor, nth occurrence, file, text of the declared name's line)
            ("MoveShip player", 0, self.main, "Function MoveShip("),
            ("MakeShape(3)", 0, self.shapes, "Function MakeShape.Shape("),
            ("score + 1", 0, self.main, "Global score"),
            ("speed\n", 0, self.main, "  Local speed#"),
            ("Ship = New", 0, self.main, "Type Ship"),
            ("start\n", 1, self.main, ".start"),
            ("shape = MakeShape", 0, self.main, "  Field shape.Shape"),  # a field through a global's type
        ]
        for needle, nth, path, declared in cases:
            with self.subTest(needle=needle):
                location = self.at("textDocument/definition", needle, nth=nth)
                self.assertEqual(location["uri"], uri(path))
                with open(path) as f:
                    lines = f.read().split("\n")
                start = location["range"]["start"]
                self.assertTrue(lines[start["line"]].startswith(declared), lines[start["line"]])
                name = needle.split()[0].split("(")[0].split("\n")[0]
                end = location["range"]["end"]["character"]
                self.assertEqual(lines[start["line"]][start["character"]:end].lower(), name.lower())

    def test_references(self):
        cases = [("score = score", 4), ("start\n", 2), ("player,", 4), ("dx *", 2), ("x = s", 3)]
        for needle, count in cases:
            with self.subTest(needle=needle):
                found = self.at("textDocument/references", needle, context={"includeDeclaration": True})
                self.assertEqual(len(found), count, found)
        without = self.at("textDocument/references", "score = score", context={"includeDeclaration": False})
        self.assertEqual(len(without), 3)

    def test_hover(self):
        text = self.at("textDocument/hover", "Text 10")["contents"]["value"]
        self.assertIn("Text x, y, text$ [, centre_x = 0, centre_y = 0]", text)
        self.assertIn("Draws a text", text)  # the command's reference entry
        self.assertIn("See also:", text)
        self.assertIn("Global player.Ship", self.at("textDocument/hover", "player\\shape")["contents"]["value"])
        shape = self.at("textDocument/hover", "MakeShape(3)")["contents"]["value"]
        self.assertIn("Function MakeShape.Shape(sides)", shape)
        self.assertIn("shapes.bb", shape)
        self.assertIsNone(self.at("textDocument/hover", "; The"))

    def complete(self, needle, offset, nth=0):
        result = self.at("textDocument/completion", needle, offset, nth)
        return {item["label"]: item for item in result["items"]}

    def test_completion(self):
        fields = self.complete("player\\name", len("player\\"))
        self.assertEqual(sorted(fields), ["name", "shape", "x", "y"])
        names = self.complete("MoveShip player", len("Mo"))
        self.assertIn("MoveShip", names)
        self.assertIn("MouseX", names)
        self.assertEqual(names["MouseX"]["detail"], "MouseX()")
        self.assertNotIn("score", names)
        draw = self.complete("Text 10", len("Te"))["Text"]
        self.assertEqual(draw["detail"], "Text x, y, text$ [, centre_x = 0, centre_y = 0]")
        self.assertIn("Draws a text", draw["documentation"]["value"])  # its summary; the entry on resolve
        whole = self.client.request("completionItem/resolve", draw)["documentation"]["value"]
        self.assertIn("See also:", whole)
        self.assertEqual(self.client.request("completionItem/resolve", {"label": "x"}), {"label": "x"})
        types = self.complete("Ship = New Ship", len("Ship = New S"))
        self.assertEqual(sorted(types), ["Shape", "Ship"])
        labels = self.complete("Goto start", len("Goto "))
        self.assertEqual(list(labels), ["start"])
        inside = self.complete("s\\y + dy", len("s\\y + d"))
        self.assertIn("dy", inside)
        self.assertIn("dx", inside)
        top = self.complete("Text 10", len("Text 10, 20, "))
        self.assertNotIn("dx", top)  # a parameter is seen only inside its function
        self.assertIn("player", top)

    def test_signature_help(self):
        cases = [
            ("Text 10, 20, player", len("Text 10, 20, "), "Text x, y, text$ [, centre_x = 0, centre_y = 0]", 2),
            ("MoveShip player, 1.5", len("MoveShip player, "), "MoveShip(s.Ship, dx#, dy# = 0)", 1),
            ("MakeShape(3)", len("MakeShape("), "MakeShape.Shape(sides)", 0),
        ]
        for needle, offset, label, active in cases:
            with self.subTest(needle=needle):
                help = self.at("textDocument/signatureHelp", needle, offset)
                signature = help["signatures"][0]
                self.assertEqual(signature["label"], label)
                self.assertEqual(help["activeParameter"], active)
                start, end = signature["parameters"][active]["label"]
                self.assertNotIn(",", label[start:end])
        self.assertIsNone(self.at("textDocument/signatureHelp", "score = 0", len("score = ")))

    def test_document_symbols(self):
        symbols = self.client.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(self.main)}})
        names = {s["name"]: s for s in symbols}
        self.assertEqual(sorted(names), ["LIVES", "MoveShip", "Ship", "grid", "player", "score", "start"])
        self.assertEqual([c["name"] for c in names["Ship"]["children"]], ["x", "y", "name", "shape"])
        self.assertEqual(names["MoveShip"]["kind"], 12)


class Editing(unittest.TestCase):
    """Diagnostics follow the text as it changes, unsaved included files included."""

    def setUp(self):
        self.assertEqual(open_fixture(self, "editing"), [])

    def tearDown(self):
        self.assertEqual(self.client.close(), 0)

    def edit(self, doc, version, start, end, text):
        self.client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri(doc), "version": version},
            "contentChanges": [{"range": {"start": start, "end": end}, "text": text}]})

    def test_error_appears_and_goes(self):
        # "MoveShip player, 1.5" becomes "MoveShip player, 1.5, 2, 3": too many values.
        end = position(self.text, "MoveShip player, 1.5", len("MoveShip player, 1.5"))
        self.edit(self.main, 2, end, end, ", 2, 3")
        found = self.client.wait_diagnostics(uri(self.main))
        self.assertEqual(len(found), 1, found)
        self.assertEqual(found[0]["severity"], 1)
        self.assertIn("too many values for 'MoveShip'", found[0]["message"])
        start = found[0]["range"]["start"]
        self.assertEqual(start["line"], end["line"])
        # Undo it keystroke by keystroke: the burst is analysed once it is all in, and ends clean.
        for version, cut in enumerate(range(6, 0, -1), start=3):
            self.edit(self.main, version, {"line": end["line"], "character": end["character"] + cut - 1},
                      {"line": end["line"], "character": end["character"] + cut}, "")
        self.assertEqual(self.client.wait_diagnostics(uri(self.main), until=lambda d: d == []), [])

    def test_error_warning_and_utf16_columns(self):
        line = self.text.count("\n")
        self.edit(self.main, 2, {"line": line, "character": 0}, {"line": line, "character": 0},
                  'name$ = "h\u00e9llo \U0001F680" : Print Unknown(1)\nFunction Warned()\n  HidePointer 5\nEnd Function\n')
        found = sorted(self.client.wait_diagnostics(uri(self.main)), key=lambda d: d["range"]["start"]["line"])
        self.assertEqual([(d["severity"], d["message"]) for d in found], [
            (1, "unknown function, command or array 'Unknown'"),
            (2, "'HidePointer' takes 0 values: the extra 1 is ignored")])
        # Characters count UTF-16 units: the accent is one, the rocket two.
        col = len('name$ = "hello xx" : Print ')
        self.assertEqual(found[0]["range"], {"start": {"line": line, "character": col},
                                             "end": {"line": line, "character": col + len("Unknown")}})
        self.assertEqual(found[1]["range"]["start"], {"line": line + 2, "character": 14})

    def test_unsaved_include_wins_over_disk(self):
        with open(self.shapes) as f:
            shapes = f.read()
        self.client.open(self.shapes, shapes)
        self.assertEqual(self.client.wait_diagnostics(uri(self.main)), [])
        # Rename the function in the editor only: the main file's call no longer finds it.
        at = position(shapes, "MakeShape.Shape", len("MakeShape"))
        self.edit(self.shapes, 2, at, at, "2")
        found = self.client.wait_diagnostics(uri(self.main))
        self.assertEqual([d["message"] for d in found],
                         ["unknown function, command or array 'MakeShape' (did you mean MakeShape2?)"])
        # Definition from the main file reaches the unsaved text.
        location = self.client.request("textDocument/definition", {
            "textDocument": {"uri": uri(self.shapes)}, "position": {"line": at["line"], "character": 10}})
        self.assertEqual(location["uri"], uri(self.shapes))
        # Closing it without saving puts the file on disk back.
        self.client.notify("textDocument/didClose", {"textDocument": {"uri": uri(self.shapes)}})
        self.assertEqual(self.client.wait_diagnostics(uri(self.main)), [])

    def test_errors_in_an_included_file_go_to_it(self):
        with open(self.shapes, "a") as f:
            f.write("Function Broken(\n")
        self.edit(self.main, 2, {"line": 0, "character": 0}, {"line": 0, "character": 0}, " ")
        found = self.client.wait_diagnostics(uri(self.shapes))
        # The broken header, and the function it opens running to the end of the file.
        self.assertEqual([(d["message"], d["range"]["start"]["line"]) for d in found],
                         [("expected a name", 10), ("missing End Function", 10)])


class BadInput(unittest.TestCase):
    """Mistakes of the client get errors, never a crash or a hang."""

    def test_errors_and_recovery(self):
        client = Client()
        client.send({"jsonrpc": "2.0", "id": 1, "method": "textDocument/hover", "params": {}})
        self.assertEqual(client.answer(1)["error"]["code"], -32002)  # before initialize
        client.initialize({})
        client.send_raw(b"{not json")
        self.assertEqual(client.read()["error"]["code"], -32700)
        # Nested past any real message: refused before the JSON library recurses through it.
        client.send_raw(b'{"jsonrpc":"2.0","id":9,"method":"completionItem/resolve","params":{"label":"x","data":' +
                        b"[" * 200000 + b"]" * 200000 + b"}}")
        self.assertEqual(client.read()["error"]["code"], -32700)
        self.assertEqual(client.request("no/such/method", {})["error"]["code"], -32601)
        self.assertEqual(client.request("textDocument/hover", {"textDocument": 3})["error"]["code"], -32602)
        self.assertIsNone(client.request("textDocument/hover", {
            "textDocument": {"uri": "file:///not/open.bb"}, "position": {"line": 0, "character": 0}}))
        # A position far past the text lands at its end.
        client.open("untitled:Untitled-1", "Print 1\n")
        self.assertEqual(client.wait_diagnostics("untitled:Untitled-1"), [])
        client.notify("textDocument/didChange", {"textDocument": {"uri": "untitled:Untitled-1", "version": 2},
                                                 "contentChanges": [{"range": {
                                                     "start": {"line": 99, "character": 99},
                                                     "end": {"line": 0, "character": 7}}, "text": ""}]})
        self.assertEqual(client.wait_diagnostics("untitled:Untitled-1"), [])
        self.assertEqual(client.close(), 0)

    def test_huge_length_is_refused(self):
        client = Client({})
        client.proc.stdin.write(b"Content-Length: 99999999999999\r\n\r\n{}")
        client.proc.stdin.close()
        self.assertEqual(client.proc.wait(timeout=TIMEOUT), 1)
        self.assertIn(b"bytes (the limit is", client.proc.stderr.read())
        client.proc.stdout.close()
        client.proc.stderr.close()

    def test_exit_without_shutdown_fails(self):
        client = Client({})
        client.notify("exit", None)
        self.assertEqual(client.proc.wait(timeout=TIMEOUT), 1)
        for stream in (client.proc.stdin, client.proc.stdout, client.proc.stderr):
            stream.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
