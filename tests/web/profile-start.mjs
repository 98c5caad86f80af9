// Profiles the page's opening in headless Chromium on a CPU slowed four times (the DevTools
// protocol's sampling profiler, from navigation to the game's first frame) and prints where the
// page's thread spent its time: when the start's steps ran, the functions that took most of it
// themselves and with what they called, and a call tree. A release page numbers the module's
// functions; link it again with emscripten's --emit-symbol-map and name the map to see them
// named (a page linked with --profiling-funcs names them itself, but runs slower).
// Figures to read, not a test: nothing is asserted.
// Usage: node profile-start.mjs [page, default build/web/sizeway.html] [loads, default 3]
//   SIZEWAY_PROFILE_SYMBOLS  the symbol map (sizeway.js.symbols) of the page's module
//   SIZEWAY_PROFILE_TOP      how many functions each list shows (40)
//   SIZEWAY_PROFILE_SHARE    the least share of the time, in %, a call tree line shows (1)
//   SIZEWAY_PROFILE_BUCKETS  set: also what the thread did in each 25 ms of the last load

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const file = process.argv[2] || path.join(root, 'build/web/sizeway.html');
const loads = Number(process.argv[3] || 3);
const top = Number(process.env.SIZEWAY_PROFILE_TOP || 40);
const share = Number(process.env.SIZEWAY_PROFILE_SHARE || 1);
// The start's steps, found by the start of their names; their first and last samples are shown.
const steps = ['receiveInstance', 'sizeway_tab_granted', 'sizeway::AllTypes()',
  'sizeway_storage_settled', 'sizeway::SceneLoader::LoadFile', 'sizeway::WebFrontEnd::Open',
  'sizeway::Sha256::Add', 'Browser_mainLoop_runner', 'sizeway_audio_open'];

const symbols = new Map();
if (process.env.SIZEWAY_PROFILE_SYMBOLS) {
  for (const line of fs.readFileSync(process.env.SIZEWAY_PROFILE_SYMBOLS, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    // The map writes a name's spaces, parentheses and commas as \xx escapes.
    if (colon > 0) {
      symbols.set(Number(line.slice(0, colon)), line.slice(colon + 1)
        .replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
    }
  }
}
function named(frame) {
  const name = frame.functionName || '(anonymous)';
  const number = /^(?:\$func|wasm-function\[)(\d+)/.exec(name);
  return number && symbols.has(Number(number[1])) ? symbols.get(Number(number[1])) : name;
}
// A C++ name without its arguments, namespaces of the library and the JSON type's parameters.
function short(name) {
  return name.replace(/\(anonymous namespace\)::/g, '').replace(/std::__2::/g, '')
    .replace(/nlohmann::json_abi_v3_11_2::basic_json<[^]*?> >/g, 'json')
    .replace(/\(.*$/, '').slice(0, 90);
}

// One profile's samples, each with its time in ms from the profile's start, the time it stands
// for and its stack from the root (short names).
function samplesOf(profile) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const samples = [];
  let clock = 0;
  for (let i = 0; i < profile.samples.length; i++) {
    clock += profile.timeDeltas[i] / 1000;
    const stack = [];
    for (let at = profile.samples[i]; at !== undefined; at = parent.get(at)) {
      stack.push(named(nodes.get(at).callFrame));
    }
    stack.reverse();
    samples.push({ at: clock, ms: (profile.timeDeltas[i + 1] ?? 0) / 1000, stack });
  }
  return samples;
}

function printSteps(samples) {
  const spans = new Map();
  for (const sample of samples) {
    for (const name of sample.stack) {
      const step = steps.find((s) => name.startsWith(s));
      if (!step) continue;
      const span = spans.get(step) || { from: sample.at };
      span.to = sample.at;
      spans.set(step, span);
    }
  }
  for (const [step, span] of [...spans.entries()].sort((a, b) => a[1].from - b[1].from)) {
    console.log(`${span.from.toFixed(0).padStart(6)} to ${span.to.toFixed(0).padStart(6)} ms  ${step}`);
  }
}

function printBuckets(samples) {
  const buckets = new Map();
  for (const sample of samples) {
    const key = Math.floor(sample.at / 25);
    const bucket = buckets.get(key) || { busy: 0, labels: new Map() };
    const leaf = sample.stack[sample.stack.length - 1];
    if (leaf !== '(idle)') bucket.busy += sample.ms;
    const label = sample.stack.slice(1, 3).map(short).join(' > ') || leaf;
    bucket.labels.set(label, (bucket.labels.get(label) || 0) + sample.ms);
    buckets.set(key, bucket);
  }
  for (const [key, bucket] of [...buckets.entries()].sort((a, b) => a[0] - b[0])) {
    const most = [...bucket.labels.entries()].sort((a, b) => b[1] - a[1]).slice(0, 2)
      .map(([label, ms]) => `${label} ${ms.toFixed(0)}`);
    console.log(`${String(key * 25).padStart(5)} ms busy ${bucket.busy.toFixed(0).padStart(3)}  ${most.join(' | ')}`);
  }
}

const html = fs.readFileSync(file);
const server = http.createServer((request, response) => {
  response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
  response.end(html);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run'],
});

const self = new Map();
const total = new Map();
const tree = new Map();
const frames = [];
let busy = 0;
for (let load = 0; load < loads; load++) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module && Module.sizewayFirstFrameMs, null, { timeout: 120000 });
  frames.push(await page.evaluate(() => Module.sizewayFirstFrameMs));
  const samples = samplesOf((await cdp.send('Profiler.stop')).profile);
  await context.close();
  if (load === loads - 1) {
    printSteps(samples);
    if (process.env.SIZEWAY_PROFILE_BUCKETS) printBuckets(samples);
  }
  for (const { ms, stack } of samples) {
    const leaf = stack[stack.length - 1];
    if (leaf === '(idle)') continue;
    busy += ms;
    self.set(leaf, (self.get(leaf) || 0) + ms);
    for (const name of new Set(stack)) total.set(name, (total.get(name) || 0) + ms);
    const path = stack.map(short);
    for (let depth = 1; depth <= path.length; depth++) {
      const key = path.slice(0, depth).join(' > ');
      tree.set(key, (tree.get(key) || 0) + ms);
    }
  }
}
await browser.close();
server.close();

const list = (map) => [...map.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)
  .map(([name, ms]) => `${(ms / loads).toFixed(1).padStart(8)} ms ${(100 * ms / busy).toFixed(1).padStart(5)} %  ${short(name)}`)
  .join('\n');
console.log(`first frames: ${frames.map((f) => f.toFixed(0)).join(', ')} ms; busy ${(busy / loads).toFixed(0)} ms a load`);
console.log(`by themselves:\n${list(self)}`);
console.log(`with what they called:\n${list(total)}`);
console.log(`call tree (over ${share} %):`);
for (const [key, ms] of [...tree.entries()].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
  if (ms < share / 100 * busy) continue;
  const names = key.split(' > ');
  console.log(`${(ms / loads).toFixed(1).padStart(8)} ms ${'  '.repeat(names.length - 1)}${names[names.length - 1]}`);
}
