// krandle dap driven by a real Debug Adapter Protocol client (@vscode/debugadapter-testsupport, the
// client VS Code's own adapters are tested with) on BASIC programs: breakpoints (one moved to the next
// line with code), steps over, into and out of a function, the call stack, locals and globals of every
// kind, the program's output, a run-time error shown as an exception stop, the end with its exit code;
// pause and stop on entry; a runaway recursion stopped with its frames; bad requests answered with errors.
//
// usage: node dap_test.js KRANDLE FIXTURES_DIR WORK_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { installPackages } = require('../node_packages');

const [krandle, fixtures, work] = process.argv.slice(2);
const scale = Number(process.env.KRANDLE_TEST_TIMEOUT_SCALE || '1');
const game = fs.realpathSync(path.join(fixtures, 'game.bb'));
const loop = fs.realpathSync(path.join(fixtures, 'loop.bb'));

const { DebugClient } = require(path.join(installPackages(__dirname, work), '@vscode', 'debugadapter-testsupport'));

async function withClient(body) {
  // The adapter is `krandle dap`: the client spawns runtime + [executable].
  const dc = new DebugClient(krandle, 'dap', 'krandle', { cwd: work }, true);
  dc.defaultTimeout = 60000 * scale;
  await dc.start();
  try {
    await body(dc);
  } finally {
    await dc.stop();
  }
}

// The variables of a reference as name -> variable.
async function variables(dc, reference) {
  const response = await dc.variablesRequest({ variablesReference: reference });
  return Object.fromEntries(response.body.variables.map((v) => [v.name, v]));
}

async function scopes(dc, frameId) {
  const response = await dc.scopesRequest({ frameId });
  const byName = Object.fromEntries(response.body.scopes.map((s) => [s.name, s.variablesReference]));
  return { locals: await variables(dc, byName.Locals), globals: await variables(dc, byName.Globals) };
}

async function topFrame(dc) {
  const response = await dc.stackTraceRequest({ threadId: 1 });
  return response.body.stackFrames;
}

async function stepTo(dc, request, line) {
  await Promise.all([request, dc.assertStoppedLocation('step', { path: game, line })]);
}

async function breakpointsStepsVariablesAndTheError() {
  await withClient(async (dc) => {
    const output = [];
    dc.on('output', (e) => output.push(e.body));
    await Promise.all([
      dc.waitForEvent('initialized')
        .then(() => dc.setBreakpointsRequest({ source: { path: game }, breakpoints: [{ line: 26 }, { line: 23 }] }))
        .then((response) => {
          // Line 26 is blank: the breakpoint moves to the next line with code.
          assert.deepStrictEqual(response.body.breakpoints.map((b) => [b.verified, b.line]), [[true, 27], [true, 23]]);
          return dc.configurationDone();
        }),
      dc.launch({ program: game, cwd: path.dirname(game) }),
      dc.assertStoppedLocation('breakpoint', { path: game, line: 27 }),
    ]);

    let { locals, globals } = await scopes(dc, (await topFrame(dc))[0].id);
    assert.deepStrictEqual(Object.keys(locals).sort(), ['count', 'gained', 'label']);
    assert.strictEqual(locals.label.value, '""');
    assert.strictEqual(globals.title.value, '"Star Catcher"');
    assert.strictEqual(globals.gravity.value, '9.750000');
    assert.strictEqual(globals.empty.value, 'Null');
    assert.strictEqual(globals.player.value, 'Ship');
    const ship = await variables(dc, globals.player.variablesReference);
    assert.deepStrictEqual(
      Object.fromEntries(Object.entries(ship).map(([k, v]) => [k, v.value])),
      { name: '"Nova"', speed: '2.500000', lives: '3', cargo: '[3]' });
    const cargo = await variables(dc, ship.cargo.variablesReference);
    assert.deepStrictEqual(Object.values(cargo).map((v) => v.value), ['0', '42', '0']);
    assert.strictEqual(globals.scores.value, '(4)');
    const scores = await variables(dc, globals.scores.variablesReference);
    assert.deepStrictEqual(Object.values(scores).map((v) => v.value), ['0', '0', '250', '0']);

    await stepTo(dc, dc.nextRequest({ threadId: 1 }), 28);
    await stepTo(dc, dc.stepInRequest({ threadId: 1 }), 22);
    const frames = await topFrame(dc);
    assert.deepStrictEqual(frames.map((f) => [f.name, f.line]), [['Boost', 22], ['(main program)', 28]]);
    ({ locals } = await scopes(dc, frames[0].id));
    assert.strictEqual(locals.amount.value, '1.500000');
    assert.strictEqual(locals.ship.value, 'Ship');
    assert.strictEqual(locals.old.value, '0.000000');
    // The caller's frame shows the caller's locals.
    assert.strictEqual((await scopes(dc, frames[1].id)).locals.label.value, '"ready"');

    await Promise.all([dc.continueRequest({ threadId: 1 }), dc.assertStoppedLocation('breakpoint', { path: game, line: 23 })]);
    assert.strictEqual((await scopes(dc, (await topFrame(dc))[0].id)).locals.old.value, '2.500000');
    await stepTo(dc, dc.stepOutRequest({ threadId: 1 }), 29);
    assert.strictEqual((await scopes(dc, (await topFrame(dc))[0].id)).locals.gained.value, '1.500000');

    // On to the run-time error in Fail: an exception stop with the message, where it happened.
    const [, stopped] = await Promise.all([dc.continueRequest({ threadId: 1 }), dc.waitForEvent('stopped')]);
    assert.strictEqual(stopped.body.reason, 'exception');
    assert.match(stopped.body.text, /^Array index out of bounds: scores\(3\)/);
    const errorFrames = await topFrame(dc);
    assert.deepStrictEqual(errorFrames.map((f) => [f.name, f.line]), [['Fail', 34], ['(main program)', 37]]);
    assert.strictEqual((await scopes(dc, errorFrames[0].id)).locals.n.value, '2');

    const [, exited] = await Promise.all([
      dc.continueRequest({ threadId: 1 }), dc.waitForEvent('exited'), dc.waitForEvent('terminated')]);
    assert.strictEqual(exited.body.exitCode, 1);
    const stdout = output.filter((o) => o.category === 'stdout').map((o) => o.output).join('');
    assert.strictEqual(stdout, 'gained 1.500000\n');
    assert.ok(output.some((o) => o.category === 'stderr' && o.output.includes('game.bb:34:3: Array index out of bounds')));
  });
}

async function pauseAndStopOnEntry() {
  await withClient(async (dc) => {
    await Promise.all([
      dc.configurationSequence(),
      dc.launch({ program: loop, stopOnEntry: true }),
      dc.assertStoppedLocation('entry', { path: loop, line: 2 }),
    ]);
    // A file that is no part of the running program has no code for a breakpoint.
    const elsewhere = await dc.setBreakpointsRequest({ source: { path: game }, breakpoints: [{ line: 27 }] });
    assert.strictEqual(elsewhere.body.breakpoints[0].verified, false);
    await dc.continueRequest({ threadId: 1 });
    await Promise.all([dc.pauseRequest({ threadId: 1 }), dc.waitForEvent('stopped').then((e) => {
      assert.strictEqual(e.body.reason, 'pause');
    })]);
    const frames = await topFrame(dc);
    assert.ok([3, 4].includes(frames[0].line));
    const { locals } = await scopes(dc, frames[0].id);
    assert.ok(Number(locals.frames.value) >= 0);
    // Ending it from the client while it is stopped.
    await Promise.all([dc.terminateRequest({}), dc.waitForEvent('terminated')]);
  });
}

async function runawayRecursion() {
  const recursion = fs.realpathSync(path.join(fixtures, 'recursion.bb'));
  await withClient(async (dc) => {
    const [, , stopped] = await Promise.all([
      dc.configurationSequence(), dc.launch({ program: recursion }), dc.waitForEvent('stopped')]);
    assert.strictEqual(stopped.body.reason, 'exception');
    assert.strictEqual(stopped.body.text, 'Stack overflow!');
    const trace = await dc.stackTraceRequest({ threadId: 1, startFrame: 0, levels: 2 });
    assert.deepStrictEqual(trace.body.stackFrames.map((f) => [f.name, f.line]), [['Down', 5], ['Down', 5]]);
    assert.ok(trace.body.totalFrames > 1000);
    const { locals, globals } = await scopes(dc, trace.body.stackFrames[0].id);
    assert.strictEqual(Number(locals.n.value), Number(globals.depth.value) + 1);
    const [, exited] = await Promise.all([dc.continueRequest({ threadId: 1 }), dc.waitForEvent('exited')]);
    assert.strictEqual(exited.body.exitCode, 1);
  });
}

async function badRequests() {
  await withClient(async (dc) => {
    await dc.initializeRequest();
    const refused = async (command, args, pattern) => {
      await assert.rejects(dc.send(command, args), (e) => pattern.test(e.message), command);
    };
    await refused('launch', {}, /'program' is missing/);
    await refused('launch', { program: 5 }, /'program' must be a string/);
    await refused('launch', { program: path.join(fixtures, 'missing.bb') }, /did not compile/);
    await refused('launch', { program: game, args: [1, 2] }, /'args' must be a list of strings/);
    await refused('stackTrace', { threadId: 1 }, /not stopped/);
    await refused('variables', { variablesReference: 12345 }, /no such variables/);
    await refused('setBreakpoints', { source: {}, breakpoints: [{ line: 3 }] }, /'path' is missing/);
    await refused('setBreakpoints', { source: { path: game }, breakpoints: [{ line: 'x' }] }, /must be an integer/);
    await refused('evaluateSomething', {}, /unsupported request/);
    // Messages that are not what the protocol says: no answer, or an error, and the adapter goes on.
    for (const raw of ['{"seq": 1, "type": 5}', '[1, 2]', 'not json', '{"seq": "x", "type": "request", "command": 7}',
      '{"seq": 2, "type": "request", "command": "scopes", "arguments": 3}']) {
      dc.outputStream.write(`Content-Length: ${Buffer.byteLength(raw)}\r\n\r\n${raw}`);
    }
    // Still answering after all of them.
    const threads = await dc.threadsRequest();
    assert.strictEqual(threads.body.threads.length, 1);
  });
}

// A promise that waits for an adapter which has gone leaves Node.js nothing to do, and it would end
// quietly with status 0: an end before the last scenario is a failure.
let finished = false;
process.on('exit', () => {
  if (!finished) {
    console.error('dap: the test ended before its last scenario (did the adapter go away?)');
    process.exitCode = 1;
  }
});

(async () => {
  for (const scenario of [breakpointsStepsVariablesAndTheError, pauseAndStopOnEntry, runawayRecursion, badRequests]) {
    console.log(`dap: ${scenario.name}`);
    await scenario();
  }
  finished = true;
  console.log('dap: all passed');
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
