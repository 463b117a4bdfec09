// Krandle BASIC for VS Code: starts `krandle lsp` for .bb files and offers a task that runs the game
// in the active editor with `krandle run`.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function krandlePath() {
  return vscode.workspace.getConfiguration('krandle').get('path') || 'krandle';
}

// The game runs as a process of its own, its file an argument: no shell reads the path.
function runTask(file, debug) {
  const args = debug ? ['run', '--debug', file] : ['run', file];
  const definition = { type: 'krandle', file, debug: !!debug };
  const task = new vscode.Task(definition, vscode.TaskScope.Workspace, debug ? 'run with checks' : 'run', 'krandle',
    new vscode.ProcessExecution(krandlePath(), args, { cwd: require('path').dirname(file) }), []);
  task.group = vscode.TaskGroup.Build;
  return task;
}

function activate(context) {
  client = new LanguageClient('krandle', 'Krandle BASIC', { command: krandlePath(), args: ['lsp'] },
    { documentSelector: [{ scheme: 'file', language: 'krandle' }, { scheme: 'untitled', language: 'krandle' }] });
  client.start();
  context.subscriptions.push(vscode.tasks.registerTaskProvider('krandle', {
    provideTasks() {
      const editor = vscode.window.activeTextEditor;
      if (!editor || editor.document.languageId !== 'krandle' || editor.document.isUntitled) return [];
      return [runTask(editor.document.fileName, false), runTask(editor.document.fileName, true)];
    },
    resolveTask(task) {
      return task.definition.file ? runTask(task.definition.file, task.definition.debug) : undefined;
    },
  }));
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
