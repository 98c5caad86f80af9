// The browser build (build/web/sizeway.html, made by scripts/web) played in headless Chromium on
// a touch phone's screen: start, a level won by touch, progress kept over a reload, the sound
// switched off in the settings and kept over a reload, a second finger, a lost WebGL context, a
// race screenshot, a clean console, and the drawable of a phone with three pixels to the CSS
// pixel, upright and turned.
//
// The game is played on a page of one pixel to the CSS pixel: Chromium draws it in software
// (SwiftShader), and a phone's full 1170 x 2532 pixels take so long there on a small machine that
// the game plays in slow motion. The device's scale is checked on a page of its own.
//
// The page answers Module._sizeway_probe() (src/app/WebProbe.h) with what the interface shows
// and the scale the perfect automatic player wants; every input here is a real touch event.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  artefacts, launchChromium, pageUrl, probe as probePage, servePage, sleep, stalled, waitForGame,
} from './harness.mjs';

const viewport = { width: 390, height: 844 };
const phone = { viewport, isMobile: true, hasTouch: true };
const phoneScale = 3;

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
  context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  // Counts the haptic pulses the game asks for.
  await context.addInitScript(() => {
    window.sizewayPulses = 0;
    navigator.vibrate = () => { window.sizewayPulses++; return true; };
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

const url = () => pageUrl(server);

const probe = (on = page) => probePage(on);

// Waits on the game's clock (harness.mjs, waitForGame), on this file's page unless told.
const waitFor = (what, check, seconds = 20, on = page) => waitForGame(on, what, check, seconds);

// Resolves after the page has drawn `count` more animation frames.
async function frames(count, on = page) {
  await on.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// The number shown after the HUD's "Level" label.
function levelShown(state) {
  const at = state.texts.indexOf('Level');
  return at >= 0 ? Number(state.texts[at + 1]) : NaN;
}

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

// Where the finger goes for the perfect player's wanted scale: the drag value is the distance
// below the press point over maxY, and the scale (value + 1) / 2.
const press = { x: viewport.width / 2, y: viewport.height / 2 };
const fingerY = (state) => press.y + (state.scale * 2 - 1) * state.maxY;

async function storageWritten() {
  await page.waitForFunction(() => Module.sizewayStorage !== 'ready' ||
    (!Module.sizewaySyncing && !Module.sizewayDirty), null, { timeout: 10000 });
}

async function notBlank(file) {
  // The picture's colours, counted in the page: the sky alone would be one colour.
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const count = (x0, x1, y0, y1) => {
      const pixels = g.getImageData(x0, y0, x1 - x0, y1 - y0).data;
      let notSky = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        const [r, gr, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
        if (Math.abs(r - 140) + Math.abs(gr - 199) + Math.abs(b - 242) > 60) notSky++;
      }
      return notSky / (pixels.length / 4);
    };
    const w = image.width;
    const h = image.height;
    return { width: w, height: h, left: count(0, w / 2, h / 2, h), right: count(w / 2, w, h / 2, h),
      top: count(0, w, 0, h / 8) };
  }, data);
}

let coinsBefore = null;
let startMs = null;

test('the page starts on a phone screen and shows the start window', async () => {
  await page.goto(url());
  const state = await waitFor('the start window', (s) => s.buttons.some((b) => b.name === 'PlayButton'));
  assert.ok(state.texts.includes('PLAY'));
  startMs = await page.evaluate(() => Module.sizewayFirstFrameMs);
  console.log(`first frame ${startMs.toFixed(0)} ms after the page began loading`);
  const scrollable = await page.evaluate(() => document.scrollingElement.scrollHeight);
  assert.ok(scrollable <= viewport.height, 'the page cannot scroll');
});

test('touch plays the first level to a win, and the HUD then shows level 2', async () => {
  await tapButton('PlayButton');
  let state = await waitFor('the race', (s) => s.racing);
  assert.equal(levelShown(state), 1);
  await fingers('touchStart', [[0, press.x, press.y]]);
  let y = press.y;
  // The level is won well within this much of the game's time; the wall's bound only ends a
  // page that stopped.
  const end = state.time + 90;
  const wallEnd = Date.now() + 90000 * stalled;
  let shot = false;
  while (state.racing && state.time < end && Date.now() < wallEnd) {
    const wanted = fingerY(state);
    if (Math.abs(wanted - y) > 0.5) {
      y = wanted;
      await fingers('touchMove', [[0, press.x, y]]);
    }
    if (!shot && state.texts.includes('Level')) {
      // A race in full swing for the picture: four seconds into it.
      const started = state.time;
      while (state.time - started < 4 && Date.now() < wallEnd) {
        state = await probe();
        const next = fingerY(state);
        if (Math.abs(next - y) > 0.5) {
          y = next;
          await fingers('touchMove', [[0, press.x, y]]);
        }
        await sleep(16);
      }
      const file = path.join(artefacts, 'race.png');
      await page.screenshot({ path: file });
      const look = await notBlank(file);
      assert.ok(look.left > 0.1 && look.right > 0.1, `both tracks: ${JSON.stringify(look)}`);
      assert.ok(look.top > 0.05, `the HUD over the sky: ${JSON.stringify(look)}`);
      shot = true;
    }
    await sleep(16);
    state = await probe();
  }
  await fingers('touchEnd', []);
  assert.ok(shot, 'the race ran long enough for a picture');
  state = await waitFor('the level-complete window', (s) => s.texts.includes('You win!'), 20);
  // The win gives a pulse (the shipped settings have haptics on); the dozens of coins do not.
  const pulses = await page.evaluate(() => window.sizewayPulses);
  assert.ok(pulses > 0 && pulses <= 4, `haptic pulses: ${pulses}`);
  coinsBefore = state.texts;
  await tapButton(state.buttons.find((b) => /Next|Continue/i.test(b.name))?.name ?? 'Next');
  state = await waitFor('level 2 on the HUD', (s) => levelShown(s) === 2);
  assert.equal(levelShown(state), 2);
});

test('a reload keeps the progress: the start window offers level 2 with the coins won', async () => {
  await storageWritten();
  const saved = consoleLines.filter((l) => l.startsWith('json_string save: ')).pop();
  assert.ok(saved, 'a save was written');
  const before = JSON.parse(saved.slice('json_string save: '.length)).playerSaveLoadData;
  assert.ok(before.coins > 0, `coins were won: ${saved}`);
  consoleLines.length = 0;
  await page.reload();
  const state = await waitFor('the start window after the reload',
    (s) => s.buttons.some((b) => b.name === 'PlayButton'));
  assert.equal(levelShown(state), 2);
  const loaded = consoleLines.find((l) => l.startsWith('json_string load: '));
  const after = JSON.parse(loaded.slice('json_string load: '.length)).playerSaveLoadData;
  assert.equal(after.level, before.level);
  assert.equal(after.coins, before.coins);
  assert.ok(state.texts.includes(String(before.coins)), `the coins are shown: ${state.texts}`);
});

// The state text the settings window shows beside a switch's label (undefined while closed).
function switchShown(state, label) {
  const at = state.texts.indexOf(label);
  return at >= 0 ? state.texts[at + 1] : undefined;
}

test('the settings window opened by touch switches sound off, and it stays off over a reload', async () => {
  await tapButton('SettingsButton');
  await waitFor('the settings window', (s) => switchShown(s, 'Sound') === 'ON');
  await tapButton('SoundButton');
  await waitFor('sound off', (s) => switchShown(s, 'Sound') === 'OFF');
  await storageWritten();
  await page.reload();
  await waitFor('the start window after the reload', (s) => s.buttons.some((b) => b.name === 'PlayButton'));
  await tapButton('SettingsButton');
  const state = await waitFor('the settings window after the reload',
    (s) => switchShown(s, 'Sound') !== undefined);
  assert.equal(switchShown(state, 'Sound'), 'OFF');
  assert.equal(switchShown(state, 'Vibration'), 'ON');
  assert.ok(!state.buttons.some((b) => b.name === 'PlayButton'), 'the start window is hidden beneath');
  await tapButton('CloseButton');
  await waitFor('the start window again', (s) => s.buttons.some((b) => b.name === 'PlayButton'));
});

test('a second finger during the drag changes nothing', async () => {
  await tapButton('PlayButton');
  await waitFor('the race', (s) => s.racing);
  await fingers('touchStart', [[0, press.x, press.y]]);
  await fingers('touchMove', [[0, press.x, press.y + 60]]);
  let state = await waitFor('the drag value to settle', (s) => Math.abs(s.value - 60 / s.maxY) < 1e-3, 5);
  const held = state.value;
  await fingers('touchStart', [[0, press.x, press.y + 60], [1, press.x, 200]]);
  for (let dy = 0; dy <= 300; dy += 30) {
    await fingers('touchMove', [[0, press.x, press.y + 60], [1, press.x, 200 + dy]]);
    await frames(1);
  }
  // The game has drawn frames since the last move, however slowly the page draws.
  await frames(5);
  state = await probe();
  assert.ok(Math.abs(state.value - held) < 1e-3, `drag value ${state.value}, held at ${held}`);
  await fingers('touchEnd', [[0, press.x, press.y + 60]]);
  await fingers('touchEnd', []);
});

test('a hidden page holds the game and a shown one goes on', async () => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const held = await probe();
  await sleep(1000);
  await frames(3);
  const stillHeld = await probe();
  assert.ok(stillHeld.time - held.time < 0.05, `time ran on: ${held.time} -> ${stillHeld.time}`);
  await setHidden(false);
  await frames(3);
  const resumed = await probe();
  assert.ok(resumed.time > stillHeld.time, 'time goes on once shown');
  // The time away was not played as one long frame.
  assert.ok(resumed.time - stillHeld.time < 0.9, `${stillHeld.time} -> ${resumed.time}`);
});

test('a lost WebGL context comes back without losing the race', async () => {
  const before = await probe();
  assert.ok(before.racing || before.texts.length > 0);
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextrestored', resolve, { once: true });
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 300);
  }));
  // Frames drawn on the new context.
  await frames(5);
  const after = await probe();
  assert.equal(levelShown(after), levelShown(before));
  const file = path.join(artefacts, 'after-context-loss.png');
  await page.screenshot({ path: file });
  const look = await notBlank(file);
  assert.ok(look.left > 0.1 && look.right > 0.1, `drawn again: ${JSON.stringify(look)}`);
});

test('turning the phone lays the game out on the new screen', async () => {
  const canvasSize = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const before = await probe();
  await page.setViewportSize({ width: viewport.height, height: viewport.width });
  await page.waitForFunction((w) => document.getElementById('canvas').width === w,
    viewport.height, { timeout: 5000 * stalled });
  assert.deepEqual(await canvasSize(), [viewport.height, viewport.width]);
  await page.setViewportSize(viewport);
  await page.waitForFunction((w) => document.getElementById('canvas').width === w,
    viewport.width, { timeout: 5000 * stalled });
  const after = await probe();
  assert.equal(levelShown(after), levelShown(before));
  assert.ok(after.time > before.time, 'the game ran on');
});

test('nothing was reported on the console as an error', () => {
  assert.deepEqual(consoleErrors, []);
});

test('on a phone of three pixels to the CSS pixel the drawable has them all, upright and turned',
  async () => {
    const scaled = await browser.newContext({ ...phone, deviceScaleFactor: phoneScale });
    const phonePage = await scaled.newPage();
    const errors = [];
    phonePage.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    phonePage.on('pageerror', (e) => errors.push(String(e)));
    await phonePage.goto(url());
    await waitFor('the start window', (s) => s.buttons.some((b) => b.name === 'PlayButton'), 20,
      phonePage);
    const shape = () => phonePage.evaluate(() => {
      const c = document.getElementById('canvas');
      return { size: [c.width, c.height], scrollable: document.scrollingElement.scrollHeight };
    });
    const upright = await shape();
    assert.deepEqual(upright.size, [viewport.width * phoneScale, viewport.height * phoneScale]);
    assert.ok(upright.scrollable <= viewport.height, 'the page cannot scroll');
    await phonePage.setViewportSize({ width: viewport.height, height: viewport.width });
    await phonePage.waitForFunction((w) => document.getElementById('canvas').width === w,
      viewport.height * phoneScale, { timeout: 5000 * stalled });
    assert.deepEqual((await shape()).size,
      [viewport.height * phoneScale, viewport.width * phoneScale]);
    await phonePage.setViewportSize(viewport);
    await phonePage.waitForFunction((w) => document.getElementById('canvas').width === w,
      viewport.width * phoneScale, { timeout: 5000 * stalled });
    // A touch in CSS pixels lands on the button drawn in the device's pixels.
    const state = await probe(phonePage);
    const play = state.buttons.find((b) => b.name === 'PlayButton');
    await phonePage.touchscreen.tap(play.x, play.y);
    await waitFor('the race', (s) => s.racing, 20, phonePage);
    assert.deepEqual(errors, []);
    await scaled.close();
  });

test('a browser that refuses storage plays on with one console line', async () => {
  const refusing = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  await refusing.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    } });
  });
  const privatePage = await refusing.newPage();
  const lines = [];
  const errors = [];
  privatePage.on('console', (m) => { lines.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
  privatePage.on('pageerror', (e) => errors.push(String(e)));
  await privatePage.goto(url());
  await privatePage.waitForFunction(() => {
    if (typeof Module === 'undefined' || !Module._sizeway_probe || !Module.calledRun) return false;
    const state = JSON.parse(UTF8ToString(Module._sizeway_probe()));
    return state !== null && state.buttons.some((b) => b.name === 'PlayButton');
  }, null, { timeout: 30000 });
  assert.equal(lines.filter((l) => l.startsWith('storage refused')).length, 1, lines.join('\n'));
  assert.deepEqual(errors, []);
  await refusing.close();
});
