// The same race on every front end: races played by touch in the browser build (headless
// Chromium, real touch events), exported from the settings window as the player would ("Export
// my races", a download), and played back by the native program (build/release/sizeway replay),
// which has to reproduce every frame's state bit for bit.
//
// Three runs, one race each, each played in its own way: following the perfect player's wanted
// scale, holding the finger still, and swaying it up and down. A reload between them starts a
// new run, so the stored folder keeps three replays, and the export holds them all.
//
// SIZEWAY_RECORD_REPLAYS=1 also writes the three replays to tests/data/replays/ (follow.replay,
// still.replay, sway.replay), the ones the native tests keep playing (docs/replays.md).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  artefacts, launchChromium, pageUrl, probe, root, servePage, sleep, stalled, waitForGame,
} from './harness.mjs';

const viewport = { width: 390, height: 844 };
const program = process.env.SIZEWAY_PROGRAM || path.join(root, 'build/release/sizeway');
const kept = path.join(root, 'tests/data/replays');
const styles = ['follow', 'still', 'sway'];

let server;
let browser;
let context;
let page;
let touch;
const consoleErrors = [];
const consoleLines = [];

before(async () => {
  server = await servePage();
  browser = await launchChromium();
  context = await browser.newContext({
    viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 1, acceptDownloads: true,
  });
  page = await context.newPage();
  page.on('console', (message) => {
    consoleLines.push(message.text());
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
  touch = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Waits on the game's clock (harness.mjs, waitForGame), on this file's page.
const waitFor = (what, check, seconds = 20) => waitForGame(page, what, check, seconds);

async function fingers(type, points) {
  await touch.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tapButton(name) {
  const state = await waitFor(`the button ${name}`, (s) => s.buttons.some((b) => b.name === name));
  const button = state.buttons.find((b) => b.name === name);
  await page.touchscreen.tap(button.x, button.y);
}

async function storageWritten() {
  await page.waitForFunction(() => Module.sizewayStorage !== 'ready' ||
    (!Module.sizewaySyncing && !Module.sizewayDirty), null, { timeout: 10000 * stalled });
}

const press = { x: viewport.width / 2, y: viewport.height / 2 };

// Where each style puts the finger, from what the page shows and how long the race has run.
const aims = {
  follow: (state) => press.y + (state.scale * 2 - 1) * state.maxY,
  still: () => press.y,
  sway: (state, seconds) => press.y + Math.sin(seconds * 2.1) * state.maxY * 0.8,
};

// Plays one race from the start window in `style` until it ends (won, lost or died).
async function race(style) {
  await tapButton('PlayButton');
  let state = await waitFor('the race', (s) => s.racing);
  const started = state.time;
  await fingers('touchStart', [[0, press.x, press.y]]);
  let y = press.y;
  const wallEnd = Date.now() + 120000 * stalled;
  while (state.racing && state.time - started < 120 && Date.now() < wallEnd) {
    const wanted = Math.round(aims[style](state, state.time - started));
    if (wanted !== y) {
      y = wanted;
      await fingers('touchMove', [[0, press.x, y]]);
    }
    await sleep(16);
    state = await probe(page);
  }
  await fingers('touchEnd', []);
  assert.ok(!state.racing, `the ${style} race ended`);
}

let download = null;

test('three races played by touch, one run each, are kept and exported as one file', async () => {
  await page.goto(pageUrl(server));
  for (const style of styles) {
    await waitFor('the start window', (s) => s.buttons.some((b) => b.name === 'PlayButton'));
    await race(style);
    // The race's end writes its replay; the stored folder goes to the browser's storage after it.
    await sleep(500);
    await storageWritten();
    await page.reload();
  }
  await tapButton('SettingsButton');
  const offered = page.waitForEvent('download');
  await tapButton('ExportButton');
  const file = await offered;
  assert.match(file.suggestedFilename(), /^sizeway-races-\d{8}T\d{6}Z\.replays$/);
  download = path.join(artefacts, 'exported.replays');
  await file.saveAs(download);
  await waitFor('the export line', (s) => s.texts.includes('Offered for download'));
  assert.ok(consoleLines.some((l) => l === `export: 3 replays offered for download as ${file.suggestedFilename()}`),
    consoleLines.filter((l) => l.startsWith('export')).join('\n'));
  assert.deepEqual(consoleErrors, []);
});

test('the native program reproduces every exported race bit for bit', () => {
  assert.ok(download, 'the races were exported');
  assert.ok(fs.existsSync(program), `${program} is missing: run scripts/build release first`);
  // The page's scene has a path of its own file system; the native program takes the shipped
  // scene, whose digest the replay still checks, as it checks the build's.
  const run = spawnSync(program, ['replay', '--scene', path.join(root, 'assets/scene.json'), download],
    { encoding: 'utf8' });
  assert.equal(run.stderr, '');
  const lines = run.stdout.trim().split('\n');
  assert.equal(lines.length, 3, run.stdout);
  for (const line of lines) assert.match(line, /: reproduced, 1 races, \d+ frames$/);
  assert.equal(run.status, 0, run.stdout);
  if (process.env.SIZEWAY_RECORD_REPLAYS === '1') {
    const entries = readArchive(fs.readFileSync(download));
    assert.equal(entries.length, styles.length);
    fs.mkdirSync(kept, { recursive: true });
    entries.forEach(([, bytes], i) => fs.writeFileSync(path.join(kept, `${styles[i]}.replay`), bytes));
    // With the scene they were played on, so that retuned content leaves them reproducing.
    fs.copyFileSync(path.join(root, 'assets/scene.json'), path.join(kept, 'scene.json'));
  }
});

// The files of an export (docs/replays.md): "SZRA", version 1, the count, then each file's name
// and bytes, every length an unsigned LEB128.
function readArchive(bytes) {
  assert.equal(bytes.subarray(0, 5).toString('latin1'), 'SZRA\x01');
  let at = 5;
  const number = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) return value;
    }
  };
  const text = () => {
    const size = number();
    at += size;
    return bytes.subarray(at - size, at);
  };
  const entries = [];
  for (let count = number(); count > 0; --count) entries.push([text().toString('utf8'), text()]);
  assert.equal(at, bytes.length);
  return entries;
}
