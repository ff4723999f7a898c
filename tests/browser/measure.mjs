// The browser build's figures, each beside the same figure of a floor page (an emscripten C++
// page that draws a rectangle and a line of text, built with the same emcc by
// scripts/bench-web.sh into build/web-floor), measured on the real pages in headless Chromium:
//   - a first visit: every request the server answered (gzip served) until the service worker
//     is in control, and the bytes on the wire;
//   - the first frame after navigation start, served from 127.0.0.1 and on a throttled link
//     (1.6 Mbit/s, 150 ms latency: CDP Network.emulateNetworkConditions), 5 fresh visits each;
//   - a still home screen: the main thread's busy time over 10 s (CDP Performance.getMetrics
//     TaskDuration) and the module's wakes (animation frames and timers that ran), with the
//     theme playing and in a browser without Web Audio;
//   - a battle tapped 8 times a second with the CPU slowed 4x (CDP
//     Emulation.setCPUThrottlingRate): each animation frame's script time from a trace, and
//     what the JS heap grows by before collections (CDP Runtime.getHeapUsage every 100 ms, the
//     rises summed), per minute; in a run of its own, each frame's script split into the
//     module's part, the paint runner's and the accessible layer's;
//   - for the slow link's median visit, when each request started and ended.
// usage: node tests/browser/measure.mjs [FLOOR_DIR [SITE_DIR]]   (prints JSON)
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, ROOT, SITE, launch, open, sleep, toPage, until, visible } from './lib.mjs';
import { serve } from './serve.mjs';

const FLOOR = process.argv[2] || join(ROOT, 'build/web-floor');
// The site measured: the build's (build/web) unless another is named, to set two builds side by side.
const GAME_SITE = process.argv[3] || SITE;
if (!existsSync(join(FLOOR, 'index.html'))) throw new Error(`no floor page in ${FLOOR}: run scripts/bench-web.sh`);
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
// A saved boss with money, so the game goes straight to home.
const SAVE = { firsttime: 'i1', MyName: 'sTony', CurrentMoney: 'i5000' };

const game = await serve(GAME_SITE);
const floor = await serve(FLOOR);
const address = (server, search = '') => `http://127.0.0.1:${server.address().port}/${search}`;
const browser = await launch();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function started(page, isGame) {
  if (isGame) return page.evaluate(() => window.turf.ready);
  await until('the floor\'s first frame', () => page.evaluate(() => performance.getEntriesByName('first-frame').length > 0));
  return true;
}

// A first visit: what the server sent until the page is idle (and, for the game, its worker
// keeps the build).
async function firstVisit(server, isGame) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  server.log.length = 0;
  await page.goto(address(server));
  await started(page, isGame);
  if (isGame) await until('the worker in control', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 20000);
  await sleep(1000);
  const log = [...server.log];
  await context.close();
  const paths = new Set(log.map((l) => l.path));
  return {
    requests: log.length,
    files: paths.size,
    wireBytes: log.reduce((s, l) => s + l.bytes, 0),
    fetchedTwice: log.length - paths.size,
    each: Object.fromEntries(log.map((l) => [l.path, l.bytes])),
  };
}

// What a visit waited for, from the page's own timings: the page's answer and each request
// (started, first byte, done, bytes on the wire), in ms after navigation start.
const TIMELINE = () => {
  const nav = performance.getEntriesByType('navigation')[0];
  const ms = (t) => Math.round(t);
  return {
    firstFrameMs: performance.getEntriesByName('first-frame')[0].startTime,
    page: { firstByte: ms(nav.responseStart), done: ms(nav.responseEnd), bytes: nav.transferSize },
    requests: performance.getEntriesByType('resource').map((e) => ({
      file: new URL(e.name).pathname,
      start: ms(e.startTime),
      firstByte: ms(e.responseStart),
      done: ms(e.responseEnd),
      bytes: e.transferSize,
    })),
  };
};

async function firstFrames(server, isGame, link) {
  const times = [];
  const visits = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    if (link) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', link);
    }
    await page.goto(address(server));
    await started(page, isGame);
    const visit = await page.evaluate(TIMELINE);
    times.push(visit.firstFrameMs);
    visits.push(visit);
    await context.close();
  }
  // The visit whose first frame is the median's, request by request.
  const timeline = visits.find((v) => v.firstFrameMs === median(times));
  return { medianMs: median(times), allMs: times, timeline };
}

// Counts the animation frames and timers that ran, without wrapping each callback.
const COUNT_WAKES = () => {
  window.turfWakes = 0;
  const raf = window.requestAnimationFrame.bind(window);
  const timeout = window.setTimeout.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => { window.turfWakes++; f(t); });
  window.setTimeout = (f, ms, ...a) => timeout(() => { window.turfWakes++; f(...a); }, ms);
};

// `silent`: a browser without Web Audio, so the theme's mixing (a script processor on the
// page's thread) is not counted.
async function stillScreen(url, isGame, silent = false) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.addInitScript(([save, noSound]) => {
    for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
    if (noSound) {
      window.AudioContext = undefined;
      window.webkitAudioContext = undefined;
    }
  }, [SAVE, silent]);
  await page.addInitScript(COUNT_WAKES);
  await page.goto(url);
  await started(page, isGame);
  if (isGame) await until('home', () => visible(page, 'Gameplay/Panels/World'), 20000);
  await sleep(2000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric();
  const wakesBefore = await page.evaluate(() => window.turfWakes);
  await sleep(10000);
  const b = await metric();
  const wakes = (await page.evaluate(() => window.turfWakes)) - wakesBefore;
  await context.close();
  const seconds = b.Timestamp - a.Timestamp;
  return {
    seconds,
    busyShare: (b.TaskDuration - a.TaskDuration) / seconds,
    scriptShare: (b.ScriptDuration - a.ScriptDuration) / seconds,
    wakesPerSecond: wakes / seconds,
  };
}

// Taps at `point` 8 times a second for 9 s with the CPU slowed 4x.
async function tappedFrames(page, context, point) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('HeapProfiler.collectGarbage');
  await browser.startTracing(page, { categories: ['devtools.timeline'] });
  let heapRise = 0;
  let last = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  const started = Date.now();
  let taps = 0;
  let nextSample = started;
  while (Date.now() - started < 9000) {
    if (Date.now() >= started + taps * 125) {
      await page.touchscreen.tap(point[0], point[1]);
      taps++;
    }
    if (Date.now() >= nextSample) {
      const used = (await cdp.send('Runtime.getHeapUsage')).usedSize;
      heapRise += Math.max(0, used - last);
      last = used;
      nextSample += 100;
    }
    await sleep(10);
  }
  const seconds = (Date.now() - started) / 1000;
  const trace = JSON.parse((await browser.stopTracing()).toString());
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const frames = (trace.traceEvents || []).filter((e) => e.ph === 'X' && e.name === 'FireAnimationFrame').map((e) => e.dur / 1000);
  const gcs = (trace.traceEvents || []).filter((e) => e.ph === 'X' && /^(MinorGC|MajorGC)$/.test(e.name)).length;
  return {
    taps,
    seconds,
    frames: frames.length,
    scriptMsPerFrame: { median: quantile(frames, 0.5), p99: quantile(frames, 0.99), max: Math.max(...frames) },
    collections: gcs,
    jsHeapRiseBytesPerMinute: (heapRise / seconds) * 60,
  };
}

// A rectangle's centre in the page's CSS pixels, through the frame the page draws.
function pagePoint(page, rect) {
  const [x, y, w, h] = rect;
  return toPage(page, x + w / 2, y + h / 2);
}

// The saved boss's first battle, by touch; the fight button's object.
async function toBattle(page) {
  await page.addInitScript((save) => {
    for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
  }, SAVE);
  await open(page, address(game, '?queries'));
  const { tap } = await import('./lib.mjs');
  const home = 'Gameplay/Panels/World';
  await until('home', () => visible(page, home), 20000);
  await tap(page, `${home}/NorthAmerica/openBtn`);
  await tap(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn');
  await tap(page, 'Gameplay/Panels/Territory/NorthAmerica1/battleBtn');
  await tap(page, 'Gameplay/Overlays/Briefing/Card/startBtn');
  await tap(page, 'Gameplay/Overlays/Preparation/Env0/Arms/Buy');
  return until('the click battle', () => visible(page, 'Gameplay/Panels/Battle/fightBtn'), 25000);
}

async function gameBattle() {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fight = await toBattle(page);
  const result = await tappedFrames(page, context, await pagePoint(page, fight.rect));
  result.wasmHeapBytes = await page.evaluate(() => Module.HEAPU8.buffer.byteLength);
  await context.close();
  return result;
}

// The same battle again, each animation frame's script split by a wrapper round the module's
// frame and the page's calls it makes (the paint runner and the texts' measuring, the accessible
// layer's updates),
// timed with performance.now(): a separate run, so the wrappers touch neither the trace's
// times nor the heap figures above.
const SPLIT_FRAMES = () => {
  const most = 20000;
  const whole = new Float64Array(most);
  const painting = new Float64Array(most);
  const layer = new Float64Array(most);
  let n = 0;
  let paintMs = 0;
  let layerMs = 0;
  const timed = (owner, name, add) => {
    const call = owner[name];
    owner[name] = function (...args) {
      const t = performance.now();
      const r = call.apply(this, args);
      add(performance.now() - t);
      return r;
    };
  };
  for (const name of ['run', 'measure']) timed(turfPage.paint, name, (ms) => { paintMs += ms; });
  for (const name of ['begin', 'item', 'end']) timed(turfPage.access, name, (ms) => { layerMs += ms; });
  const frame = Module._turf_frame;
  Module._turf_frame = (game, now) => {
    paintMs = 0;
    layerMs = 0;
    const t = performance.now();
    const r = frame(game, now);
    if (n < most) {
      whole[n] = performance.now() - t;
      painting[n] = paintMs;
      layer[n] = layerMs;
      n++;
    }
    return r;
  };
  window.turfSplit = () => ({ whole: Array.from(whole.subarray(0, n)), painting: Array.from(painting.subarray(0, n)), layer: Array.from(layer.subarray(0, n)) });
};

async function gameBattleSplit() {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fight = await toBattle(page);
  await page.evaluate(SPLIT_FRAMES);
  await tappedFrames(page, context, await pagePoint(page, fight.rect));
  const split = await page.evaluate(() => window.turfSplit());
  await context.close();
  // The frames at or over the p99 of the whole, and all of them: the mean of each part.
  const p99 = quantile(split.whole, 0.99);
  const parts = (pick) => {
    const at = split.whole.map((_, i) => i).filter(pick);
    const mean = (values) => at.reduce((s, i) => s + values[i], 0) / Math.max(1, at.length);
    const whole = mean(split.whole);
    const painting = mean(split.painting);
    const layer = mean(split.layer);
    return { frames: at.length, wholeMs: whole, paintingMs: painting, layerMs: layer, moduleMs: whole - painting - layer };
  };
  const slowestAt = split.whole.map((_, i) => i).filter((i) => split.whole[i] >= p99);
  return { frames: split.whole.length, p99Ms: p99, all: parts(() => true), slowest: parts((i) => split.whole[i] >= p99), slowestAt };
}

async function floorBattle() {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(address(floor, '?animate'));
  await started(page, false);
  const result = await tappedFrames(page, context, [195, 422]);
  await context.close();
  return result;
}

const report = { game: {}, floor: {} };
report.game.firstVisit = await firstVisit(game, true);
report.floor.firstVisit = await firstVisit(floor, false);
report.game.firstFrameLocal = await firstFrames(game, true, null);
report.floor.firstFrameLocal = await firstFrames(floor, false, null);
report.game.firstFrameSlowLink = await firstFrames(game, true, LINK);
report.floor.firstFrameSlowLink = await firstFrames(floor, false, LINK);
report.game.stillHome = await stillScreen(address(game, '?queries'), true);
report.game.stillHomeSilent = await stillScreen(address(game, '?queries'), true, true);
report.floor.stillHome = await stillScreen(address(floor), false);
report.game.battle = await gameBattle();
report.floor.battle = await floorBattle();
report.game.battleSplit = await gameBattleSplit();
report.link = LINK;

await browser.close();
game.close();
floor.close();
console.log(JSON.stringify(report, null, 2));
