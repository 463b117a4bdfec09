// The editor grammar (editors/vscode/syntaxes/krandle.tmLanguage.json) checked with a real TextMate
// tokenizer, vscode-textmate on the Oniguruma engine, on the demo's source: every keyword and command
// gets its scope, declarations and fields get theirs, comments and strings swallow what they hold, and
// the grammar's command list is the run-time's.
//
// usage: node grammar_test.js GRAMMAR DEMO.bb KRANDLE WORK_DIR
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const { installPackages } = require('../node_packages');

const [grammarPath, demoPath, krandle, work] = process.argv.slice(2);

const KEYWORDS = ['if', 'then', 'else', 'elseif', 'endif', 'end', 'while', 'wend', 'repeat', 'until', 'forever',
  'for', 'to', 'step', 'next', 'each', 'exit', 'goto', 'gosub', 'return', 'select', 'case', 'default', 'global',
  'local', 'const', 'dim', 'data', 'read', 'restore', 'delete', 'insert', 'include', 'function', 'type', 'field',
  'new', 'first', 'last', 'after', 'before', 'and', 'or', 'xor', 'not', 'mod', 'shl', 'shr', 'sar', 'null', 'true',
  'false', 'pi', 'stop', 'object'];

// Command names from `krandle symbols` (one declaration a line: "%KeyDown%key").
function runtimeCommands() {
  const out = childProcess.execFileSync(krandle, ['symbols'], { encoding: 'latin1' });
  const names = new Set();
  for (const line of out.split('\n')) {
    const m = /^[%#$]?([A-Za-z][A-Za-z0-9]*)/.exec(line.trim());
    if (m) names.add(m[1].toLowerCase());
  }
  return names;
}

async function main() {
  const modules = installPackages(__dirname, work);
  const vsctm = require(path.join(modules, 'vscode-textmate'));
  const oniguruma = require(path.join(modules, 'vscode-oniguruma'));
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma', 'release', 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const grammarText = fs.readFileSync(grammarPath, 'utf8');
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async (scope) => (scope === 'source.krandle' ? vsctm.parseRawGrammar(grammarText, grammarPath) : null),
  });
  const grammar = await registry.loadGrammar('source.krandle');
  assert(grammar, 'the grammar did not load');

  // The command list in the grammar is the run-time's, no more and no less.
  const listed = /\(\?i\)\\b\(([^)]*)\)\\b/.exec(JSON.parse(grammarText).repository.commands.match)[1].split('|');
  const commands = runtimeCommands();
  assert(commands.size > 250, `krandle symbols listed ${commands.size} commands`);
  assert.deepStrictEqual([...new Set(listed.map((n) => n.toLowerCase()))].sort(), [...commands].sort());

  // Every token of the demo.
  const lines = fs.readFileSync(demoPath, 'latin1').split(/\r?\n/);
  const tokens = [];
  let stack = vsctm.INITIAL;
  lines.forEach((line, number) => {
    const r = grammar.tokenizeLine(line, stack);
    for (const t of r.tokens) {
      tokens.push({ line: number + 1, text: line.substring(t.startIndex, t.endIndex), before: line.substring(0, t.startIndex), scopes: t.scopes });
    }
    stack = r.ruleStack;
  });
  const has = (t, part) => t.scopes.some((s) => s.includes(part));
  let keywords = 0, calls = 0;
  for (const t of tokens) {
    const where = `line ${t.line}, '${t.text}': ${t.scopes.join(' ')}`;
    const inText = has(t, 'comment') || has(t, 'string');
    if (t.before.replace(/"[^"]*"/g, '').includes(';')) assert(has(t, 'comment'), 'after ; but not a comment: ' + where);
    for (const word of t.text.split(/[^A-Za-z0-9_]+/).filter((w) => w)) {
      const lower = word.toLowerCase();
      if (inText || /[.\\]\s*$/.test(t.before)) continue;
      if (KEYWORDS.includes(lower)) {
        keywords++;
        assert(has(t, 'keyword') || has(t, 'storage') || has(t, 'constant.language'), 'keyword without its scope: ' + where);
      } else if (commands.has(lower)) {
        calls++;
        assert(has(t, 'support.function'), 'command without its scope: ' + where);
      }
    }
  }
  assert(keywords > 100 && calls > 50, `only ${keywords} keywords and ${calls} commands seen`);

  // Particular places: (text on the line, token, scope it must have).
  const expected = [
    ['Type Faller', 'Faller', 'entity.name.type.krandle'],
    ['Function Respawn(f.Faller)', 'Respawn', 'entity.name.function.krandle'],
    ['Function Respawn(f.Faller)', 'Faller', 'entity.name.type.krandle'],
    ['  f\\x = Rand(16, WIDTH - 16)', 'x', 'variable.other.member.krandle'],
    ['  f\\x = Rand(16, WIDTH - 16)', '16', 'constant.numeric.decimal.krandle'],
    ['AppTitle "Star Catcher"', 'Star Catcher', 'string.quoted.double.krandle'],
    ['  Field rock          ; 1 for a rock, 0 for a star', '; 1 for a rock, 0 for a star', 'comment.line.semicolon.krandle'],
    ['End Function', 'End Function', 'keyword.control.end.krandle'],
    ['End Type', 'End Type', 'keyword.control.end.krandle'],
    ['Const WIDTH = 640, HEIGHT = 480', '640', 'constant.numeric.decimal.krandle'],
    ['Global skyX[SKY - 1], skyY[SKY - 1]', 'Global', 'storage.type.krandle'],
  ];
  for (const [line, text, scope] of expected) {
    const found = tokens.filter((t) => lines[t.line - 1] === line && t.text === text);
    assert(found.length > 0, `no token '${text}' on the line '${line}'`);
    for (const t of found) assert(t.scopes.includes(scope), `'${text}' on '${line}': ${t.scopes.join(' ')}, not ${scope}`);
  }
  // A string or a comment never runs past its line.
  assert.deepStrictEqual(grammar.tokenizeLine('x$ = "open', vsctm.INITIAL).ruleStack.depth, 1);
  console.log(`grammar: ${tokens.length} tokens of ${lines.length} lines, ${keywords} keywords and ${calls} commands scoped`);
  console.log('1 passed, 0 failed');
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
