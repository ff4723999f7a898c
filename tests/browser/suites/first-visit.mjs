// A first visit and a deploy: every file of the build crosses the network once (the service
// worker keeps what the page fetched rather than downloading the build again), and a visit
// made while a new build is being copied in, file by file, never leaves a broken build in the
// worker's cache; a game that cannot start says so on the page.
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PHONE, SITE, sleep, until } from '../lib.mjs';
import { serve } from '../serve.mjs';

// The worker's registration has settled: installed and in control, or given up.
async function workerSettled(page) {
  return until('the service worker to settle', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !r || (!r.installing && (r.active === null || r.active.state === 'activated'));
  }), 15000);
}

// Every entry of the page's caches, as [url, size] pairs.
function cached(page) {
  return page.evaluate(async () => {
    const all = [];
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        all.push([new URL(request.url).pathname, (await (await cache.match(request)).arrayBuffer()).byteLength]);
      }
    }
    return all;
  });
}

export default async function ({ check, expect, browser }) {
  const files = readdirSync(SITE);

  await check('a first visit fetches each file of the build once, and the worker keeps them all', async () => {
    const server = await serve(SITE);
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      expect(await page.evaluate(() => window.turf.ready), 'the game did not start');
      await until('the worker in control', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 15000);
      const count = {};
      for (const { path } of server.log) count[path] = (count[path] || 0) + 1;
      const twice = Object.entries(count).filter(([, n]) => n > 1);
      expect(twice.length === 0, `fetched more than once: ${JSON.stringify(twice)}; log ${JSON.stringify(server.log)}`);
      const kept = new Set((await cached(page)).map(([path]) => path));
      const player = files.filter((f) => f !== 'sw.js' && f !== 'index.html' && !f.startsWith('turf-empire-queries.') &&
        !f.startsWith('icon-'));
      for (const f of player) expect(kept.has(`/${f}`), `${f} is not kept for play without a network`);
      expect(kept.has('/'), 'the page is not kept');
      expect(!('/turf-empire-queries' in count) && !server.log.some((l) => l.path.includes('queries')),
        'a player\'s visit downloaded the test queries\' module');
    } finally {
      await context.close();
      server.close();
    }
  });

  await check('a visit while a build is copied in, file by file, keeps no broken build, and says the game cannot start', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'turf-deploy-'));
    const server = await serve(dir);
    const context = await browser.newContext(PHONE);
    const uncaught = [];
    try {
      // The page and its worker first (the worst order), then the rest; the player's wasm only
      // half written when the visit comes.
      const wasm = files.find((f) => /^turf-empire\.[0-9a-f]+\.wasm$/.test(f));
      const order = ['index.html', 'sw.js', ...files.filter((f) => f !== 'index.html' && f !== 'sw.js' && f !== wasm)];
      for (const f of order) copyFileSync(join(SITE, f), join(dir, f));
      const whole = readFileSync(join(SITE, wasm));
      writeFileSync(join(dir, wasm), whole.subarray(0, whole.length >> 1));

      const page = await context.newPage();
      page.on('pageerror', (e) => uncaught.push(e.message));
      const url = `http://127.0.0.1:${server.address().port}/`;
      await page.goto(url);
      expect((await page.evaluate(() => window.turf.ready)) === false, 'a half-copied module started');
      const message = await page.textContent('.refusal');
      expect(message && message.includes('could not start') && message.includes('Reload'),
        `no message on the page: ${message}`);
      await workerSettled(page);
      await sleep(500);
      const broken = (await cached(page)).filter(([path]) => path === `/${wasm}`);
      expect(broken.length === 0, `the half-copied module was kept: ${JSON.stringify(broken)}`);

      // The copy finishes; the next visit plays and keeps the whole build, though the browser
      // kept the half file under the same name.
      writeFileSync(join(dir, wasm), whole);
      await page.goto(url);
      expect(await page.evaluate(() => window.turf.ready), 'the game did not start once the build was whole');
      await until('the worker in control', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 15000);
      for (const [path, size] of await cached(page)) {
        const name = path === '/' ? 'index.html' : path.slice(1);
        expect(size === readFileSync(join(SITE, name)).length, `${name} kept with ${size} bytes`);
      }
      expect((await cached(page)).some(([path]) => path === `/${wasm}`), 'the module is not kept');
      expect(uncaught.length === 0, `uncaught: ${uncaught.join('; ')}`);
    } finally {
      await context.close();
      server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
