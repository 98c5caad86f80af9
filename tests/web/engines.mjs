// The three browser engines the page is played on, each from the system's own packages and driven
// through one small interface, so a test is written once and runs on every engine:
//   chromium  Debian's Chromium, headless, through playwright-core (the DevTools protocol); touch.
//   firefox   Firefox ESR on a virtual display, through WebDriver BiDi (its own remote agent); touch.
//   webkit    WebKitGTK's MiniBrowser on a virtual display, through WebKitWebDriver (classic
//             WebDriver); mouse, as WebKitGTK's driver turns touch actions into mouse events.
//
// An engine opens pages of a given CSS size (`open`); a page goes to an address, evaluates a
// function in the page and hands back its JSON result, taps (or clicks) at a point, and keeps a
// screenshot. Browsers run as the user who runs the tests, root included (CI), each with a home
// of its own in a temporary folder, so no earlier run's storage or profile reaches a test.
// Root needs nothing more for these two: Firefox refuses only a home that root does not own,
// and the MiniBrowser runs its web process without a sandbox unless told to (--enable-sandbox);
// Chromium needs --no-sandbox, which playwright-core passes.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import WebSocket from 'ws';
import { launchChromium } from './harness.mjs';

export const engineNames = ['chromium', 'firefox', 'webkit'];
// What a tap is on each engine: a touch, or a mouse click where the driver cannot touch.
export const engineInput = { chromium: 'touch', firefox: 'touch', webkit: 'mouse' };

const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';
const webkitDriverPath = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowserPath = process.env.WEBKIT_BROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// How long a browser may take to come up on a slow, busy machine.
const startSeconds = 60;

// Starts a child and keeps the tail of what it says, for the message when it fails.
function startChild(file, args, env) {
  assert.ok(fs.existsSync(file), `${file} is missing: run scripts/setup`);
  const child = spawn(file, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  child.log = '';
  const keep = (data) => { child.log = (child.log + data).slice(-4000); };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  child.exited = new Promise((resolve) => child.on('exit', resolve));
  child.on('error', (error) => keep(String(error)));
  return child;
}


// A browser's helper processes may still be writing their caches for a moment after it ended:
// the home is removed with a few retries, and a home that still will not go is left behind in
// the temporary folder with a line on the console rather than failing the tests that ran.
function removeHome(home) {
  try {
    fs.rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (error) {
    console.log(`could not remove ${home}: ${error.message}`);
  }
}

async function stopChild(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  child.kill('SIGTERM');
  const late = setTimeout(() => child.kill('SIGKILL'), 5000);
  await child.exited;
  clearTimeout(late);
}

// Resolves with `find(log)` once the child's output gives it; fails with the output if the child
// ends first or takes longer than `startSeconds`.
function waitForOutput(child, what, find) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => finish(new Error(
      `${what} did not start within ${startSeconds} s; it said: ${child.log.trim()}`)),
    startSeconds * 1000);
    const look = () => {
      const found = find(child.log);
      if (found) finish(null, found);
    };
    const ended = (code) => finish(new Error(`${what} ended (${code}) before it started; it said: ` +
      child.log.trim()));
    function finish(error, value) {
      clearTimeout(timer);
      child.stdout.off('data', look);
      child.stderr.off('data', look);
      child.off('exit', ended);
      if (error) reject(error);
      else resolve(value);
    }
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', ended);
    look();
  });
}

// A home of its own, with the places XDG programs keep things inside it.
function freshHome(engine) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), `sizeway-${engine}-`));
  return {
    home,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config'),
      XDG_CACHE_HOME: path.join(home, 'cache'), XDG_DATA_HOME: path.join(home, 'data') },
  };
}

// A virtual display (Xvfb) for the engines that draw in a window.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten',
    'tcp'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let log = '';
  xvfb.stderr.on('data', (d) => { log = (log + d).slice(-2000); });
  xvfb.exited = new Promise((resolve) => xvfb.on('exit', resolve));
  const number = await new Promise((resolve, reject) => {
    xvfb.on('error', (error) => reject(new Error(`Xvfb could not start: ${error}; run scripts/setup`)));
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it started: ${log}`)));
    xvfb.stdio[3].once('data', (data) => resolve(String(data).trim()));
  });
  return { display: `:${number}`, stop: () => stopChild(xvfb) };
}

// The JSON result of `fn(arg)` run in the page, written as an expression for any driver.
const jsonCall = (fn, arg) =>
  `(async () => JSON.stringify((await (${fn})(${JSON.stringify(arg ?? null)})) ?? null))()`;

// ---- Chromium, through playwright-core.

async function launchChromiumEngine() {
  const browser = await launchChromium();
  return {
    name: 'chromium',
    async open({ width, height, touch }) {
      const context = await browser.newContext({ viewport: { width, height },
        deviceScaleFactor: 1, isMobile: touch, hasTouch: touch });
      const page = await context.newPage();
      return {
        goto: (url) => page.goto(url),
        evaluate: async (fn, arg) => JSON.parse(await page.evaluate(jsonCall(fn, arg))),
        tap: (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
        screenshot: (file) => page.screenshot({ path: file }),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// ---- Firefox, through WebDriver BiDi.

// Firefox's preferences for a quiet test profile: no first-run pages, no background traffic,
// and the touch events a phone's browser has.
const firefoxPreferences = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.auto': false,
  'extensions.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'dom.w3c_touch_events.enabled': 1,
};

class BidiConnection {
  constructor(socket) {
    this.socket = socket;
    this.next = 0;
    this.waiting = new Map();
    socket.on('message', (data) => {
      const message = JSON.parse(String(data));
      const waiter = this.waiting.get(message.id);
      if (!waiter) return;
      this.waiting.delete(message.id);
      if (message.type === 'error') {
        waiter.reject(new Error(`${waiter.method}: ${message.error}: ${message.message}`));
      } else {
        waiter.resolve(message.result);
      }
    });
    socket.on('close', () => {
      for (const waiter of this.waiting.values()) {
        waiter.reject(new Error(`${waiter.method}: Firefox closed the connection`));
      }
      this.waiting.clear();
    });
  }

  send(method, params = {}) {
    const id = ++this.next;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { method, resolve, reject });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }
}

async function launchFirefoxEngine(display) {
  const { home, env } = freshHome('firefox');
  const profile = path.join(home, 'profile');
  fs.mkdirSync(profile);
  fs.writeFileSync(path.join(profile, 'user.js'), Object.entries(firefoxPreferences)
    .map(([key, value]) => `user_pref(${JSON.stringify(key)}, ${JSON.stringify(value)});\n`)
    .join(''));
  const firefox = startChild(firefoxPath, ['--remote-debugging-port=0', '--foreground',
    '--no-remote', '--profile', profile, 'about:blank'], { ...env, DISPLAY: display,
    MOZ_CRASHREPORTER_DISABLE: '1' });
  let bidi;
  try {
    const address = await waitForOutput(firefox, 'Firefox',
      (log) => log.match(/WebDriver BiDi listening on (ws:\/\/\S+)/)?.[1]);
    const socket = new WebSocket(`${address}/session`);
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    bidi = new BidiConnection(socket);
    await bidi.send('session.new', { capabilities: {} });
  } catch (error) {
    await stopChild(firefox);
    removeHome(home);
    throw new Error(`Firefox (${firefoxPath}) could not be driven: ${error.message}`);
  }
  return {
    name: 'firefox',
    async open({ width, height, touch }) {
      const { context } = await bidi.send('browsingContext.create', { type: 'tab' });
      await bidi.send('browsingContext.setViewport', { context, viewport: { width, height },
        devicePixelRatio: 1 });
      const pointer = touch ? 'touch' : 'mouse';
      return {
        goto: (url) => bidi.send('browsingContext.navigate', { context, url, wait: 'complete' }),
        async evaluate(fn, arg) {
          const answer = await bidi.send('script.evaluate', { expression: jsonCall(fn, arg),
            target: { context }, awaitPromise: true });
          if (answer.type === 'exception') throw new Error(answer.exceptionDetails.text);
          return JSON.parse(answer.result.value);
        },
        tap: (x, y) => bidi.send('input.performActions', { context, actions: [{
          type: 'pointer', id: 'finger', parameters: { pointerType: pointer },
          actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
            { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 },
            { type: 'pointerUp', button: 0 }],
        }] }),
        async screenshot(file) {
          const { data } = await bidi.send('browsingContext.captureScreenshot', { context });
          fs.writeFileSync(file, Buffer.from(data, 'base64'));
        },
        close: () => bidi.send('browsingContext.close', { context }),
      };
    },
    async close() {
      await bidi.send('browser.close').catch(() => {});
      await stopChild(firefox);
      removeHome(home);
    },
  };
}

// ---- WebKitGTK, through WebKitWebDriver.

async function launchWebKitEngine(display) {
  assert.ok(fs.existsSync(miniBrowserPath), `${miniBrowserPath} is missing: run scripts/setup`);
  const { home, env } = freshHome('webkit');
  const port = await freePort();
  const driver = startChild(webkitDriverPath, ['--host=127.0.0.1', `--port=${port}`],
    { ...env, DISPLAY: display });
  const base = `http://127.0.0.1:${port}`;
  let session;
  // One command to the driver; WebDriver errors come back as { value: { error, message } }. A
  // browser that never comes up leaves the driver waiting: no command waits longer than a start.
  const command = async (method, where, body) => {
    let response;
    try {
      response = await fetch(`${base}${where}`, { method,
        headers: { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(startSeconds * 1000) });
    } catch (error) {
      throw new Error(`WebKitWebDriver ${method} ${where}: ${error.name === 'TimeoutError' ?
        `no answer within ${startSeconds} s` : error.message}`);
    }
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`WebKitWebDriver ${method} ${where}: ${answer.value?.error}: ` +
        `${answer.value?.message}`);
    }
    return answer.value;
  };
  // Full screen leaves out the browser's tool bar, so the window's size is the page's. Only
  // the browser's first window opens so: a session (a browser) of its own for each page.
  const newSession = async () => {
    const created = await command('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowserPath,
        args: ['--automation', '--full-screen'] } } } });
    return `/session/${created.sessionId}`;
  };
  try {
    await driverReady(driver, base);
    // The first session shows that the browser starts at all, before any test counts on it.
    await command('DELETE', await newSession());
  } catch (error) {
    await stopChild(driver);
    removeHome(home);
    throw new Error(`WebKitGTK (${webkitDriverPath}, ${miniBrowserPath}) could not be driven: ` +
      `${error.message}${driver.log ? `; the driver said: ${driver.log.trim()}` : ''}`);
  }
  const endSession = async () => {
    if (!session) return;
    const ending = session;
    session = null;
    await command('DELETE', ending).catch(() => {});
  };
  return {
    name: 'webkit',
    // A page that is only navigated away from stays suspended in WebKit's page cache, and its
    // unfinished storage work then holds back the next page's reading of IndexedDB: each page
    // has a browser of its own, and the one before it ends first.
    async open({ width, height }) {
      await endSession();
      session = await newSession();
      const at = session;
      await command('POST', `${at}/window/rect`, { x: 0, y: 0, width, height });
      return {
        goto: (url) => command('POST', `${at}/url`, { url }),
        evaluate: async (fn, arg) => JSON.parse(await command('POST', `${at}/execute/sync`,
          { script: `return ${jsonCall(fn, arg)};`, args: [] })),
        tap: (x, y) => command('POST', `${at}/actions`, { actions: [{
          type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
            { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 },
            { type: 'pointerUp', button: 0 }],
        }] }),
        async screenshot(file) {
          const data = await command('GET', `${at}/screenshot`);
          fs.writeFileSync(file, Buffer.from(data, 'base64'));
        },
        close: () => (session === at ? endSession() : Promise.resolve()),
      };
    },
    async close() {
      await endSession();
      await stopChild(driver);
      removeHome(home);
    },
  };
}

// A port nobody listens on now, for a server that cannot report the one it took.
async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKitWebDriver says nothing when it is ready: its status is asked until it answers.
async function driverReady(driver, base) {
  const end = Date.now() + startSeconds * 1000;
  while (Date.now() < end) {
    if (driver.exitCode !== null || driver.signalCode !== null) {
      throw new Error(`it ended (${driver.exitCode ?? driver.signalCode}) before it started`);
    }
    try {
      const response = await fetch(`${base}/status`);
      if (response.ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`it did not answer within ${startSeconds} s`);
}

// Starts `name` (one of engineNames); Firefox and WebKit on a virtual display of their own, which
// closes with the engine.
export async function launchEngine(name) {
  if (name === 'chromium') return launchChromiumEngine();
  const display = await startDisplay();
  try {
    const engine = name === 'firefox' ? await launchFirefoxEngine(display.display)
      : await launchWebKitEngine(display.display);
    const close = engine.close;
    engine.close = async () => {
      await close();
      await display.stop();
    };
    return engine;
  } catch (error) {
    await display.stop();
    throw error;
  }
}
