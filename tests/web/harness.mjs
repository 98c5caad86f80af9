// What every browser test shares: where the page is, a local server that hands it out, and the
// system's Chromium started headless with software WebGL and no background traffic.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pagePath = process.env.SIZEWAY_WEB_PAGE || path.join(root, 'build/web/sizeway.html');
export const artefacts = path.join(root, 'build/web/test-artefacts');

// Serves the page on a free port of the loopback. With `onlyThePage`, every other address but
// the browser's own icon request is answered 404, so a test sees anything else the page asks for.
// `variants` maps an address (such as '/no-webgl2') to a script run before any of the page's
// own, for drivers that cannot add one to a page themselves.
export async function servePage({ onlyThePage = false, onRequest = () => {}, variants = {} } = {}) {
  assert.ok(fs.existsSync(pagePath), `${pagePath} is missing: run scripts/web first`);
  fs.mkdirSync(artefacts, { recursive: true });
  const html = fs.readFileSync(pagePath);
  const server = http.createServer((request, response) => {
    onRequest(request);
    if (onlyThePage && request.url === '/favicon.ico') {
      response.writeHead(204);
      response.end();
      return;
    }
    if (Object.hasOwn(variants, request.url)) {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(html.toString('utf8').replace('<head>',
        `<head><script>(${variants[request.url]})();</script>`));
      return;
    }
    if (onlyThePage && request.url !== '/') {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

export const pageUrl = (server) => `http://127.0.0.1:${server.address().port}/`;

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'],
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the game shows (src/app/WebProbe.h), or null while no game runs in the page: the page's
// functions exist before the runtime has started, and until then there is no answer.
export function probe(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module._sizeway_probe || !Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._sizeway_probe()));
  });
}

// Waits on the wall's clock until the probe's answer passes `check`, generously: software WebGL
// draws large pages slowly. Fails naming `what` and the page's last answer.
export async function waitForProbe(page, what, check, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page);
    if (last && check(last)) return last;
    await sleep(50);
  }
  assert.fail(`${what} did not happen within ${seconds} s; the page showed ${JSON.stringify(last)}`);
}

// Waits are counted on the game's own clock (the probe's "time"), not the wall's: where the page
// draws slowly (software WebGL on a small machine draws a few frames a second) each frame plays
// as at most a tenth of a second, so the game runs in slow motion and a race takes longer in real
// time. The wall's clock only ends a wait on a page that stopped: `stalled` times the game's.
export const stalled = 10;

// Waits until the probe's answer passes `check`, for at most `seconds` of game time. Fails naming
// `what` and the page's last answer.
export async function waitForGame(page, what, check, seconds = 20) {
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
