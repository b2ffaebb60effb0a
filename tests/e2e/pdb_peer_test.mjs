// The memo database as another project's reader takes it: palm-pdb's MemoDatabase (from the
// npm registry, a pinned version installed into --out) reads the database that scrivlet-cli
// writes from the demo archive with every memo (private ones too). Checks the header's name,
// type and creator, the category names by slot, and each record's text, category and secret
// bit; the texts against the archive's as the project's own reader gives them (--facts),
// with the handheld's line ends.
//
// node pdb_peer_test.mjs --cli PATH --facts PATH --demo DIR --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { collectChecks, parseOptions } from './test_run.mjs';

const kReader = 'palm-pdb@1.0.2';

const options = parseOptions(['cli', 'facts', 'demo', 'out']);
const { check, finish } = collectChecks('pdb_peer_test');

const work = path.join(options.out, 'pdb-peer');
fs.mkdirSync(work, { recursive: true });
const archive = path.join(options.demo, 'Memopad', 'Memopad.dat');
const database = path.join(work, 'MemoDB-from-archive.pdb');
execFileSync(options.cli, ['--private', '--no-drawings', '-q', archive, '-o', database]);

const reader = path.join(work, 'reader');
if (!fs.existsSync(path.join(reader, 'node_modules', 'palm-pdb'))) {
  fs.mkdirSync(reader, { recursive: true });
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--prefix', reader, kReader], { stdio: 'inherit' });
}
const { MemoDatabase } = createRequire(path.join(reader, 'package.json'))('palm-pdb');
const db = MemoDatabase.from(fs.readFileSync(database));

check(db.header.name === 'MemoDB', `name ${JSON.stringify(db.header.name)}`);
check(db.header.type === 'DATA' && db.header.creator === 'memo', `type ${db.header.type}, creator ${db.header.creator}`);
check(db.header.attributes.backup, 'no backup bit');

// The demo archive's categories in their slots (memo_pad_builder.h).
const slots = ['Unfiled', 'Business', 'Personal', 'errands', '_Archive', 'Recipes', 'Books'];
const labels = db.appInfo.categories.map((category) => category.label);
slots.forEach((name, slot) => check(labels[slot] === name, `slot ${slot}: ${JSON.stringify(labels[slot])}, expected ${name}`));
check(labels.length === slots.length, `${labels.length} categories: ${JSON.stringify(labels)}`);

// The archive's memos in order, without the deleted (4th) and archived (12th) ones: their
// archive position, category slot and private flag. Category index 9 has no name: Unfiled.
const expected = [
  [0, 3, false], [1, 1, false], [2, 2, true], [4, 0, false], [5, 5, false], [6, 1, false],
  [7, 5, false], [8, 0, false], [9, 6, false], [10, 4, false], [12, 2, false], [13, 2, false],
  [14, 0, false],
];
// Windows-1252, the handheld's Western set as the reader decodes it (Node's own decoder
// takes the label for ISO-8859-1).
const k1252High = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ';
const decode1252 = (bytes) =>
  Array.from(bytes, (b) => (b >= 0x80 && b < 0xa0 ? k1252High[b - 0x80] : String.fromCharCode(b))).join('');
const texts = new Map();
for (const line of execFileSync(options.facts, [archive], { encoding: 'latin1' }).split('\n')) {
  const fields = line.split(' ');
  if (fields[0] !== 'memo') continue;
  const bytes = fields[3] === '-' ? Buffer.alloc(0) : Buffer.from(fields[3], 'hex');
  texts.set(Number(fields[1]), decode1252(bytes).replaceAll('\r\n', '\n'));
}
check(db.records.length === expected.length, `${db.records.length} records, ${expected.length} expected`);
expected.forEach(([position, slot, secret], i) => {
  const record = db.records[i];
  if (!record) return;
  const attributes = record.entry.attributes;
  check(record.value === texts.get(position), `record ${i}: text ${JSON.stringify(record.value.slice(0, 40))}`);
  check(attributes.category === slot, `record ${i}: category ${attributes.category}, expected ${slot}`);
  check(attributes.secret === secret, `record ${i}: secret ${attributes.secret}`);
  check(!attributes.delete && !attributes.dirty, `record ${i}: deleted or dirty`);
});

finish(`${kReader} reads MemoDB (DATA, memo), ${labels.length} categories and ` +
  `${db.records.length} memos with their texts, categories and secret bits`);
