// Prints how long the page (build/web/sizeway.html) takes to show its first frame in headless
// Chromium, over several loads in one running browser: a figure to report, not a test.
// Usage: node start-time.mjs [loads, default 5]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const html = fs.readFileSync(process.env.SIZEWAY_WEB_PAGE || path.join(root, 'build/web/sizeway.html'));
const loads = Number(process.argv[2] || 5);
const server = http.createServer((request, response) => {
  response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
  response.end(html);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const figures = [];
for (let i = 0; i < loads; i++) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module && Module.sizewayFirstFrameMs, null, { timeout: 30000 });
  figures.push(await page.evaluate(() => Module.sizewayFirstFrameMs));
  await context.close();
}
await browser.close();
server.close();
const sorted = [...figures].sort((a, b) => a - b);
console.log(`first frame after the page began loading: ${figures.map((f) => f.toFixed(0)).join(', ')} ms;`
  + ` median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms (first load ${figures[0].toFixed(0)} ms)`);
