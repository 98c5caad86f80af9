// The page on the screens people hold (phones upright and turned, a tablet, a laptop and a desktop
// browser window): on each, every button the start, hats and settings windows show lies wholly on
// the screen, as the interface itself reports its rectangles, and responds to a real touch at its
// drawn place; PLAY then starts a race. A picture of each start screen and of its race is kept in
// build/web/test-artefacts/ (with SIZEWAY_WRITE_IMAGES=1 also as docs/images/screen-<size>.png).
// Last, a race lost at the first door ends in the restart window, which names the cause.
//
// Pages run at one pixel to the CSS pixel: the drawable's density is checked in play.test.mjs.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  artefacts, launchChromium, pageUrl, root, servePage, sleep, waitForProbe,
} from './harness.mjs';

const images = path.join(root, 'docs/images');

const screens = [
  { name: '360x640', width: 360, height: 640, touch: true },
  { name: '390x844', width: 390, height: 844, touch: true },
  { name: '768x1024', width: 768, height: 1024, touch: true },
  { name: '844x390', width: 844, height: 390, touch: true },
  { name: '1366x768', width: 1366, height: 768, touch: false },
  { name: '1920x1080', width: 1920, height: 1080, touch: false },
];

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

const waitFor = waitForProbe;

// Windows open with a short grow-in: a button's place is read once it has stopped moving.
async function settledButton(page, name) {
  let before = null;
  for (;;) {
    const state = await waitFor(page, `the button ${name}`,
      (s) => s.buttons.some((b) => b.name === name), 120);
    const button = state.buttons.find((b) => b.name === name);
    if (before && Math.abs(before.x - button.x) < 0.5 && Math.abs(before.y - button.y) < 0.5 &&
        Math.abs(before.w - button.w) < 0.5) {
      return { state, button };
    }
    before = button;
    await sleep(300);
  }
}

function assertOnScreen(state, screen, where) {
  for (const b of state.buttons) {
    const inside = b.x - b.w / 2 >= -0.5 && b.y - b.h / 2 >= -0.5 &&
      b.x + b.w / 2 <= screen.width + 0.5 && b.y + b.h / 2 <= screen.height + 0.5;
    assert.ok(inside, `${where} on ${screen.name}: ${b.name} at (${b.x}, ${b.y}) size ` +
      `${b.w} x ${b.h} leaves the screen`);
  }
}

async function tap(page, screen, name) {
  const { button } = await settledButton(page, name);
  if (screen.touch) await page.touchscreen.tap(button.x, button.y);
  else await page.mouse.click(button.x, button.y);
}

for (const screen of screens) {
  test(`on ${screen.name} every window's buttons are on the screen and answer a tap`, async () => {
    const context = await browser.newContext({
      viewport: { width: screen.width, height: screen.height },
      deviceScaleFactor: 1, isMobile: screen.touch, hasTouch: screen.touch,
    });
    const page = await context.newPage();
    try {
      await page.goto(url());
      let { state } = await settledButton(page, 'PlayButton');
      assertOnScreen(state, screen, 'the start window');
      const picture = path.join(artefacts, `screen-${screen.name}.png`);
      await page.screenshot({ path: picture });
      if (process.env.SIZEWAY_WRITE_IMAGES === '1') {
        fs.copyFileSync(picture, path.join(images, `screen-${screen.name}.png`));
      }

      for (const [opener, title] of [['HatsButton', 'Hats'], ['SettingsButton', 'Settings']]) {
        await tap(page, screen, opener);
        ({ state } = await settledButton(page, 'CloseButton'));
        assert.ok(state.texts.includes(title), `${opener} on ${screen.name} opened ${title}`);
        assertOnScreen(state, screen, `the ${title} window`);
        await tap(page, screen, 'CloseButton');
        await waitFor(page, `the ${title} window closing on ${screen.name}`,
          (s) => !s.buttons.some((b) => b.name === 'CloseButton'));
      }

      await tap(page, screen, 'PlayButton');
      await waitFor(page, `a race on ${screen.name}`, (s) => s.racing);
      await sleep(1500);
      await page.screenshot({ path: path.join(artefacts, `race-${screen.name}.png`) });
    } finally {
      await context.close();
    }
  });
}

// A new player who never touches the screen: the tutorial asks, the runner meets level 1's blue
// door too short, and the restart window names the cause in the door's words. Its picture is
// kept as build/web/test-artefacts/failure-window.png.
test('a race lost at the first door ends in a window that says why', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  try {
    await page.goto(url());
    const screen = { name: '390x844', width: 390, height: 844, touch: true };
    await tap(page, screen, 'PlayButton');
    const { state } = await settledButton(page, 'RestartButton');
    assert.ok(state.texts.some((t) => t.startsWith('Too short for the blue door')),
      `the window names the door: ${JSON.stringify(state.texts)}`);
    const picture = path.join(artefacts, 'failure-window.png');
    await page.screenshot({ path: picture });
    if (process.env.SIZEWAY_WRITE_IMAGES === '1') {
      fs.copyFileSync(picture, path.join(images, 'failure-window.png'));
    }
  } finally {
    await context.close();
  }
});
