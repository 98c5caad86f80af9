// The page on every browser engine people play it on: Chromium (Chrome, Edge, Android), Gecko
// (Firefox) and WebKit (Safari and every iPhone browser), each from the system's packages
// (engines.mjs). On each, the page's probe answers, the start window shows with its buttons on
// the screen of a phone held upright and turned, a tap on PLAY starts a race (a touch where the
// engine's driver sends touch, a mouse click on WebKitGTK, whose driver has no touch), the start
// window fits a narrow desktop window too, and a browser without WebGL2 tells the person what to
// do on the page itself. Every test's name starts with its engine; an engine that cannot start
// fails its tests with what it said.
//
// SIZEWAY_WEB_ENGINES=firefox,webkit runs only those engines (a local run; CI runs all three).

import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { engineInput, engineNames, launchEngine } from './engines.mjs';
import { artefacts, pageUrl, servePage, sleep } from './harness.mjs';

const chosen = process.env.SIZEWAY_WEB_ENGINES?.split(',').filter(Boolean) ?? engineNames;
for (const name of chosen) {
  assert.ok(engineNames.includes(name), `SIZEWAY_WEB_ENGINES: no engine ${name}; the engines ` +
    `are ${engineNames.join(', ')}`);
}

const upright = { name: '390x844', width: 390, height: 844, touch: true };
const turned = { name: '844x390', width: 844, height: 390, touch: true };
// A desktop window Firefox once lost the start window's top bar in.
const narrowWindow = { name: '500x759', width: 500, height: 759, touch: false };

// Makes the page's canvas refuse WebGL2, as a browser does with its graphics turned off.
function refuseWebGL2() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
  };
}

let server;

before(async () => {
  server = await servePage({ variants: { '/no-webgl2': refuseWebGL2.toString() } });
});

after(() => server?.close());

function probe(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module._sizeway_probe || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._sizeway_probe()));
  });
}

// Waits on the wall's clock, generously: every engine here draws WebGL in software.
async function waitFor(page, what, check, seconds = 90) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && check(last)) return last;
    await sleep(100);
  }
  assert.fail(`${what} did not happen within ${seconds} s; the page showed ${JSON.stringify(last)}`);
}

// Windows open with a short grow-in: a button's place is read once it has stopped moving.
async function settledButton(page, name, where) {
  let last = null;
  for (;;) {
    const state = await waitFor(page, `${where}: the button ${name}`,
      (s) => s.buttons.some((b) => b.name === name));
    const button = state.buttons.find((b) => b.name === name);
    if (last && Math.abs(last.x - button.x) < 0.5 && Math.abs(last.y - button.y) < 0.5 &&
        Math.abs(last.w - button.w) < 0.5) {
      return { state, button };
    }
    last = button;
    await sleep(300);
  }
}

function assertOnScreen(state, screen, where) {
  assert.ok(state.buttons.length > 0, `${where}: no buttons shown`);
  for (const b of state.buttons) {
    const inside = b.x - b.w / 2 >= -0.5 && b.y - b.h / 2 >= -0.5 &&
      b.x + b.w / 2 <= screen.width + 0.5 && b.y + b.h / 2 <= screen.height + 0.5;
    assert.ok(inside, `${where}: ${b.name} at (${b.x}, ${b.y}) size ${b.w} x ${b.h} leaves the ` +
      `${screen.width} x ${screen.height} screen`);
  }
}

for (const name of chosen) {
  describe(name, () => {
    let engine;
    let page = null;

    before(async () => {
      engine = await launchEngine(name);
    });

    after(async () => {
      await page?.close().catch(() => {});
      await engine?.close();
    });

    // One page at a time: the page plays in one tab only, and WebKit's driver has one window.
    async function open(screen, address = '/') {
      await page?.close();
      page = null;
      page = await engine.open(screen);
      await page.goto(`${pageUrl(server).replace(/\/$/, '')}${address}`);
      return page;
    }

    test(`${name}: the page's probe answers with the start window`, async () => {
      const at = await open(upright);
      const state = await waitFor(at, `${name}: the probe's first answer`, (s) => s.time >= 0);
      assert.equal(typeof state.racing, 'boolean', JSON.stringify(state));
      assert.ok(Array.isArray(state.texts) && Array.isArray(state.buttons), JSON.stringify(state));
      const size = await at.evaluate(() => [innerWidth, innerHeight]);
      assert.deepEqual(size, [upright.width, upright.height], `${name}: the page's CSS size`);
    });

    for (const screen of [upright, turned, narrowWindow]) {
      test(`${name} at ${screen.name}: the start window's buttons lie on the screen`, async () => {
        const at = await open(screen);
        const where = `${name} at ${screen.name}`;
        const { state } = await settledButton(at, 'PlayButton', where);
        assertOnScreen(state, screen, `${where}, the start window`);
        await at.screenshot(path.join(artefacts, `engine-${name}-${screen.name}.png`));
      });
    }

    const tapKind = engineInput[name] === 'touch' ? 'touch' : 'mouse click';
    test(`${name}: a ${tapKind} on PLAY starts a race`,
      async () => {
        const at = await open(upright);
        const where = `${name} at ${upright.name}`;
        const { button } = await settledButton(at, 'PlayButton', where);
        // The kind of event the game is given, seen before it reaches the canvas.
        await at.evaluate(() => {
          window.sizewaySeen = [];
          for (const kind of ['touchstart', 'mousedown']) {
            addEventListener(kind, () => window.sizewaySeen.push(kind), true);
          }
        });
        await at.tap(button.x, button.y);
        await waitFor(at, `${where}: a race after PLAY`, (s) => s.racing);
        const seen = await at.evaluate(() => window.sizewaySeen);
        assert.equal(seen[0], engineInput[name] === 'touch' ? 'touchstart' : 'mousedown',
          `${where}: the events the tap made: ${seen.join(', ')}`);
        await at.screenshot(path.join(artefacts, `engine-${name}-race.png`));
      });

    test(`${name}: without WebGL2 the page says what the person can do`, async () => {
      const at = await open(upright, '/no-webgl2');
      const end = Date.now() + 90 * 1000;
      let shown = null;
      while (Date.now() < end) {
        shown = await at.evaluate(() => {
          const view = document.getElementById('loading');
          return view?.classList.contains('failed') ? view.textContent : null;
        });
        if (shown) break;
        await sleep(100);
      }
      assert.ok(shown, `${name}: the loading view gave no reason within 90 s`);
      assert.match(shown, /WebGL2/);
      assert.match(shown, /hardware acceleration/);
      assert.match(shown, /another browser/);
      assert.doesNotMatch(shown, /--headless/);
      // Nothing plays behind the message.
      assert.equal(await at.evaluate(() => Boolean(window.Module?.sizewayFirstFrameMs)), false);
    });
  });
}
