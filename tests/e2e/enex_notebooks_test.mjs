// The notebooks' folder as an importer takes it: the demo written with one notebook per
// category, each file read by Notesnook's ENEX parser (@notesnook-importer/enex from the npm
// registry, the pinned version the peer test uses, installed into --out) and named as
// Notesnook's importer names a notebook: the file's name without its extension (Joplin's
// and Obsidian's importers do the same). Checks one notebook per category, named after it,
// its notes in the page's order with their titles and tags, no "Unfiled" tag, and nothing
// else in the folder but the manifest. Prints each notebook as read.
//
// node enex_notebooks_test.mjs --cli PATH --demo DIR --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { installReader, kReader, readNotes } from './enex_peer/read_notes.mjs';
import { collectChecks, freshDemo, parseOptions } from './test_run.mjs';

const options = parseOptions(['cli', 'demo', 'out']);
const { check, finish } = collectChecks('enex_notebooks_test');

// The demo converted with the stored settings, its output an ENEX file, notebooks chosen.
const work = path.join(options.out, 'enex-notebooks');
const demo = freshDemo(options.demo, work);
const settings = fs.readFileSync(path.join(demo, 'SCRIVLET.INI'), 'latin1');
fs.writeFileSync(path.join(demo, 'Notebooks.INI'),
  settings.replace(/^Output=.*$/m, 'Output=Demo.enex') + '[Options]\r\nNotebooks=1\r\n', 'latin1');
execFileSync(options.cli, ['/AUTO'], { cwd: demo, env: { ...process.env, SCRIVLET_INI: path.join(demo, 'Notebooks.INI') } });
const folder = path.join(demo, 'Demo');
check(!fs.existsSync(path.join(demo, 'Demo.enex')), 'a single Demo.enex was written too');

const entry = installReader(path.join(work, 'reader'));
// Each file as the importer reads it: the notebook named after the file, its notes.
const notebooks = fs.readdirSync(folder).sort()
  .filter((name) => path.extname(name).toLowerCase() === '.enex')
  .map((name) => ({
    notebook: path.basename(name, path.extname(name)),
    notes: readNotes(entry, path.join(folder, name))
      .map((note) => ({ title: note.title, tags: note.tags, resources: note.resources.length })),
  }));

// The demo's shown memos in the page's "All" order, shared out by category: a notebook per
// category, Unfiled's notes without a category tag.
const expected = {
  Books: [['Books to read', ['Books'], 1]],
  Business: [['Meeting notes 3/14', ['Business'], 1], ['Markup cheat sheet', ['Business'], 0]],
  errands: [['Shopping', ['errands'], 1]],
  Personal: [['This memo is one long line with no line break at a', ['Personal'], 0],
    ['Gift ideas', ['Personal'], 1]],
  Recipes: [['Ratatouille', ['Recipes'], 0], ['Café order', ['Recipes'], 0]],
  Unfiled: [['Misfiled memo', [], 0], ['Phone numbers', [], 0], ['Untitled', [], 0]],
};
check(JSON.stringify(notebooks.map((n) => n.notebook).sort()) === JSON.stringify(Object.keys(expected).sort()),
  `notebooks ${JSON.stringify(notebooks.map((n) => n.notebook))}`);
for (const { notebook, notes } of notebooks) {
  const want = expected[notebook] ?? [];
  check(notes.length === want.length, `${notebook}: ${notes.length} notes, ${want.length} expected`);
  want.forEach(([title, tags, images], i) => {
    const note = notes[i];
    if (!note) return;
    check(note.title === title, `${notebook} note ${i}: title ${JSON.stringify(note.title)}, expected ${JSON.stringify(title)}`);
    check(JSON.stringify(note.tags) === JSON.stringify(tags), `${notebook} note ${i}: tags ${JSON.stringify(note.tags)}`);
    check(note.resources === images, `${notebook} note ${i}: ${note.resources} images`);
  });
  for (const note of notes) check(!note.tags.includes('Unfiled'), `${notebook}: ${note.title} is tagged Unfiled`);
}
const others = fs.readdirSync(folder).filter((name) => !name.endsWith('.enex'));
check(JSON.stringify(others) === JSON.stringify(['.scrivlet-manifest']), `also in the folder: ${others}`);

for (const { notebook, notes } of notebooks) {
  console.log(`notebook ${JSON.stringify(notebook)}: ${notes.map((n) => `${n.title} [${n.tags.join(', ')}]`).join('; ')}`);
}
finish(`${kReader} reads ${notebooks.length} notebooks, one per category, with their notes and tags`);
