// The level report's page (report.html) as a browser reads it: a small report with a population
// is written by the native program, opened in headless Chromium from its file, and must log no
// console message and raise no error, and hold every table and chart the report promises, each
// table with its header and a row per entry.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { artefacts, launchChromium, root } from './harness.mjs';

const program = process.env.SIZEWAY_BINARY || path.join(root, 'build/release/sizeway');
const out = path.join(artefacts, 'report');
const levels = 2;

let browser;

before(async () => {
  assert.ok(fs.existsSync(program), `${program} is missing: run scripts/build release first`);
  fs.mkdirSync(out, { recursive: true });
  execFileSync(program, ['report', '--levels', `1-${levels}`, '--runs', '1', '--players',
    'perfect+novice', '--bot-levels', 'Easy', '--population', '2', '--jobs', '4', '--quiet',
    '--out', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test('the report page logs nothing and holds every table and chart', async () => {
  const page = await browser.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`error: ${error.message}`));
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pathToFileURL(path.join(out, 'report.html')).href, { waitUntil: 'load' });

  const seen = await page.evaluate(() => ({
    sections: [...document.querySelectorAll('h2')].map((h) => h.textContent),
    levels: document.querySelectorAll('h3').length,
    tables: [...document.querySelectorAll('table')].map((table) => ({
      header: table.querySelectorAll('tr:first-child th').length,
      rows: table.querySelectorAll('tr').length - 1,
      cells: [...table.querySelectorAll('tr')].map((row) => row.children.length),
    })),
    charts: [...document.querySelectorAll('svg')].map((svg) => svg.id),
    marks: document.querySelectorAll('#funnel .mark').length,
  }));
  await page.close();

  assert.deepEqual(messages, [], 'no console message and no error');
  assert.deepEqual(requests.filter((url) => !url.startsWith('file:')), [], 'nothing fetched');
  for (const section of ['Overview', 'Win rate per level', 'Finish-time margin per level',
    'Where deaths cluster', 'Levels', 'Population', 'Warnings', 'Each level']) {
    assert.ok(seen.sections.includes(section), `the ${section} section: ${seen.sections}`);
  }
  assert.equal(seen.levels, levels, 'a part per level');
  assert.deepEqual(seen.charts, ['win-rate', 'margin', 'deaths', 'funnel']);
  assert.equal(seen.marks, 2 * levels, 'a bar and a mark per level in the funnel');
  // The overview, the levels, the population, then a table per level.
  assert.equal(seen.tables.length, 3 + levels);
  const rows = [2, levels, levels, ...Array(levels).fill(2)];
  seen.tables.forEach((table, i) => {
    assert.ok(table.header > 0, `table ${i} has a header`);
    assert.equal(table.rows, rows[i], `table ${i}'s rows`);
    assert.ok(table.cells.every((n) => n === table.header), `table ${i}'s rows are whole`);
  });
});
