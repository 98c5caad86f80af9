// Prints the page's figures in headless Chromium: its size as a file and gzipped, when the
// first picture with something in it (the loading view; on a page without one, the game's first
// frame) and the game's first frame come after navigation on a CPU slowed four times (the
// DevTools protocol's Emulation.setCPUThrottlingRate), the turn time in a race at that speed
// (99th percentile), and the gaps in the sound of a race drawn at 23 frames a second. With SIZEWAY_WEB_BASELINE set to another page (the same game built from
// another revision; or several, separated by commas), they are measured side by side. Figures to report, not a test: nothing is
// asserted. Usage: node start-time.mjs [loads, default 8]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const loads = Number(process.argv[2] || 8);
const throttle = 4;
const raceSeconds = 12;
const slowFps = 23;
// The longest busy time added to a paced frame, in ms (SIZEWAY_WEB_JITTER).
const jitter = Number(process.env.SIZEWAY_WEB_JITTER || 30);
const pages = [];
// SIZEWAY_WEB_BASELINE may name several pages, separated by commas: all take turns.
const baselines = (process.env.SIZEWAY_WEB_BASELINE || '').split(',').filter((file) => file);
baselines.forEach((file, i) => pages.push({ name: baselines.length > 1 ? `baseline ${i + 1}` : 'baseline', file }));
pages.push({ name: 'this page', file: process.env.SIZEWAY_WEB_PAGE || path.join(root, 'build/web/sizeway.html') });

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run',
    '--autoplay-policy=no-user-gesture-required'],
});

function serve(html) {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
};

// Records every animation-frame callback's duration (the game's turn is one) and, when asked,
// draws frames at about `fps` instead of the screen's rate, unevenly; and every scheduled sound block, so that
// the sound's gaps are counted the same way on any page.
function instrument({ fps, jitter }) {
  window.sizewayTurns = [];
  window.sizewaySound = { blocks: 0, gaps: 0, end: -1 };
  const raf = window.requestAnimationFrame.bind(window);
  const timed = (callback) => (time) => {
    const start = performance.now();
    callback(time);
    window.sizewayTurns.push(performance.now() - start);
  };
  // A slow phone's frames are uneven as well as few: each paced frame first keeps the thread
  // busy for 0 to `jitter` ms, the same series on every page (a fixed linear congruential
  // series).
  let seed = 12345;
  const busy = (callback) => (time) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const until = performance.now() + (seed / 2147483648) * jitter;
    while (performance.now() < until) { /* a slow turn */ }
    callback(time);
  };
  window.requestAnimationFrame = fps > 0
    ? (callback) => setTimeout(() => raf(busy(timed(callback))), Math.max(0, 1000 / fps - jitter / 2))
    : (callback) => raf(timed(callback));
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(when, ...rest) {
    const sound = window.sizewaySound;
    const at = Math.max(when || 0, this.context.currentTime);
    // Silence between one block's end and the next block's start is a gap.
    if (sound.end >= 0 && at > sound.end + 0.002) sound.gaps++;
    sound.end = at + this.buffer.duration;
    sound.blocks++;
    return start.call(this, when, ...rest);
  };
}

async function openPage(url, fps) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await context.addInitScript(instrument, { fps, jitter });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.sizewayFirstFrameMs, null, { timeout: 120000 });
  return { context, page, cdp };
}

async function probe(page) {
  return page.evaluate(() => (Module._sizeway_probe && Module.calledRun
    ? JSON.parse(UTF8ToString(Module._sizeway_probe())) : null));
}

async function opening(url) {
  const { context, page } = await openPage(url, 0);
  const figures = await page.evaluate(() => {
    // The first picture with something in it (text; else the game's first frame, as a canvas
    // drawn by WebGL may not count): a page that is only its background colour shows nothing.
    const paints = performance.getEntriesByType('paint');
    const first = paints.find((p) => p.name === 'first-contentful-paint');
    const arrived = performance.getEntriesByType('navigation')[0]?.responseStart ?? NaN;
    const frame = Module.sizewayFirstFrameMs;
    return { picture: first ? Math.min(first.startTime, frame) : frame, arrived, frame };
  });
  await context.close();
  return figures;
}

// Starts a race on the page and returns the turns and sound blocks of `raceSeconds` of it.
async function race(url, fps) {
  const { context, page, cdp } = await openPage(url, fps);
  let state = null;
  const until = Date.now() + 120000;
  while (Date.now() < until && !(state = await probe(page))?.buttons.some((b) => b.name === 'PlayButton')) {
    await page.waitForTimeout(100);
  }
  const play = state.buttons.find((b) => b.name === 'PlayButton');
  await page.touchscreen.tap(play.x, play.y);
  while (Date.now() < until && !(await probe(page))?.racing) await page.waitForTimeout(100);
  // A finger held on the screen, as when someone plays.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 422 }] });
  await page.waitForTimeout(1000);
  await page.evaluate(() => {
    window.sizewayTurns.length = 0;
    window.sizewaySound.gaps = 0;
    window.sizewaySound.blocks = 0;
  });
  await page.waitForTimeout(raceSeconds * 1000);
  const result = await page.evaluate(() => ({ turns: [...window.sizewayTurns], sound: { ...window.sizewaySound },
    racing: JSON.parse(UTF8ToString(Module._sizeway_probe())).racing }));
  await context.close();
  return result;
}

// The pages take turns at each measurement, so that a machine busy with other work weighs on
// all of them alike.
const rows = [];
for (const entry of pages) {
  const html = fs.readFileSync(entry.file);
  const server = await serve(html);
  rows.push({ name: entry.name, html, server, url: `http://127.0.0.1:${server.address().port}/`,
    opened: [] });
}
for (let i = 0; i < loads; i++) {
  for (const row of rows) row.opened.push(await opening(row.url));
}
for (const row of rows) row.fast = await race(row.url, 0);
for (const row of rows) row.slow = await race(row.url, slowFps);
for (const row of rows) {
  row.server.close();
  Object.assign(row, {
    raw: row.html.length,
    gzipped: zlib.gzipSync(row.html, { level: 9 }).length,
    picture: median(row.opened.map((o) => o.picture)),
    arrived: median(row.opened.map((o) => o.arrived)),
    pictures: row.opened.map((o) => o.picture),
    frame: median(row.opened.map((o) => o.frame)),
    frames: row.opened.map((o) => o.frame),
    p99: percentile(row.fast.turns, 0.99),
    turns: row.fast.turns.length,
    gaps: row.slow.sound.gaps,
    blocks: row.slow.sound.blocks,
    slowTurns: row.slow.turns.length,
  });
}
await browser.close();

const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const ms = (value) => `${value.toFixed(0)} ms`;
const table = [
  ['figure', ...rows.map((r) => r.name)],
  ['page as a file', ...rows.map((r) => `${r.raw.toLocaleString('en')} bytes`)],
  ['page gzipped', ...rows.map((r) => kb(r.gzipped))],
  [`first picture after navigation, ${throttle}x CPU (median of ${loads})`, ...rows.map((r) => ms(r.picture))],
  ['  of which before the first byte of the page arrived', ...rows.map((r) => ms(r.arrived))],
  [`first playable frame, ${throttle}x CPU (median of ${loads})`, ...rows.map((r) => ms(r.frame))],
  [`turn time p99 in a race, ${throttle}x CPU`, ...rows.map((r) => `${r.p99.toFixed(1)} ms (median ${median(r.fast.turns).toFixed(1)} ms, ${r.turns} turns)`)],
  [`sound gaps in ${raceSeconds} s of a race at about ${slowFps} fps, 0 to ${jitter} ms uneven`, ...rows.map((r) => `${r.gaps} (${r.blocks} blocks, ${r.slowTurns} turns)`)],
];
for (const line of table) console.log(`| ${line.join(' | ')} |`);
for (const r of rows) {
  console.log(`${r.name}: first pictures ${r.pictures.map((v) => v.toFixed(0)).join(', ')} ms;`
    + ` first frames ${r.frames.map((v) => v.toFixed(0)).join(', ')} ms`);
}
