// The browser build's budgets, measured on the real page in headless Chromium (figures for
// docs/performance.md): what a first visit downloads (gzip), the first frame after navigation
// start (median of 5 fresh visits), a battle tapped 8 times a second (script time per
// animation frame, garbage collections, wasm heap), and the page's CPU on a still home screen.
// usage: node tests/browser/measure.mjs
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { PHONE, SITE, launch, open, site, sleep, state, tap, toPage, until, visible } from './lib.mjs';

const report = {};
const server = await site();
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();

// Everything a first visit fetches: the page's own files, then the service worker's copy of
// the rest of the build (the second font, the icons, the manifest).
{
  const files = readdirSync(SITE).filter((f) => f !== 'build.txt');
  let gzip = 0;
  let raw = 0;
  const each = {};
  for (const f of files) {
    const body = readFileSync(join(SITE, f));
    const z = gzipSync(body, { level: 9 }).length;
    each[f] = z;
    gzip += z;
    raw += body.length;
  }
  report.download = { gzipBytes: gzip, rawBytes: raw, files: each };
}

// The first frame: performance.mark("first-frame") against navigation start, 5 fresh visits.
{
  const times = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await open(page, url);
    times.push(await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime));
    await context.close();
  }
  times.sort((a, b) => a - b);
  report.firstFrameMs = { median: times[2], all: times };
}

// A saved boss with money, so the run goes straight to home.
const SAVE = { firsttime: 'i1', MyName: 'sTony', CurrentMoney: 'i5000' };

// The battle: script time of every animation frame while the fight button is tapped 8 times a
// second for its ten seconds; garbage collections from a trace of the same stretch.
{
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.addInitScript((save) => {
    for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
    const raf = window.requestAnimationFrame.bind(window);
    window.turfFrames = { recording: false, times: [] };
    window.requestAnimationFrame = (callback) => raf((t) => {
      const start = performance.now();
      callback(t);
      if (window.turfFrames.recording) window.turfFrames.times.push(performance.now() - start);
    });
  }, SAVE);
  await open(page, url);
  const home = 'Gameplay/Panels/Panel0World';
  await until('home', () => visible(page, home), 15000);
  await tap(page, `${home}/NorthAmerica/openBtn`);
  await tap(page, 'Gameplay/Panels/Panel1Continent/NorthAmericaMap/Territory1/enterBtn');
  await tap(page, 'Gameplay/Panels/Panel2Territory/NorthAmerica1/battleBtn');
  await tap(page, 'Gameplay/Overlays/Briefing/Card/startBtn');
  await tap(page, 'Gameplay/Overlays/Preparation/Env0/Arms/Buy');
  const fight = 'Gameplay/Panels/Panel3Battle/fightBtn';
  const at = await until('the click battle', () => visible(page, fight), 20000);
  const [x, y, w, h] = at.rect;
  const point = await toPage(page, x + w / 2, y + h / 2);
  await browser.startTracing(page, { categories: ['devtools.timeline', 'v8'] });
  await page.evaluate(() => { window.turfFrames.recording = true; });
  const heapBefore = await page.evaluate(() => performance.memory ? performance.memory.usedJSHeapSize : 0);
  const started = Date.now();
  let taps = 0;
  while (Date.now() - started < 9000) {
    await page.touchscreen.tap(point[0], point[1]);
    taps++;
    const next = started + taps * 125;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.evaluate(() => { window.turfFrames.recording = false; });
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const frames = await page.evaluate(() => window.turfFrames.times);
  const heap = await page.evaluate(() => ({
    wasm: Module.HEAPU8.buffer.byteLength,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  const sorted = [...frames].sort((a, b) => a - b);
  const pick = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const gcs = (trace.traceEvents || []).filter((e) => e.ph === 'X' && /^(MinorGC|MajorGC|V8\.GC_SCAVENGER|V8\.GC_MARK_COMPACTOR)$/.test(e.name));
  const gcNames = {};
  for (const e of gcs) gcNames[e.name] = (gcNames[e.name] || 0) + 1;
  report.battle = {
    taps,
    seconds: (Date.now() - started) / 1000,
    frames: frames.length,
    scriptMsPerFrame: { median: pick(0.5), p99: pick(0.99), max: sorted[sorted.length - 1] },
    garbageCollections: gcNames,
    gcMs: gcs.reduce((s, e) => s + (e.dur || 0) / 1000, 0),
    jsHeapGrowthBytes: heap.js - heapBefore,
    wasmHeapBytes: heap.wasm,
    stillInBattle: (await state(page)).screennum,
  };
  await context.close();
}

// A still home screen: the renderer's main-thread busy time over 10 s (Chromium's own
// TaskDuration), as a share of one core.
{
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.addInitScript((save) => {
    for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
  }, SAVE);
  await open(page, url);
  await until('home', () => visible(page, 'Gameplay/Panels/Panel0World'), 15000);
  await sleep(1000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric();
  await sleep(10000);
  const b = await metric();
  const seconds = b.Timestamp - a.Timestamp;
  report.idleHome = {
    seconds,
    cpuShareOfOneCore: (b.TaskDuration - a.TaskDuration) / seconds,
    scriptShareOfOneCore: (b.ScriptDuration - a.ScriptDuration) / seconds,
    layoutsAndPaints: { layouts: b.LayoutCount - a.LayoutCount, recalcStyles: b.RecalcStyleCount - a.RecalcStyleCount },
  };
  await context.close();
}

await browser.close();
server.close();
console.log(JSON.stringify(report, null, 2));
