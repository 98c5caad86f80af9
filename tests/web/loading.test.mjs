// The page's opening (build/web/sizeway.html) in headless Chromium: one file that fetches
// nothing more, a loading view painted before the game whose bar only goes forward and which is
// gone once the game shows its first frame, and a clear message where the browser cannot unpack
// the page. Times are printed, not asserted: the machine running this may be slow or busy.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, pageUrl, servePage } from './harness.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true,
  hasTouch: true };

let server;
let browser;

before(async () => {
  // The browser asks for an icon of its own accord; the page itself asks for nothing.
  server = await servePage({ onlyThePage: true });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const url = () => pageUrl(server);

// Opens the page in a context of its own, with `setUp` run before any of the page's scripts,
// and collects its requests and errors.
async function open(setUp) {
  const context = await browser.newContext(phone);
  if (setUp) await context.addInitScript(setUp);
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (request) => {
    if (!request.url().endsWith('/favicon.ico')) requests.push(request.url());
  });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url());
  return { context, page, requests, errors };
}

// Each animation frame notes whether the loading view is there, its bar's value and whether
// the game has shown its first frame.
function watchLoading() {
  window.sizewayLooks = [];
  const look = () => {
    const view = document.getElementById('loading');
    window.sizewayLooks.push({
      at: performance.now(),
      view: view !== null && getComputedStyle(view).display !== 'none',
      value: view ? Number(view.getAttribute('aria-valuenow')) : null,
      game: Boolean(window.Module && Module.sizewayFirstFrameMs),
    });
    if (window.sizewayLooks.length < 5000) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

test('the page is one file: opening it fetches nothing more', async () => {
  const { context, page, requests, errors } = await open();
  await page.waitForFunction(() => window.Module && Module.sizewayFirstFrameMs, null,
    { timeout: 120000 });
  assert.deepEqual(requests, [url()]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the loading view is painted before the game and is gone once the game plays', async () => {
  const { context, page, errors } = await open(watchLoading);
  await page.waitForFunction(() => window.Module && Module.sizewayFirstFrameMs, null,
    { timeout: 120000 });
  // A few frames of the game itself.
  await page.evaluate(() => new Promise((resolve) => {
    let n = 5;
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
  const looks = await page.evaluate(() => window.sizewayLooks);
  const painted = await page.evaluate(() => {
    const paints = performance.getEntriesByType('paint');
    return { first: paints.find((p) => p.name === 'first-contentful-paint')?.startTime,
      game: Module.sizewayFirstFrameMs };
  });
  console.log(`loading view painted after ${painted.first?.toFixed(0)} ms, the game's first` +
    ` frame after ${painted.game.toFixed(0)} ms`);
  // The frames before the document's body has been read show neither.
  const firstView = looks.findIndex((l) => l.view);
  const firstGame = looks.findIndex((l) => l.game);
  assert.ok(firstView >= 0 && firstView < firstGame,
    `the view comes first: ${JSON.stringify(looks.slice(0, 3))}`);
  // The text of the view is the page's first contentful paint, before the game's frame.
  assert.ok(painted.first !== undefined && painted.first < painted.game, JSON.stringify(painted));
  const shown = looks.filter((l) => l.view).map((l) => l.value);
  assert.deepEqual(shown, [...shown].sort((a, b) => a - b), 'the bar never goes back');
  assert.ok(shown[shown.length - 1] > shown[0], `the bar moved: ${shown.join(', ')}`);
  const afterGame = looks.filter((l) => l.game);
  assert.ok(afterGame.length > 0 && afterGame.every((l) => !l.view), 'the view is gone');
  assert.equal(await page.$('#loading'), null);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser that cannot unpack the page says so in the loading view', async () => {
  const { context, page, errors } = await open(() => { delete window.DecompressionStream; });
  await page.waitForFunction(() => document.getElementById('loading')?.classList.contains('failed'),
    null, { timeout: 30000 });
  const text = await page.textContent('#loading-text');
  assert.match(text, /cannot run Sizeway.*DecompressionStream/);
  // Nothing started behind the message.
  assert.equal(await page.evaluate(() => Boolean(Module.calledRun)), false);
  assert.deepEqual(errors, []);
  await context.close();
});
