// Two tabs of the page in one browser (build/web/sizeway.html, made by scripts/web), in headless
// Chromium: the second tab says that the game is open in another tab, plays nothing and writes
// nothing while the first one plays, and once the first closes it starts with the first's
// progress. The same with a browser that has no Web Locks (a page served to a phone over the
// local network is not a secure context), and without vibration a fall still shows its window.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchChromium, pageUrl, probe, servePage, sleep, waitForProbe,
} from './harness.mjs';

const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
  deviceScaleFactor: 1 };
// Software WebGL can draw a few frames a second on a small machine; waits allow for it.
const patience = 60000;

let server;
let browser;

before(async () => {
  server = await servePage();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const url = () => pageUrl(server);

// A page whose console errors are kept.
async function open(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.goto(url());
  return page;
}

const waitFor = (page, what, check) => waitForProbe(page, what, check, patience / 1000);

async function tap(page, name) {
  const state = await waitFor(page, `the button ${name}`, (s) => s.buttons.some((b) => b.name === name));
  const button = state.buttons.find((b) => b.name === name);
  await page.touchscreen.tap(button.x, button.y);
}

const startWindow = (s) => s.buttons.some((b) => b.name === 'PlayButton');

// The state text the settings window shows beside a switch's label (undefined while closed).
function switchShown(state, label) {
  const at = state.texts.indexOf(label);
  return at >= 0 ? state.texts[at + 1] : undefined;
}

// Every file of the data directory as IndexedDB holds it, with the time it was written.
function stored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/data');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const files = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          resolve(files);
          return;
        }
        files[at.key] = at.value.timestamp instanceof Date ? at.value.timestamp.getTime()
          : at.value.timestamp;
        at.continue();
      };
    };
  }));
}

async function written(page) {
  await page.waitForFunction(() => Module.sizewayStorage !== 'ready' ||
    (!Module.sizewaySyncing && !Module.sizewayDirty), null, { timeout: patience });
}

// The first tab plays and switches the sound off (its progress); a second tab opened beside it
// waits; closing the first lets the second start, with the sound still off.
async function secondTabWaitsForTheFirst(context) {
  const first = await open(context);
  await waitFor(first, 'the start window in the first tab', startWindow);
  await tap(first, 'SettingsButton');
  await waitFor(first, 'the settings window', (s) => switchShown(s, 'Sound') === 'ON');
  await tap(first, 'SoundButton');
  await waitFor(first, 'sound off', (s) => switchShown(s, 'Sound') === 'OFF');
  await tap(first, 'CloseButton');
  await waitFor(first, 'the start window again', startWindow);
  // It goes on into a race; the second tab is opened beside it.
  await tap(first, 'PlayButton');
  await waitFor(first, 'the race in the first tab', (s) => s.racing);
  await written(first);
  const progress = await stored(first);
  assert.ok(Object.keys(progress).length > 0, 'the first tab wrote its progress');

  const second = await open(context);
  const notice = second.locator('#sizeway-other-tab');
  await notice.waitFor({ timeout: patience });
  assert.match(await notice.textContent(), /open in another tab/);
  await sleep(1000);
  assert.equal(await probe(second), null, 'no game runs in the second tab');
  assert.equal(await second.evaluate(() => Module.sizewayStorage), undefined,
    'the second tab has not even read the data directory');
  assert.ok((await probe(first)).racing, 'the first tab plays on');
  assert.deepEqual(await stored(second), progress, 'nothing was written meanwhile');

  await first.close();
  await notice.waitFor({ state: 'detached', timeout: patience });
  await waitFor(second, 'the start window in the second tab', startWindow);
  await tap(second, 'SettingsButton');
  const state = await waitFor(second, 'the settings window in the second tab',
    (s) => switchShown(s, 'Sound') !== undefined);
  assert.equal(switchShown(state, 'Sound'), 'OFF', "the first tab's progress is there");
  assert.deepEqual([...first.errors, ...second.errors], []);
}

test('a second tab waits for the first and then plays with its progress', async () => {
  const context = await browser.newContext(phone);
  await secondTabWaitsForTheFirst(context);
  await context.close();
});

test('without Web Locks the tabs take turns the same way', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
  });
  await secondTabWaitsForTheFirst(context);
  await context.close();
});

test('without vibration a fall still ends the race in the restart window', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    delete Navigator.prototype.vibrate;
  });
  const page = await open(context);
  assert.equal(await page.evaluate(() => typeof navigator.vibrate), 'undefined');
  await tap(page, 'PlayButton');
  await waitFor(page, 'the race', (s) => s.racing);
  // Nobody drags: the runner meets the first door at the neutral scale and falls.
  await waitFor(page, 'the restart window', (s) => s.buttons.some((b) => b.name === 'RestartButton'));
  assert.deepEqual(page.errors, []);
  await context.close();
});
