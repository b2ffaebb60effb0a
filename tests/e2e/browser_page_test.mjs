// The page in a real browser: converts the demo archive and its drawings with scrivlet-cli
// /AUTO in each layout and spacing mode, loads every page in headless Chromium, and checks
// from the DOM Chromium built that every "#..." link has its anchor, every drawing loads at
// 160 x 140, and every memo text keeps its line breaks. Saves a screenshot for a person to look at.
//
// node browser_page_test.mjs --cli PATH --facts PATH --demo DIR --out DIR [--setup SCRIPT]
//   --demo  folder with Memopad/Memopad.dat and, when present, Backup/MemoPlusDrawingDB.PDB
//   --out   where the converted pages, the dumped DOMs and the screenshot go (emptied first)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const required of ['cli', 'facts', 'demo', 'out']) {
    if (!options[required]) throw new Error(`--${required} is required`);
    options[required] = path.resolve(options[required]);
  }
  return options;
}

const failures = [];
let checks = 0;
function check(condition, message) {
  checks += 1;
  if (!condition) failures.push(message);
  return condition;
}

function which(program) {
  const found = spawnSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' });
  return found.status === 0 ? found.stdout.trim() : '';
}

// Debian's chromium, installed by the project's setup script when it is missing.
function findChromium(setupScript) {
  let chromium = which('chromium');
  if (!chromium && setupScript) {
    console.log('chromium is missing; running', setupScript);
    execFileSync('bash', [setupScript], { stdio: 'inherit' });
    chromium = which('chromium');
  }
  if (!chromium) throw new Error('chromium is not installed');
  return chromium;
}

// One headless Chromium run with a profile of its own, no network use and a time limit.
function runChromium(chromium, extraArguments, url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'scrivlet-chromium-'));
  try {
    const result = spawnSync(chromium, [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-default-browser-check', '--disable-extensions', '--hide-scrollbars',
      `--user-data-dir=${profile}`, ...extraArguments, url,
    ], { encoding: 'utf8', timeout: 120_000, maxBuffer: 64 << 20 });
    if (result.error) throw result.error;
    if (result.status !== 0) {
      throw new Error(`chromium exited with ${result.status}:\n${result.stderr}`);
    }
    return result.stdout;
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Windows-1252, the code page of the archive's text, as a browser reads a page that names no
// character set. Node's own decoder takes 80 to 9F hex as Latin-1 control codes.
const kWindows1252High = '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160' +
  '\u2039\u0152\u008d\u017d\u008f\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc' +
  '\u2122\u0161\u203a\u0153\u009d\u017e\u0178';
function decodeWindows1252(bytes) {
  let text = '';
  for (const byte of bytes) {
    text += byte >= 0x80 && byte <= 0x9f ? kWindows1252High[byte - 0x80] : String.fromCharCode(byte);
  }
  return text;
}

// What the program's own readers say the page must hold.
function readFacts(factsTool, archive, database) {
  const output = execFileSync(factsTool, database ? [archive, database] : [archive],
    { encoding: 'utf8' });
  const text = (hex) => (hex === '-' ? '' : decodeWindows1252(Buffer.from(hex, 'hex')));
  const facts = { categories: [], memos: new Map() };
  for (const line of output.split('\n').filter(Boolean)) {
    const fields = line.split(' ');
    if (fields[0] === 'category') facts.categories.push(text(fields[1]));
    if (fields[0] === 'memo') {
      facts.memos.set(Number(fields[1]), { drawing: fields[2] === '1', text: text(fields[3]) });
    }
  }
  return facts;
}

function writeSettings(iniPath, { page, advanced, spaceMode, excludePrivate }, categories) {
  const lines = [
    '[File Locations]', 'Input=Memopad/Memopad.dat', `Output=site/${page}`,
    '[Page Settings]', 'Title=Scrivlet browser test', `SpaceMode=${spaceMode}`,
    // The stored value is the Basic layout's: 0 is Advanced.
    `Advanced=${advanced ? 0 : 1}`, `ExcludePrivate=${excludePrivate ? 1 : 0}`,
    '[Categories]', ...categories.map((name) => `${name}=1`),
    '[Memo PLUS]', 'DoDrawings=1', 'Prefix=MPD',
  ];
  fs.writeFileSync(iniPath, Buffer.from(lines.join('\r\n') + '\r\n', 'latin1'));
}

// Lines as a reader sees them: runs of blanks (no-break spaces included) as one, no blanks
// at either end.
function visibleLines(text) {
  return text.split(/\r\n|\r|\n/).map((line) => line.replace(/[\s\u00a0]+/g, ' ').trim());
}

function checkPage(configuration, found, facts, expectDrawings) {
  const name = configuration.page;
  const anchors = new Set(found.anchors);
  check(found.links.length > 0, `${name}: no "#" links at all`);
  for (const link of found.links) {
    check(anchors.has(decodeURIComponent(link.slice(1))), `${name}: ${link} has no anchor`);
  }

  check(found.memos.length > 0, `${name}: no memo sections`);
  let drawingsExpected = 0;
  let imagesSeen = 0;
  for (const memo of found.memos) {
    const position = Number(memo.anchor.slice('Memo'.length));
    const fact = facts.memos.get(position);
    if (!check(fact !== undefined, `${name}: ${memo.anchor} is no memo of the archive`)) continue;

    // Line breaks: as many lines as the memo has, and, for texts without markup of their
    // own, the same words on each.
    const pre = configuration.advanced && configuration.spaceMode === 2;
    check(memo.holder === (pre ? 'PRE' : 'P'), `${name}: ${memo.anchor} text is in <${memo.holder}>`);
    const shownText = pre ? memo.text.replace(/\n$/, '') : memo.text;
    const expected = visibleLines(fact.text);
    const shown = visibleLines(shownText);
    check(shown.length === expected.length,
      `${name}: ${memo.anchor} shows ${shown.length} lines, the memo has ${expected.length}`);
    if (!/[<&]/.test(fact.text)) {
      check(JSON.stringify(shown) === JSON.stringify(expected),
        `${name}: ${memo.anchor} reads ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
    }

    if (fact.drawing) drawingsExpected += 1;
    check(memo.images.length === (fact.drawing ? 1 : 0),
      `${name}: ${memo.anchor} has ${memo.images.length} images`);
    for (const image of memo.images) {
      imagesSeen += 1;
      check(image.complete && image.width === 160 && image.height === 140,
        `${name}: ${image.src} loads as ${image.width} x ${image.height}` +
        (image.complete ? '' : ' (incomplete)'));
    }
  }
  check(found.allImages === imagesSeen, `${name}: images outside memo sections`);
  if (expectDrawings) check(drawingsExpected > 0, `${name}: no shown memo has a drawing`);
  return { memos: found.memos.length, links: found.links.length, images: imagesSeen };
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  const chromium = findChromium(options.setup);
  const out = path.resolve(options.out);
  const work = path.join(out, 'work');
  fs.rmSync(out, { recursive: true, force: true });
  for (const folder of ['Memopad', 'Backup', 'site', 'home']) {
    fs.mkdirSync(path.join(work, folder), { recursive: true });
  }

  const archive = path.join(work, 'Memopad', 'Memopad.dat');
  fs.copyFileSync(path.join(options.demo, 'Memopad', 'Memopad.dat'), archive);
  const demoDatabase = path.join(options.demo, 'Backup', 'MemoPlusDrawingDB.PDB');
  const database = path.join(work, 'Backup', 'MemoPlusDrawingDB.PDB');
  const haveDrawings = fs.existsSync(demoDatabase);
  if (haveDrawings) fs.copyFileSync(demoDatabase, database);
  else console.log('no demo drawing database: the pages carry no drawings');

  const facts = readFacts(options.facts, archive, haveDrawings ? database : '');
  const checker = fs.readFileSync(path.join(here, 'page_checker.js'), 'utf8');

  const configurations = [
    { page: 'page.htm', advanced: false, spaceMode: 1, excludePrivate: true },
    { page: 'page-nbsp.htm', advanced: true, spaceMode: 1, excludePrivate: false },
    { page: 'page-pre.htm', advanced: true, spaceMode: 2, excludePrivate: false },
    { page: 'page-none.htm', advanced: true, spaceMode: 3, excludePrivate: false },
  ];
  let pageHeight = 0;
  for (const configuration of configurations) {
    const ini = path.join(work, 'SCRIVLET.INI');
    writeSettings(ini, configuration, facts.categories);
    const run = spawnSync(options.cli, ['/AUTO'], {
      cwd: work, encoding: 'utf8', timeout: 60_000,
      env: { ...process.env, SCRIVLET_INI: ini, HOME: path.join(work, 'home') },
    });
    const outcome = run.error ? run.error.message : `exit status ${run.status}: ${run.stderr}`;
    if (!check(run.status === 0, `${configuration.page}: scrivlet-cli failed, ${outcome}`)) {
      continue;
    }

    // The page as written, with the checker appended, beside it so its images resolve.
    const page = path.join(work, 'site', configuration.page);
    const checked = page.replace(/\.htm$/, '.checked.htm');
    fs.writeFileSync(checked, Buffer.concat([
      fs.readFileSync(page), Buffer.from(`\r\n<script>\n${checker}</script>\r\n`, 'latin1'),
    ]));
    const dom = runChromium(chromium, ['--dump-dom'], pathToFileURL(checked).href);
    fs.writeFileSync(path.join(out, configuration.page.replace(/\.htm$/, '.dom.html')), dom);
    const match = /<pre id="scrivlet-e2e-results">([^<]*)<\/pre>/.exec(dom);
    if (!check(match !== null, `${configuration.page}: the checker left no results`)) continue;
    const found = JSON.parse(decodeURIComponent(match[1]));
    if (configuration.page === 'page.htm') pageHeight = found.height;
    const seen = checkPage(configuration, found, facts, haveDrawings);
    console.log(`${configuration.page}: ${seen.memos} memo sections, ${seen.links} "#" links, ` +
      `${seen.images} drawings`);
  }

  // A screenshot of the whole page as the Basic layout writes it, as tall as the page.
  const height = Math.min(Math.max(pageHeight, 800), 20000);
  runChromium(chromium, [`--screenshot=${path.join(out, 'page.png')}`, `--window-size=1024,${height}`],
    pathToFileURL(path.join(work, 'site', 'page.htm')).href);
  check(fs.existsSync(path.join(out, 'page.png')), 'no screenshot was saved');
  console.log(`screenshot: ${path.join(out, 'page.png')}`);

  if (failures.length > 0) {
    console.error(`${failures.length} of ${checks} checks failed:`);
    for (const failure of failures) console.error(`  ${failure}`);
    process.exit(1);
  }
  console.log(`all ${checks} checks passed`);
}

main();
