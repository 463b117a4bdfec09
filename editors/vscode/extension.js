// Krandle BASIC for VS Code: starts `krandle lsp` for .bb files, offers a task that runs the game in the
// active editor with `krandle run`, and debugs games with `krandle dap` (debug type "krandle").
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

// F5 without a launch.json debugs the game in the active editor.
const debugConfigurations = {
  resolveDebugConfiguration(folder, config) {
    if (!config.type && !config.request && !config.name) {
      const editor = vscode.window.activeTextEditor;
      if (!editor || editor.document.languageId !== 'krandle') return config;
      Object.assign(config, { type: 'krandle', request: 'launch', name: 'Debug the game', program: '${file}' });
    }
    if (!config.program) {
      return vscode.window.showInformationMessage('Krandle: name the game\'s .bb file in "program"').then(() => undefined);
    }
    return config;
  },
};

function activate(context) {
  // The adapter is the krandle tool itself, started as a process of its own (no shell).
  context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('krandle', {
    createDebugAdapterDescriptor() {
      return new vscode.DebugAdapterExecutable(krandlePath(), ['dap']);
    },
  }));
  context.subscriptions.push(vscode.debug.registerDebugConfigurationProvider('krandle', debugConfigurations));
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
