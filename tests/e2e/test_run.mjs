// What the reader tests share: their options, their checks, told together at the end, and a
// fresh copy of the demo to convert.
import fs from 'node:fs';
import path from 'node:path';

// The command line's `--name PATH` pairs, each path resolved; throws when one of `required`
// is missing.
export function parseOptions(required) {
  const options = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) options[argv[i].replace(/^--/, '')] = path.resolve(argv[i + 1]);
  for (const name of required) {
    if (!options[name]) throw new Error(`--${name} is required`);
  }
  return options;
}

// `check` notes each failed condition; `finish` then prints them all and exits with status 1,
// or prints what passed.
export function collectChecks(testName) {
  const failures = [];
  return {
    check(condition, message) {
      if (!condition) failures.push(message);
    },
    finish(passed) {
      if (failures.length > 0) {
        console.error(`${testName}: ${failures.length} failures:\n  ${failures.join('\n  ')}`);
        process.exit(1);
      }
      console.log(`${testName}: ${passed}`);
    },
  };
}

// The demo folder copied afresh to `work`/demo; its path.
export function freshDemo(demo, work) {
  const copy = path.join(work, 'demo');
  fs.rmSync(copy, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  fs.cpSync(demo, copy, { recursive: true });
  return copy;
}
