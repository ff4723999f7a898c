// How much play a killed browser loses (figures for docs/reliability-browser.md; not part of
// the tests). Chromium runs on a profile of its own, a scripted player taps the top bar's earn
// button as fast as the page answers (one saved write per tap), and at a random moment the
// whole browser gets SIGKILL; then it is started again on the same profile and the save is
// read back. A write counts as finished once the page's store holds it (its set returned);
// what the next visit does not find of those is lost.
//
// usage: node tests/browser/kill-measure.mjs [--site DIR] [--kills N] [--mode kill|close|reload]
//                                            [--longest SECONDS]
// `close` closes the tab and opens a new one in the same browser, `reload` reloads it: neither
// should lose anything.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { SITE, chromiumPath, sleep, until, visible } from './lib.mjs';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(`--${name}`);
  return at >= 0 ? args[at + 1] : fallback;
}
const siteDir = resolve(option('site', SITE));
const kills = Number(option('kills', 50));
const mode = option('mode', 'kill');
const longest = Number(option('longest', 20)) * 1000;

const server = await serve(siteDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'turf-kill-'));

// Chromium on the profile, in a process group of its own so that the kill takes every one of
// its processes at once, as a crash or the system's out-of-memory killer would.
async function start() {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const child = spawn(chromiumPath(), [
    '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-default-apps', '--disable-extensions', '--mute-audio',
    ...(root ? ['--no-sandbox'] : []), 'about:blank',
  ], { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = new Promise((r) => child.once('exit', r));
  const endpoint = await new Promise((ok, fail) => {
    let text = '';
    child.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\S+)/.exec(text);
      if (m) ok(m[1]);
    });
    child.once('exit', () => fail(new Error(`Chromium ended before it listened: ${text}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return { child, exited, browser, context: browser.contexts()[0] };
}

async function kill(run) {
  process.kill(-run.child.pid, 'SIGKILL');
  await run.exited;
  await run.browser.close().catch(() => {});
}

const query = (page, c) => page.evaluate((command) => window.turf.query(command), c);
async function money(page) {
  const stored = (await query(page, 'store'))[0];
  return stored.CurrentMoney ? stored.CurrentMoney.int : null;
}

async function click(page, path) {
  const o = await until(`${path} on screen`, () => visible(page, path), 15000);
  const [x, y, w, h] = o.rect;
  const at = await page.evaluate(([rx, ry]) => {
    const k = Math.min(innerWidth / 720, innerHeight / 1280);
    return [(innerWidth - 720 * k) / 2 + rx * k, (innerHeight - 1280 * k) / 2 + ry * k];
  }, [x + w / 2, y + h / 2]);
  await page.mouse.click(at[0], at[1]);
}

async function openGame(context) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(url);
  if (!(await page.evaluate(() => window.turf.ready))) throw new Error('the game did not start');
  return page;
}

const home = 'Gameplay/Panels/World';
const nameField = 'Gameplay/AskForName/Dialog/nametxt';
async function reachHome(page) {
  const where = await until('the name entry or home', async () =>
    (await visible(page, nameField)) ? 'name' : (await visible(page, home)) ? 'home' : null, 20000);
  if (where === 'name') {
    await click(page, nameField);
    await until('the HTML input', () => page.evaluate(() => document.activeElement === document.getElementById('field')));
    await page.keyboard.insertText('Tony');
    await page.keyboard.press('Enter');
    const onward = await until('the welcome panel', async () =>
      (await query(page, 'dump')).find((o) => o.name === 'continueBtn' && o.rect && o.rect[2] > 0), 8000);
    await click(page, onward.path);
    await until('home', () => visible(page, home), 15000);
  }
}

const rows = [];
let run = await start();
let page = await openGame(run.context);
await reachHome(page);
let known = await money(page);
for (let i = 0; i < kills; i++) {
  // Taps until the moment comes; every value the store reached, with when.
  const seen = [[known, Date.now()]];
  const stopAt = Date.now() + 1000 + Math.random() * (longest - 1000);
  while (Date.now() < stopAt) {
    await click(page, 'Gameplay/TopBar/earnBtn');
    const m = await money(page);
    if (m !== seen[seen.length - 1][0]) seen.push([m, Date.now()]);
  }
  const last = seen[seen.length - 1][0];
  const at = Date.now();
  if (mode === 'kill') {
    await kill(run);
    run = await start();
  } else if (mode === 'close') {
    await page.close();
  }
  if (mode === 'reload') {
    await page.reload();
    await page.evaluate(() => window.turf.ready);
  } else {
    page = await openGame(run.context);
  }
  await until('the save read', async () => (await query(page, 'state'))[0].scene >= 1, 20000);
  const found = await money(page);
  // The balance only rises while the player earns, so every value above the one found is lost.
  const lostWrites = seen.slice(1).filter(([m]) => found === null || m > found);
  const lost = lostWrites.length;
  // Lost further back than this round: the save found is older than the round's start.
  const older = found === null || found < seen[0][0];
  rows.push({ finished: seen.length - 1, lost, older, oldestLostMs: lost > 0 ? at - lostWrites[0][1] : 0 });
  console.log(`${mode} ${i + 1}: ${seen.length - 1} writes finished, ${lost} lost` +
    (lost > 0 ? `, the first lost ${rows[i].oldestLostMs} ms before the ${mode}` : '') +
    (older ? `; the save found is older than this round (${found} < ${seen[0][0]})` : ''));
  await reachHome(page);
  known = await money(page);
}
await kill(run);
server.close();
rmSync(profile, { recursive: true, force: true });

const finished = rows.reduce((s, r) => s + r.finished, 0);
const lost = rows.reduce((s, r) => s + r.lost, 0);
const losing = rows.filter((r) => r.lost > 0);
const ages = losing.map((r) => r.oldestLostMs).sort((a, b) => a - b);
console.log(JSON.stringify({
  site: siteDir, mode, runs: rows.length, finishedWrites: finished, lostWrites: lost,
  runsThatLost: losing.length, runsThatLostMore: rows.filter((r) => r.older).length, oldestLostMs: ages.length ? ages[ages.length - 1] : 0,
  medianOldestLostMs: ages.length ? ages[Math.floor(ages.length / 2)] : 0,
}));
