// The npm packages a Node.js test needs, installed from its folder's package-lock.json (npm ci) into its
// work directory, once for each lock file.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

// Installs the packages of `testDir` (its package.json and package-lock.json) into `work`; returns the
// folder that holds them.
function installPackages(testDir, work) {
  fs.mkdirSync(work, { recursive: true });
  const lock = fs.readFileSync(path.join(testDir, 'package-lock.json'));
  const modules = path.join(work, 'node_modules');
  const stamp = path.join(modules, '.krandle-lock');
  if (fs.existsSync(stamp) && fs.readFileSync(stamp).equals(lock)) return modules;
  for (const name of ['package.json', 'package-lock.json']) fs.copyFileSync(path.join(testDir, name), path.join(work, name));
  childProcess.execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--ignore-scripts'], { cwd: work, stdio: 'inherit' });
  fs.writeFileSync(stamp, lock);
  return modules;
}

module.exports = { installPackages };
