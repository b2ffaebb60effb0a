// Notesnook's ENEX parser (@notesnook-importer/enex from the npm registry, a pinned version
// installed into a folder of the test's), and the notes it reads from an ENEX file.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kReader = '@notesnook-importer/enex@2.3.5';

// Installs the reader into `folder` unless it is there already; returns its entry module.
export function installReader(folder) {
  if (!fs.existsSync(path.join(folder, 'node_modules', '@notesnook-importer', 'enex'))) {
    fs.mkdirSync(folder, { recursive: true });
    execFileSync('npm', ['install', '--no-audit', '--no-fund', '--prefix', folder, kReader], { stdio: 'inherit' });
  }
  return path.join(folder, 'node_modules', '@notesnook-importer', 'enex', 'dist', 'index.js');
}

// The notes the reader at `entry` reads from `enex`: title, tags, content, created and
// updated (ISO 8601 text, or null), resources.
export function readNotes(entry, enex) {
  const listing = execFileSync(process.execPath, [
    '--import', pathToFileURL(path.join(here, 'register.mjs')).href,
    '--input-type=module', '-e', `
      import { parse } from ${JSON.stringify(pathToFileURL(entry).href)};
      import fs from 'node:fs';
      const date = (d) => (d === undefined || d === null ? null : new Date(d).toISOString());
      const notes = [];
      for await (const batch of parse(fs.readFileSync(${JSON.stringify(enex)}, 'utf8'))) {
        for (const note of batch) {
          notes.push({
            title: note.title, tags: note.tags, content: note.content,
            created: date(note.created), updated: date(note.updated),
            resources: note.resources.map((r) => ({
              filename: r.filename, mime: r.mime, width: r.width, height: r.height, hash: r.hash,
              data: Buffer.from(r.data ?? []).toString('base64'),
            })),
          });
        }
      }
      process.stdout.write(JSON.stringify(notes));`,
  ], { maxBuffer: 64 << 20, encoding: 'utf8' });
  return JSON.parse(listing);
}
