// The moments a player sees, photographed in headless Chromium on a phone's screen and played
// with real touch events: the hats screen with opened hats in colour among locked ones in grey,
// both states of the settings switches, a button held down, a brick wall breaking, the
// level-complete window with its hat picture, and the restart window naming what knocked the
// runner out in the obstacle's colour. Each picture is kept in build/web/test-artefacts/ as
// web-<moment>.png (with SIZEWAY_WRITE_IMAGES=1 also in docs/images/), and each is checked by the
// pixels that make the moment, not against a stored image: software WebGL draws a little
// differently from one machine to the next.
//
// The progress of a player at level 5 with three hats opened is written to the page's storage
// and the page reloaded, as a returning player's would be read.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  artefacts, launchChromium, pageUrl, probe, root, servePage, sleep,
} from './harness.mjs';

const images = path.join(root, 'docs/images');
const viewport = { width: 390, height: 844 };
const phone = { viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// A player back at level 5 (the "Bricklayer", whose second section is a brick wall) with the
// first three hats opened and the crown worn; the fourth hat is a third of the way.
const returning = {
  playerSaveLoadData: { coins: 120, level: 4, currentWearHat: 'Crown' },
  hatSaveLoadData: [
    { name: 'Cap', progress: 1, isOpened: true },
    { name: 'TopHat', progress: 1, isOpened: true },
    { name: 'Crown', progress: 1, isOpened: true },
    { name: 'PartyCone', progress: 0.34, isOpened: false },
    ...['Viking', 'Chef', 'Propeller', 'Halo', 'Wizard'].map((name) => (
      { name, progress: 0, isOpened: false })),
  ],
};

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

// Waits are counted on the game's own clock, as in play.test.mjs: software WebGL on a small
// machine plays the game in slow motion, and the wall's clock only ends a wait on a page that
// stopped.
const stalled = 10;

async function waitFor(page, what, check, seconds = 30) {
  const wallEnd = Date.now() + seconds * 1000 * stalled;
  let last = null;
  let since = null;
  while (Date.now() < wallEnd) {
    last = await probe(page);
    if (last && check(last)) return last;
    if (last) {
      since ??= last.time;
      if (last.time - since > seconds) break;
    }
    await sleep(50);
  }
  assert.fail(`${what} did not happen within ${seconds} s of game time; the page showed ` +
    JSON.stringify(last));
}

// A button's place once its window has stopped growing in.
async function settledButton(page, name) {
  let before = null;
  for (;;) {
    const state = await waitFor(page, `the button ${name}`,
      (s) => s.buttons.some((b) => b.name === name));
    const button = state.buttons.find((b) => b.name === name);
    if (before && Math.abs(before.x - button.x) < 0.5 && Math.abs(before.w - button.w) < 0.5) {
      return { state, button };
    }
    before = button;
    await sleep(300);
  }
}

async function tap(page, name) {
  const { button } = await settledButton(page, name);
  await page.touchscreen.tap(button.x, button.y);
  return button;
}

async function fingers(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// Resolves after the page has drawn `count` more animation frames.
async function frames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Photographs the page as build/web/test-artefacts/web-<name>.png (and docs/images/ when asked)
// and hands back a reader of its pixels.
async function photograph(page, name) {
  const file = path.join(artefacts, `web-${name}.png`);
  await page.screenshot({ path: file });
  if (process.env.SIZEWAY_WRITE_IMAGES === '1') {
    fs.copyFileSync(file, path.join(images, `web-${name}.png`));
  }
  return pixelsOf(page, file);
}

// The RGB pixels of a picture, decoded by the page itself: { width, height, at(x, y) }.
async function pixelsOf(page, file) {
  const png = fs.readFileSync(file).toString('base64');
  const { width, height, data } = await page.evaluate(async (source) => {
    const image = new Image();
    image.src = `data:image/png;base64,${source}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const rgba = g.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return { width: image.width, height: image.height, data: btoa(text) };
  }, png);
  const bytes = Buffer.from(data, 'base64');
  return {
    width,
    height,
    at(x, y) {
      const i = 3 * (Math.round(y) * width + Math.round(x));
      return [bytes[i], bytes[i + 1], bytes[i + 2]];
    },
  };
}

// The share of the pixels of a box (centre x, y and size w, h) that `is` picks.
function share(picture, box, is) {
  let hits = 0;
  let all = 0;
  const x0 = Math.max(0, Math.round(box.x - box.w / 2));
  const x1 = Math.min(picture.width - 1, Math.round(box.x + box.w / 2));
  const y0 = Math.max(0, Math.round(box.y - box.h / 2));
  const y1 = Math.min(picture.height - 1, Math.round(box.y + box.h / 2));
  for (let y = y0; y <= y1; ++y) {
    for (let x = x0; x <= x1; ++x) {
      all++;
      if (is(picture.at(x, y))) hits++;
    }
  }
  return all ? hits / all : 0;
}

// The mean colour of a box.
function mean(picture, box) {
  const sum = [0, 0, 0];
  let all = 0;
  share(picture, box, (rgb) => {
    for (let c = 0; c < 3; ++c) sum[c] += rgb[c];
    all++;
    return false;
  });
  return sum.map((v) => v / all);
}

const colourful = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) > 90;
const green = ([r, g, b]) => g > r + 60 && g > b + 20;
const white = ([r, g, b]) => r > 225 && g > 225 && b > 225;
const near = (hex, within) => {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return (rgb) => rgb.reduce((sum, v, c) => sum + Math.abs(v - want[c]), 0) <= within;
};

// The page with the returning player's progress: written to its storage as the game keeps it,
// then read back by a reload.
async function returningPlayer() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(pageUrl(server));
  await waitFor(page, 'the start window', (s) => s.buttons.some((b) => b.name === 'PlayButton'));
  await page.waitForFunction(() => Module.sizewayStorage === 'ready', null, { timeout: 30000 });
  await page.evaluate(async (save) => {
    FS.writeFile('/data/save.json', JSON.stringify(save));
    await new Promise((resolve, reject) => FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
  }, returning);
  await page.reload();
  const state = await waitFor(page, 'the start window at level 5',
    (s) => s.buttons.some((b) => b.name === 'PlayButton') && s.texts.includes('5'));
  return { context, page, state, errors };
}

test('a returning player at level 5: hats, switches, a held button, a wall, a win', async () => {
  const { context, page, errors } = await returningPlayer();
  const cdp = await context.newCDPSession(page);
  try {
    // The hats screen: the three opened hats in colour, the six locked ones in grey.
    await tap(page, 'HatsButton');
    const { state: hats } = await settledButton(page, 'CloseButton');
    assert.ok(hats.texts.includes('Hats'), JSON.stringify(hats.texts));
    const hatsPicture = await photograph(page, 'hats-screen');
    const cells = hats.buttons.filter((b) => b.name !== 'CloseButton');
    assert.equal(cells.length, 9, `nine hat cells: ${JSON.stringify(hats.buttons)}`);
    // A cell's picture is its upper half, above the name and the progress bar.
    const cellColour = cells.map((cell) => share(hatsPicture,
      { ...cell, y: cell.y - cell.h * 0.2, h: cell.h * 0.5 }, colourful));
    const inColour = cellColour.filter((s) => s > 0.015).length;
    assert.equal(inColour, 3, `cells in colour (shares ${cellColour.map((s) => s.toFixed(3))})`);
    await tap(page, 'CloseButton');
    await waitFor(page, 'the hats screen closing', (s) => !s.texts.includes('Hats'));

    // The settings: each switch green with its knob to the right when on, grey with the knob to
    // the left when off.
    await tap(page, 'SettingsButton');
    const readSwitches = async (name) => {
      const { state } = await settledButton(page, 'CloseButton');
      const picture = await photograph(page, name);
      return ['SoundButton', 'HapticButton'].map((switchName) => {
        const button = state.buttons.find((b) => b.name === switchName);
        const knobRight = share(picture, { ...button, x: button.x + button.w / 4, w: button.w / 2 },
          white);
        const knobLeft = share(picture, { ...button, x: button.x - button.w / 4, w: button.w / 2 },
          white);
        return { name: switchName, green: share(picture, button, green), knobRight, knobLeft };
      });
    };
    const on = await readSwitches('switches-on');
    for (const s of on) {
      assert.ok(s.green > 0.3 && s.knobRight > s.knobLeft + 0.1, `on: ${JSON.stringify(s)}`);
    }
    await tap(page, 'SoundButton');
    await waitFor(page, 'sound off', (s) => s.texts.includes('OFF'));
    await tap(page, 'HapticButton');
    await waitFor(page, 'both off', (s) => s.texts.filter((t) => t === 'OFF').length === 2);
    const off = await readSwitches('switches-off');
    for (const s of off) {
      assert.ok(s.green < 0.05 && s.knobLeft > s.knobRight + 0.1, `off: ${JSON.stringify(s)}`);
    }
    await tap(page, 'SoundButton');
    await tap(page, 'HapticButton');
    await waitFor(page, 'both on again', (s) => !s.texts.includes('OFF'));
    await tap(page, 'CloseButton');
    await waitFor(page, 'the settings closing', (s) => !s.texts.includes('Settings'));

    // PLAY held down is drawn darker than it was; let go, it starts the race.
    const { button: play } = await settledButton(page, 'PlayButton');
    const inner = { ...play, w: play.w * 0.8, h: play.h * 0.6 };
    const upFile = path.join(artefacts, 'web-button-up.png');
    await page.screenshot({ path: upFile });
    const up = mean(await pixelsOf(page, upFile), inner);
    await fingers(cdp, 'touchStart', [[0, play.x, play.y]]);
    await frames(page, 6);
    const down = mean(await photograph(page, 'button-pressed'), inner);
    const light = (c) => c[0] + c[1] + c[2];
    assert.ok(light(down) < 0.92 * light(up),
      `held ${down.map(Math.round)} against ${up.map(Math.round)}`);
    await fingers(cdp, 'touchEnd', []);
    let state = await waitFor(page, 'the race', (s) => s.racing);

    // The race, played by touch to the perfect player's scale. Level 5's wall comes after its
    // opening straight, where the runner must be flat (scale below 0.4); a moment after it
    // grows again for the holes beyond, the wall is in pieces.
    const press = { x: viewport.width / 2, y: viewport.height / 2 };
    const fingerY = (s) => press.y + (s.scale * 2 - 1) * s.maxY;
    await fingers(cdp, 'touchStart', [[0, press.x, press.y]]);
    let y = press.y;
    const end = state.time + 120;
    let phase = 'before the wall';
    let brokeAt = 0;
    let wallShot = null;
    while (state.racing && state.time < end) {
      const wanted = fingerY(state);
      if (Math.abs(wanted - y) > 0.5) {
        y = wanted;
        await fingers(cdp, 'touchMove', [[0, press.x, y]]);
      }
      if (phase === 'before the wall' && state.scale < 0.4) phase = 'flat for the wall';
      if (phase === 'flat for the wall' && state.scale > 0.5) {
        phase = 'through';
        brokeAt = state.time;
      }
      if (phase === 'through' && !wallShot && state.time - brokeAt > 0.3) {
        wallShot = await photograph(page, 'brick-wall');
      }
      await sleep(16);
      state = await probe(page);
    }
    await fingers(cdp, 'touchEnd', []);
    assert.ok(wallShot, `the wall was reached (${phase})`);
    // The wall's bricks (orange and its darker shade) lie about the road's lower half.
    const road = { x: viewport.width / 2, y: viewport.height * 0.7, w: viewport.width,
      h: viewport.height * 0.6 };
    const bricks = share(wallShot, road, (rgb) => near('#f08a24', 120)(rgb) && rgb[0] > rgb[2] + 90);
    assert.ok(bricks > 0.002, `bricks in the picture: ${bricks}`);

    // The win: the level-complete window with the next hat's picture filling in colour.
    state = await waitFor(page, 'the level-complete window', (s) => s.texts.includes('You win!'));
    const { button: next } = await settledButton(page, 'NextButton');
    const complete = await photograph(page, 'complete-window');
    // The picture sits between the counted coins and NEXT, left of the percentage.
    const picture = { x: next.x - next.w * 0.3, y: next.y - next.h * 1.55, w: next.w * 0.4,
      h: next.h * 1.2 };
    const hatColour = share(complete, picture, colourful);
    assert.ok(hatColour > 0.03, `the hat picture's colour: ${hatColour}`);
    assert.ok(state.texts.some((t) => t.endsWith('%')), JSON.stringify(state.texts));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A new player who never touches the screen meets level 1's blue door too short: the restart
// window names it in the door's own blue.
test('a race lost at the first door: the window names the cause in its colour', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  try {
    await page.goto(pageUrl(server));
    await tap(page, 'PlayButton');
    const { state, button } = await settledButton(page, 'RestartButton');
    assert.ok(state.texts.some((t) => t.startsWith('Too short for the blue door')),
      JSON.stringify(state.texts));
    const picture = await photograph(page, 'failure-window');
    // The cause is written across the panel above the counted coins and the button.
    const cause = { x: button.x, y: button.y - button.h * 3.5, w: button.w * 1.15,
      h: button.h * 0.8 };
    const blue = share(picture, cause, near('#2f8fe8', 90));
    assert.ok(blue > 0.01, `the cause in the door's blue: ${blue}`);
    const panel = { ...cause, y: button.y - button.h * 2 };
    assert.ok(share(picture, panel, near('#2f8fe8', 90)) < blue / 4,
      'only the cause is in that blue');
  } finally {
    await context.close();
  }
});
