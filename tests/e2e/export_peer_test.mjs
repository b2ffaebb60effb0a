// The memo exports, converted to ENEX and read by another project's reader (Notesnook's ENEX
// parser, enex_peer/read_notes.mjs): a desktop software 6.x CSV export and a Mac Tab &
// Return export, their bytes written here. Checks each note's title, text, tags and, for
// the Mac export, the modification date as the note's created and updated.
//
// node export_peer_test.mjs --cli PATH --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { installReader, kReader, readNotes } from './enex_peer/read_notes.mjs';
import { collectChecks, parseOptions } from './test_run.mjs';

const options = parseOptions(['cli', 'out']);
const { check, finish } = collectChecks('export_peer_test');

const work = path.join(options.out, 'export-peer');
fs.rmSync(path.join(work, 'exports'), { recursive: true, force: true });
const exports = path.join(work, 'exports');
fs.mkdirSync(exports, { recursive: true });

// File > Export, Memo Pad, Comma Separated: text, private flag, category; line breaks CR LF
// inside the quotes, the handheld's bytes (0xE9 "é"); the last row quotes only its text.
fs.writeFileSync(path.join(exports, 'memos.csv'), Buffer.from(
  '"Shopping\r\nmilk\r\neggs","0","Errands"\r\n' +
  '"Caf\xE9 plan\r\nsay ""hello""","1","Business"\r\n' +
  '"Loose note",0,Unfiled\r\n', 'latin1'));
// Tab & Return: title, body, time, date, modified, category 1, category 2, private; 0xA6 a
// line break, Mac Roman (0x8E "é").
fs.writeFileSync(path.join(exports, 'memos.txt'), Buffer.from(
  'Plan\tPlan\xA6step 1\t\t\t6/27/09\tWork\tHome\tNot Private\r' +
  'Caf\x8E\tlunch at noon\t\t\t6/28/2009 3:45 PM\tWork\t\tPrivate\r', 'latin1'));

const expected = {
  'memos.csv': [
    { title: 'Shopping', text: ['Shopping', 'milk', 'eggs'], tags: ['Errands'], date: null },
    { title: 'Café plan', text: ['Café plan', 'say "hello"'], tags: ['Business', 'private'], date: null },
    { title: 'Loose note', text: ['Loose note'], tags: [], date: null },
  ],
  'memos.txt': [
    { title: 'Plan', text: ['Plan', 'step 1'], tags: ['Work', 'Home'], date: '2009-06-27T12:00:00.000Z' },
    { title: 'Café', text: ['Café', 'lunch at noon'], tags: ['Work', 'private'], date: '2009-06-28T15:45:00.000Z' },
  ],
};

// The text of the note's lines, each <div>'s.
function lines(content) {
  const body = content.replace(/^[\s\S]*<en-note>/, '').replace(/<\/en-note>[\s\S]*$/, '');
  return [...body.matchAll(/<div>([\s\S]*?)<\/div>/g)].map((m) => m[1]
    .replace(/<br\/>/g, '').replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&'));
}

const entry = installReader(path.join(work, 'reader'));
let read = 0;
for (const [name, notes] of Object.entries(expected)) {
  const enex = path.join(exports, `${name}.enex`);
  execFileSync(options.cli, ['--private', name, '-o', enex], { cwd: exports });
  const got = readNotes(entry, enex);
  check(got.length === notes.length, `${name}: ${got.length} notes read, ${notes.length} expected`);
  notes.forEach((want, i) => {
    const note = got[i];
    if (!note) return;
    const where = `${name} note ${i}`;
    check(note.title === want.title, `${where}: title ${JSON.stringify(note.title)}`);
    check(JSON.stringify(lines(note.content)) === JSON.stringify(want.text),
      `${where}: text ${JSON.stringify(lines(note.content))}`);
    check(JSON.stringify(note.tags) === JSON.stringify(want.tags), `${where}: tags ${JSON.stringify(note.tags)}`);
    check(note.created === want.date && note.updated === want.date,
      `${where}: created ${note.created}, updated ${note.updated}, expected ${want.date}`);
    check(note.resources.length === 0, `${where}: ${note.resources.length} images`);
    ++read;
  });
}

finish(`${kReader} reads the ${read} notes of both exports with their titles, texts, tags and dates`);
