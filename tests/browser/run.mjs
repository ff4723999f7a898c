// The browser tests: the real page in headless Chromium on a phone's viewport with touch.
// usage: node tests/browser/run.mjs [SCREENSHOT_DIR]
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { PHONE, SCREEN, SITE, canvasLook, launch, nameBoss, object, open, query, site, sleep, state, tap, until, value, visible } from './lib.mjs';

const shots = process.argv[2] || null;
if (shots) mkdirSync(shots, { recursive: true });

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push([name, null]);
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL - ${name}: ${e && e.stack ? e.stack : e}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// Every console error and unhandled rejection of every page, for the last check.
const problems = [];
function watch(page, label) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${label}: console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`${label}: uncaught: ${e.stack || e.message}`));
  page.addInitScript(() => {
    window.addEventListener('unhandledrejection', (e) => console.error(`unhandled rejection: ${e.reason}`));
  });
}

// A script of the page's own origin that tries to make code from strings, which the page's
// policy must refuse.
const PROBE = `window.turfProbe = (() => {
  const tried = {};
  try { tried.eval = eval('7'); } catch (e) { tried.eval = e.name; }
  try { tried.Function = new Function('return 7')(); } catch (e) { tried.Function = e.name; }
  return tried;
})();`;
// What the server answers beside the site: the probe, and a next build's service worker when a
// test puts one there.
const extra = { '/probe-eval.js': PROBE };
const server = await site(0, extra);
// The page with the runner's read-only queries (window.turf.query), which the tests aim their
// touches with; a player's page loads the module without them.
const url = `http://127.0.0.1:${server.address().port}/?queries`;
const browser = await launch();
const context = await browser.newContext(PHONE);
const page = await context.newPage();
watch(page, 'first tab');

const looks = {};
async function screen(name) {
  const look = await canvasLook(page);
  looks[name] = look;
  if (shots) await page.screenshot({ path: join(shots, `web-${name}.png`), scale: 'css' });
  return look;
}

const home = 'Gameplay/Panels/World';
const nameField = 'Gameplay/AskForName/Dialog/nametxt';

await check('first run by touch and typing: splash, loading, name entry, welcome, home', async () => {
  expect(await open(page, url), 'the game did not start in the only tab');
  expect((await page.evaluate(() => performance.getEntriesByName('first-frame').length)) === 1,
    'no first-frame mark');
  expect((await state(page)).scene === 0, 'not on the splash');
  await sleep(300);
  await screen('splash');
  await until('the loading screen', async () => (await state(page)).scene === 1);
  await sleep(1500);
  await screen('loading');
  await until('the name entry', () => visible(page, nameField), 10000);
  await sleep(200);
  await screen('name-entry');

  await tap(page, nameField);
  await until('the HTML input over the name field', () =>
    page.evaluate(() => document.activeElement === document.getElementById('field') &&
      !document.getElementById('field').hidden));
  // The game's limit: 20 UTF-16 units, an emoji counting two and never cut in half.
  await page.keyboard.type('abcdefghijklmnopqrs\u{1F600}');
  const limited = await value(page, 'AskForName.nametxt');
  expect(limited === 'abcdefghijklmnopqrs', `the limit was not kept: ${JSON.stringify(limited)}`);
  expect((await page.inputValue('#field')) === 'abcdefghijklmnopqrs', 'the input shows what the game does not hold');
  await page.fill('#field', '');
  await page.keyboard.type('Tony');
  expect((await value(page, 'AskForName.nametxt')) === 'Tony', 'the typed name did not reach the game');
  await page.keyboard.press('Enter');
  const onward = await until('the welcome panel', async () => (await value(page, 'MessageOne.bossname')) === 'Tony !' &&
    (await query(page, 'dump')).find((o) => o.name === 'continueBtn'), 6000);
  expect(await page.evaluate(() => document.getElementById('field').hidden), 'the HTML input outlived its field');
  await sleep(300);
  await screen('welcome');
  await tap(page, onward.path);
  await until('home', async () => (await state(page)).screennum === SCREEN.home && visible(page, home), 10000);
  await sleep(5200);
  await screen('home');
  expect((await value(page, 'TopBar.totalMoney')) === '700', 'not 700 to start with');
  await tap(page, 'Gameplay/TopBar/earnBtn');
  await tap(page, 'Gameplay/TopBar/earnBtn');
  await until('702 on the top bar', async () => (await value(page, 'TopBar.totalMoney')) === '702');
  // Sound waits for the player's first touch, then the mixer feeds the speakers.
  expect(await page.evaluate(() => turfPage.sound.node !== null && turfPage.sound.context.state === 'running'),
    'no sound after the first taps');
});

await check('screenshots are not blank and differ from screen to screen', async () => {
  const names = Object.keys(looks);
  expect(names.length === 5, `only ${names.join(', ')} were taken`);
  for (const n of names) expect(looks[n].colours >= 4, `${n} is blank (${looks[n].colours} colours)`);
  for (let i = 0; i < names.length; i++) {
    for (let j = i + 1; j < names.length; j++) {
      expect(looks[names[i]].digest !== looks[names[j]].digest, `${names[i]} and ${names[j]} look the same`);
    }
  }
});

await check('a reload keeps the balance and the name', async () => {
  expect(await open(page, url), 'the game did not start again');
  await until('home again', async () => (await state(page)).scene === 1 && visible(page, home), 12000);
  expect((await value(page, 'TopBar.totalMoney')) === '702', 'the balance was lost');
  const stored = (await query(page, 'store'))[0];
  expect(stored.MyName && stored.MyName.string === 'Tony', `the name was lost: ${JSON.stringify(stored)}`);
});

await check('Escape and the browser\'s back press the game\'s back button when it is live', async () => {
  const forward = (await query(page, `dump ${home}`)).find((o) => o.kind === 'button');
  expect(forward, 'nothing leads on from home');
  await tap(page, forward.path);
  await until('a screen past home', async () => (await state(page)).screennum !== SCREEN.home &&
    (await visible(page, 'Gameplay/TopBar/backBtn')), 12000);
  const deeper = (await state(page)).screennum;
  await page.keyboard.press('Escape');
  await until('back towards home', async () => (await state(page)).screennum < deeper);
  await until('home again', () => visible(page, home), 12000);
  expect(!(await visible(page, 'Gameplay/TopBar/backBtn')), 'a back button at home');
  await tap(page, forward.path);
  await until('past home again', () => visible(page, 'Gameplay/TopBar/backBtn'), 12000);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until('back by the browser', async () => (await state(page)).screennum === SCREEN.home, 3000);
  expect(page.url().startsWith(url), 'the browser\'s back left the game while its back button was live');
});

await check('after one visit, an offline reload still plays', async () => {
  await until('the service worker in control', () =>
    page.evaluate(async () => (await navigator.serviceWorker.ready) && navigator.serviceWorker.controller !== null), 10000);
  await context.setOffline(true);
  try {
    expect(await open(page, url), 'the game did not start offline');
    await until('the gameplay scene offline', async () => (await state(page)).scene === 1, 6000);
    expect((await value(page, 'TopBar.totalMoney')) === '702', 'offline, the save was not there');
  } finally {
    await context.setOffline(false);
  }
});

await check('a second tab is refused and writes nothing; the first keeps saving', async () => {
  const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  const second = await context.newPage();
  watch(second, 'second tab');
  expect((await open(second, url)) === false, 'the second tab started the game');
  const refusal = await second.textContent('.refusal');
  expect(refusal && refusal.includes('already open in another tab'), `no clear refusal: ${refusal}`);
  await sleep(500);
  // Only the tab in front gets animation frames: the first plays on once it is back there.
  await page.bringToFront();
  const after = await second.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  expect(after === before, 'the second tab changed the save');
  await until('home in the first tab', () => visible(page, home), 12000);
  await tap(page, 'Gameplay/TopBar/earnBtn');
  await until('the first tab saved', () =>
    second.evaluate(() => localStorage.getItem('turf-empire/CurrentMoney') === 'i703'));
  await second.close();
});

await check('a new build replaces the old one cleanly', async () => {
  const before = await page.evaluate(() => caches.keys());
  expect(before.length === 1 && before[0].startsWith('turf-empire-'), `not one cache of this build: ${before}`);
  const worker = readFileSync(join(SITE, 'sw.js'), 'utf8');
  // The served worker is minified: its build's name in either quote, spaces or none.
  const [named, build] = /const BUILD\s*=\s*['"]([^'"]+)['"]/.exec(worker);
  extra['/sw.js'] = worker.replace(named, `const BUILD='next-${build}'`);
  try {
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    const after = await until('the next build\'s cache alone', async () => {
      const keys = await page.evaluate(() => caches.keys());
      return keys.length === 1 && keys[0] === `turf-empire-next-${build}` ? keys : null;
    }, 10000);
    expect(after, 'the old cache stayed');
    expect(await open(page, url), 'the next build did not start');
    await until('the gameplay scene', async () => (await state(page)).scene === 1, 6000);
  } finally {
    delete extra['/sw.js'];
  }
});

await check('stored items that hold no value of the game are skipped and left as they are', async () => {
  const other = await browser.newContext(PHONE);
  const p = await other.newPage();
  watch(p, 'hostile save');
  const warnings = [];
  p.on('console', (m) => {
    if (m.type() === 'warning') warnings.push(m.text());
  });
  await p.addInitScript(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('turf-empire/firsttime', 'i1');
    localStorage.setItem('turf-empire/MyName', 'sVito');
    localStorage.setItem('turf-empire/CurrentMoney', 'i99999999999');
    localStorage.setItem('turf-empire/MySelection', 'x2');
    localStorage.setItem('turf-empire/Continent', 'i1.5');
  });
  expect(await open(p, url), 'the game did not start on a hostile save');
  const stored = (await query(p, 'store'))[0];
  expect(stored.MyName && stored.MyName.string === 'Vito' && stored.firsttime && stored.firsttime.int === 1,
    `the readable items were lost: ${JSON.stringify(stored)}`);
  for (const key of ['CurrentMoney', 'MySelection', 'Continent']) {
    expect(!(key in stored), `${key} was read from an item that holds no value: ${JSON.stringify(stored)}`);
  }
  expect(warnings.some((w) => w.includes('skipped 3')), `no word of the skipped items: ${warnings}`);
  expect(await p.evaluate(() => localStorage.getItem('turf-empire/MySelection') === 'x2'), 'a skipped item was touched');
  await other.close();
});

await check('the name field takes composed text (accents, CJK) as the phone\'s keyboard gives it', async () => {
  const other = await browser.newContext(PHONE);
  const p = await other.newPage();
  watch(p, 'composition');
  expect(await open(p, url), 'the game did not start');
  await until('the name entry', () => visible(p, nameField), 10000);
  await tap(p, nameField);
  await until('the HTML input', () => p.evaluate(() => document.activeElement === document.getElementById('field')));
  const cdp = await other.newCDPSession(p);
  await cdp.send('Input.imeSetComposition', { text: 'to', selectionStart: 2, selectionEnd: 2 });
  await cdp.send('Input.imeSetComposition', { text: 'toukyou', selectionStart: 7, selectionEnd: 7 });
  await sleep(100);
  // While composing, the game's field waits for the finished text.
  expect((await value(p, 'AskForName.nametxt')) === '', 'the game took text still being composed');
  await cdp.send('Input.insertText', { text: '東京' });
  await p.keyboard.type('é');
  await until('the composed name in the game', async () => (await value(p, 'AskForName.nametxt')) === '東京é');
  await p.keyboard.press('Enter');
  await until('the name stored', async () => {
    const stored = (await query(p, 'store'))[0];
    return stored.MyName && stored.MyName.string === '東京é';
  });
  await other.close();
});

await check('storage that fails: a clear message, play goes on, saved once storage works again', async () => {
  const other = await browser.newContext(PHONE);
  const p = await other.newPage();
  watch(p, 'failing storage');
  await p.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    window.turfTestStorageFull = true;
    Storage.prototype.setItem = function (k, v) {
      if (window.turfTestStorageFull) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, k, v);
    };
  });
  expect(await open(p, url), 'the game did not start');
  await nameBoss(p);
  await until('700 on the top bar', async () => (await value(p, 'TopBar.totalMoney')) === '700');
  const message = await until('the message', () => p.evaluate(() => {
    const n = document.getElementById('notice');
    return !n.hidden && n.textContent;
  }));
  expect(message.includes('full'), `the message does not say why: ${message}`);
  await p.evaluate(() => { window.turfTestStorageFull = false; });
  await until('saved again', () => p.evaluate(() => localStorage.getItem('turf-empire/CurrentMoney') === 'i700'), 8000);
  await until('the message gone', () => p.evaluate(() => document.getElementById('notice').hidden));
  await other.close();
});

await check('storage that is blocked: a clear message, and the game plays on in memory', async () => {
  const other = await browser.newContext(PHONE);
  const p = await other.newPage();
  watch(p, 'blocked storage');
  await p.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  });
  expect(await open(p, url), 'the game did not start');
  const message = await until('the message', () => p.evaluate(() => {
    const n = document.getElementById('notice');
    return !n.hidden && n.textContent;
  }));
  expect(message.includes('does not let this page keep data'), `the message does not say why: ${message}`);
  await nameBoss(p);
  await until('700 on the top bar', async () => (await value(p, 'TopBar.totalMoney')) === '700');
  await other.close();
});

// Each file of suites/ holds the checks of one concern, run in name order on the same browser
// and site: `export default async function (t)`, where t gives check, expect, watch, the
// browser, the site's url and the server's extra answers. Each opens its own contexts.
const suites = join(dirname(fileURLToPath(import.meta.url)), 'suites');
// TURF_SUITES=back,saves runs only those suites (by file name), for a quicker look by hand.
const only = process.env.TURF_SUITES ? process.env.TURF_SUITES.split(',') : null;
for (const file of readdirSync(suites).filter((f) => f.endsWith('.mjs')).sort()) {
  if (only && !only.includes(file.replace(/\.mjs$/, ''))) continue;
  const suite = await import(pathToFileURL(join(suites, file)).href);
  await suite.default({ check, expect, watch, browser, url, extra, shots });
}

await check('no console errors and no unhandled rejections', async () => {
  expect(problems.length === 0, problems.join('\n'));
});

await check('the page\'s policy allows no eval beyond what WebAssembly needs', async () => {
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  expect(/script-src 'self' 'wasm-unsafe-eval'(;|$)/.test(policy), `script-src is not 'self' 'wasm-unsafe-eval': ${policy}`);
  expect(!/'unsafe-eval'|'unsafe-inline'/.test(policy), `the policy allows eval or inline code: ${policy}`);
  await page.addScriptTag({ url: '/probe-eval.js' });
  const tried = await page.evaluate(() => window.turfProbe);
  expect(tried.eval === 'EvalError' && tried.Function === 'EvalError',
    `code made from a string ran: ${JSON.stringify(tried)}`);
  // Last of all, as the refusal is reported on the console.
  const inline = await page.addScriptTag({ content: 'window.turfInline = 1;' }).then(() => 'ran', () => 'refused');
  expect(inline === 'refused', 'an inline script ran');
});

await browser.close();
server.close();
const failed = results.filter(([, e]) => e !== null).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
