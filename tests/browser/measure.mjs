// The browser build's figures, each beside the same figure of a floor page (an emscripten C++
// page that draws a rectangle and a line of text, built with the same emcc by
// scripts/bench-web.sh into build/web-floor), measured on the real pages in headless Chromium:
//   - a first visit: every request the server answered (brotli served, as browsers take it over
//     HTTPS) until the service worker is in control, and the bytes on the wire; the same from a
//     host that serves gzip only;
//   - the first frame after navigation start, served from 127.0.0.1 and on a throttled link
//     (1.6 Mbit/s, 150 ms latency: CDP Network.emulateNetworkConditions), 5 fresh visits each;
//     on the throttled link also from the gzip-only host;
//   - a still home screen: the main thread's busy time over 10 s (CDP Performance.getMetrics
//     TaskDuration) and the module's wakes (animation frames and timers that ran), with the
//     theme playing and in a browser without Web Audio;
//   - a battle tapped 8 times a second with the CPU slowed 4x (CDP
//     Emulation.setCPUThrottlingRate): each animation frame's script time from a trace, and
//     what the JS heap grows by before collections (CDP Runtime.getHeapUsage every 100 ms, the
//     rises summed), per minute; in a run of its own, each frame's script split into the
//     module's part, the paint runner's and the accessible layer's;
//   - for the slow link's median visit, when each request started and ended.
// usage: node tests/browser/measure.mjs [FLOOR_DIR [SITE_DIR]] [--battle[=RUNS]] [--profile=FILE]
//   (prints JSON). --battle: the battle's figures alone, RUNS times over (each run's game and
//   floor side by side, then the medians); --profile: a CPU profile of one battle (Chrome's
//   .cpuprofile, readable by its DevTools) written to FILE; --split[=RUNS]: the split frames alone.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, ROOT, SITE, launch, open, sleep, toPage, until, visible } from './lib.mjs';
import { serve } from './serve.mjs';

const flags = process.argv.slice(2).filter((a) => a.startsWith('--'));
const places = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const flag = (name) => {
  const f = flags.find((a) => a === `--${name}` || a.startsWith(`--${name}=`));
  return f === undefined ? undefined : f.split('=')[1] ?? '';
};
const FLOOR = places[0] || join(ROOT, 'build/web-floor');
// The site measured: the build's (build/web) unless another is named, to set two builds side by side.
const GAME_SITE = places[1] || SITE;
if (!existsSync(join(FLOOR, 'index.html'))) throw new Error(`no floor page in ${FLOOR}: run scripts/bench-web.sh`);
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
// A saved boss with money, so the game goes straight to home.
const SAVE = { firsttime: 'i1', MyName: 'sTony', CurrentMoney: 'i5000' };

const game = await serve(GAME_SITE);
const floor = await serve(FLOOR);
const gameGzip = await serve(GAME_SITE, 0, {}, { gzipOnly: true });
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
// frame and the page's calls it makes: the paint runner, the texts' measuring, the accessible
// layer's updates, the sound's and the vibration's; timed with performance.now(): a separate
// run, so the wrappers touch neither the trace's times nor the heap figures above.
const SPLIT_FRAMES = () => {
  const most = 20000;
  const names = ['whole', 'painting', 'measuring', 'layer', 'sound', 'vibrating'];
  const times = Object.fromEntries(names.map((n) => [n, new Float64Array(most)]));
  const now = new Float64Array(names.length);
  let n = 0;
  const timed = (owner, name, part) => {
    const call = owner[name];
    const at = names.indexOf(part);
    owner[name] = function (...args) {
      const t = performance.now();
      const r = call.apply(this, args);
      now[at] += performance.now() - t;
      return r;
    };
  };
  timed(turfPage.paint, 'run', 'painting');
  timed(turfPage.paint, 'measure', 'measuring');
  for (const name of ['begin', 'item', 'end', 'say']) timed(turfPage.access, name, 'layer');
  for (const name of ['play', 'setMusic', 'setMuted']) timed(turfPage.sound, name, 'sound');
  timed(turfPage, 'vibrate', 'vibrating');
  const frame = Module._turf_frame;
  Module._turf_frame = (game, ms) => {
    now.fill(0);
    const t = performance.now();
    const r = frame(game, ms);
    if (n < most) {
      now[0] = performance.now() - t;
      for (let k = 0; k < names.length; k++) times[names[k]][n] = now[k];
      n++;
    }
    return r;
  };
  window.turfSplit = () => Object.fromEntries(names.map((k) => [k, Array.from(times[k].subarray(0, n))]));
};

async function gameBattleSplit() {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fight = await toBattle(page);
  await page.evaluate(SPLIT_FRAMES);
  await tappedFrames(page, context, await pagePoint(page, fight.rect));
  const split = await page.evaluate(() => window.turfSplit());
  await context.close();
  // The frames at or over the p99 of the whole, and all of them: the mean of each part. As
  // before the split had sound and vibration apart, `paintingMs` holds the texts' measuring
  // and `moduleMs` (the whole less the painting and the layer) the sound's and vibration's
  // calls; `measuringMs`, `soundMs` and `vibratingMs` tell those shares.
  const p99 = quantile(split.whole, 0.99);
  const parts = (pick) => {
    const at = split.whole.map((_, i) => i).filter(pick);
    const mean = (values) => at.reduce((s, i) => s + values[i], 0) / Math.max(1, at.length);
    const result = { frames: at.length };
    for (const [name, values] of Object.entries(split)) result[`${name}Ms`] = mean(values);
    result.paintingMs += result.measuringMs;
    result.moduleMs = result.wholeMs - result.paintingMs - result.layerMs;
    return result;
  };
  const slowestAt = split.whole.map((_, i) => i).filter((i) => split.whole[i] >= p99);
  // Each of the slowest, part by part, to tell one kind of slow frame from another.
  const round = (ms) => Math.round(ms * 100) / 100;
  const slowestEach = slowestAt.map((i) => Object.fromEntries([['at', i], ...Object.entries(split).map(([k, v]) => [k, round(v[i])])]));
  return { frames: split.whole.length, p99Ms: p99, all: parts(() => true), slowest: parts((i) => split.whole[i] >= p99), slowestAt, slowestEach };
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

// A CPU profile of one tapped battle (the sampling profiler at its finest interval), and when
// the slowest animation frames began on the profile's clock, to find them in it.
async function profileBattle(file) {
  const { writeFileSync } = await import('node:fs');
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fight = await toBattle(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
  await cdp.send('Profiler.start');
  // And what the page's script allocates, by the function that allocates it, collected or not.
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.startSampling', { samplingInterval: 256, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
  const result = await tappedFrames(page, context, await pagePoint(page, fight.rect));
  const { profile } = await cdp.send('Profiler.stop');
  const { profile: heap } = await cdp.send('HeapProfiler.stopSampling');
  writeFileSync(file, JSON.stringify(profile));
  writeFileSync(`${file.replace(/\.cpuprofile$/, '')}.heapprofile`, JSON.stringify(heap));
  await context.close();
  return result;
}

// The battle alone, `runs` times, each run's game beside its floor; and the medians.
async function battles(runs) {
  const each = [];
  for (let r = 0; r < runs; r++) {
    each.push({ game: await gameBattle(), floor: await floorBattle(), split: await gameBattleSplit() });
  }
  const of = (pick) => median(each.map(pick));
  return {
    runs,
    medians: {
      game: {
        p99: of((e) => e.game.scriptMsPerFrame.p99),
        median: of((e) => e.game.scriptMsPerFrame.median),
        heapPerMinute: of((e) => e.game.jsHeapRiseBytesPerMinute),
        splitP99: of((e) => e.split.p99Ms),
        slowest: Object.fromEntries(Object.keys(each[0].split.slowest).map((k) => [k, of((e) => e.split.slowest[k])])),
        all: Object.fromEntries(Object.keys(each[0].split.all).map((k) => [k, of((e) => e.split.all[k])])),
      },
      floor: {
        p99: of((e) => e.floor.scriptMsPerFrame.p99),
        median: of((e) => e.floor.scriptMsPerFrame.median),
        heapPerMinute: of((e) => e.floor.jsHeapRiseBytesPerMinute),
      },
    },
    each,
  };
}

if (['profile', 'battle', 'split'].some((f) => flag(f) !== undefined)) {
  const report = {};
  if (flag('profile')) report.profiled = await profileBattle(flag('profile'));
  if (flag('battle') !== undefined) report.battles = await battles(Number(flag('battle')) || 3);
  if (flag('split') !== undefined) {
    report.splits = [];
    for (let r = 0; r < (Number(flag('split')) || 1); r++) report.splits.push(await gameBattleSplit());
  }
  await browser.close();
  game.close();
  gameGzip.close();
  floor.close();
  console.log(JSON.stringify(report, null, 2));
  process.exit(0);
}

const report = { game: {}, floor: {} };
report.game.firstVisit = await firstVisit(game, true);
report.floor.firstVisit = await firstVisit(floor, false);
report.game.firstFrameLocal = await firstFrames(game, true, null);
report.floor.firstFrameLocal = await firstFrames(floor, false, null);
report.game.firstFrameSlowLink = await firstFrames(game, true, LINK);
report.floor.firstFrameSlowLink = await firstFrames(floor, false, LINK);
report.game.firstVisitGzip = await firstVisit(gameGzip, true);
report.game.firstFrameSlowLinkGzip = await firstFrames(gameGzip, true, LINK);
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
gameGzip.close();
console.log(JSON.stringify(report, null, 2));
