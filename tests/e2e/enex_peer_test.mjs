// The ENEX file as another project's reader takes it: Notesnook's ENEX parser
// (@notesnook-importer/enex from the npm registry, a pinned version installed into --out)
// reads the demo's ENEX file. Checks the note count, titles, tags and images: each image
// the same JPEG as the page's image file, its hash the MD5 of those bytes and the one the
// note's text shows.
//
// node enex_peer_test.mjs --cli PATH --demo DIR --out DIR
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { installReader, kReader, readNotes } from './enex_peer/read_notes.mjs';
import { collectChecks, freshDemo, parseOptions } from './test_run.mjs';

const options = parseOptions(['cli', 'demo', 'out']);
const { check, finish } = collectChecks('enex_peer_test');

// The demo converted twice: to its page (with the JPEG files) and to an ENEX file.
const work = path.join(options.out, 'enex-peer');
const demo = freshDemo(options.demo, work);
const settings = fs.readFileSync(path.join(demo, 'SCRIVLET.INI'), 'latin1');
fs.writeFileSync(path.join(demo, 'Enex.INI'), settings.replace(/^Output=.*$/m, 'Output=Demo.enex'), 'latin1');
for (const ini of ['SCRIVLET.INI', 'Enex.INI']) {
  execFileSync(options.cli, ['/AUTO'], { cwd: demo, env: { ...process.env, SCRIVLET_INI: path.join(demo, ini) } });
}

const notes = readNotes(installReader(path.join(work, 'reader')), path.join(demo, 'Demo.enex'));

// The demo's shown memos in the page's "All" order (private and _Archive left out).
const expected = [
  ['Shopping', ['errands'], 'MPD9000001.jpg'],
  ['Meeting notes 3/14', ['Business'], 'MPD9000002.jpg'],
  ['Misfiled memo', [], null],
  ['Ratatouille', ['Recipes'], null],
  ['Markup cheat sheet', ['Business'], null],
  ['Café order', ['Recipes'], null],
  ['Phone numbers', [], null],
  ['Books to read', ['Books'], 'MPD9000010.jpg'],
  ['This memo is one long line with no line break at a', ['Personal'], null],
  ['Gift ideas', ['Personal'], 'MPD9000014.jpg'],
  ['Untitled', [], null],
];
check(notes.length === expected.length, `${notes.length} notes read, ${expected.length} expected`);
expected.forEach(([title, tags, image], i) => {
  const note = notes[i];
  if (!note) return;
  check(note.title === title, `note ${i}: title ${JSON.stringify(note.title)}, expected ${JSON.stringify(title)}`);
  check(JSON.stringify(note.tags) === JSON.stringify(tags), `note ${i}: tags ${JSON.stringify(note.tags)}`);
  check(!note.created && !note.updated, `note ${i}: has a date`);
  check(note.resources.length === (image ? 1 : 0), `note ${i}: ${note.resources.length} images`);
  if (!image || note.resources.length !== 1) return;
  const resource = note.resources[0];
  const jpeg = Buffer.from(resource.data, 'base64');
  const md5 = crypto.createHash('md5').update(jpeg).digest('hex');
  check(resource.filename === image, `note ${i}: image named ${resource.filename}`);
  check(resource.mime === 'image/jpeg' && resource.width === 160 && resource.height === 140,
    `note ${i}: image ${resource.mime} ${resource.width} x ${resource.height}`);
  check(jpeg.equals(fs.readFileSync(path.join(demo, image))), `note ${i}: the image is not the page's ${image}`);
  check(resource.hash === md5, `note ${i}: hash ${resource.hash}, MD5 ${md5}`);
  check(note.content.includes(`<en-media type="image/jpeg" hash="${md5}"/>`), `note ${i}: the text doesn't show the image`);
});

finish(`${kReader} reads ${notes.length} notes with their titles, tags and images`);
