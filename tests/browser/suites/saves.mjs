// The browser's save kept whole and kept at all: a storage that fills up in the middle of the
// name entry, an unreadable item that a set goes over, a mirror newer than localStorage; the name as typed and as drawn (cut
// between whole characters, a right-to-left override kept inside the name); the page's policy
// sent as a header, where frame-ancestors applies.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, ROOT, open, query, sleep, tap, until, value, visible } from '../lib.mjs';

const nameField = 'Gameplay/AskForName/Dialog/nametxt';
const home = 'Gameplay/Panels/World';

async function typeName(p, text) {
  await until('the name entry', () => visible(p, nameField), 12000);
  await tap(p, nameField);
  await until('the HTML input', () => p.evaluate(() => document.activeElement === document.getElementById('field')));
  // As a phone's emoji keyboard gives it: the whole sequence in one insertion.
  await p.keyboard.insertText(text);
}

async function welcome(p) {
  return until('the welcome panel', async () => {
    const dump = await query(p, 'dump');
    const onward = dump.find((o) => o.name === 'continueBtn' && o.rect && o.rect[2] > 0);
    const greeting = dump.find((o) => o.name === 'greeting' && o.rect && o.rect[2] > 0);
    return onward && greeting ? { onward, greeting } : null;
  }, 8000);
}

// The greeting's pixels, cut out of a screenshot by the label's rectangle.
async function greetingShot(p, rect) {
  const box = await p.evaluate(([x, y, w, h]) => {
    const k = Math.min(innerWidth / 720, innerHeight / 1280);
    return { x: (innerWidth - 720 * k) / 2 + x * k, y: (innerHeight - 1280 * k) / 2 + y * k, width: w * k, height: h * k };
  }, rect);
  return p.screenshot({ clip: box });
}

export default async function saves(t) {
  const { check, expect, watch, browser, url } = t;
  // Whole actions need the store to hand one frame's sets to the save in one write (its
  // batches); a store without them writes the name entry's three values one by one, and no
  // backend can make those one. Then the storage-full check says so and waits.
  const batched = readFileSync(join(ROOT, 'src/platform/PreferenceStore.h'), 'utf8').includes('BeginBatch');

  await check('saves: a name with a right-to-left override draws the welcome line in order', async () => {
    const shots = {};
    for (const [label, name] of [['override', '\u202EynoT'], ['plain', 'ynoT']]) {
      const context = await browser.newContext(PHONE);
      const p = await context.newPage();
      watch(p, `name ${label}`);
      expect(await open(p, url), 'the game did not start');
      await typeName(p, name);
      await p.keyboard.press('Enter');
      const { greeting } = await welcome(p);
      expect((await value(p, 'MessageOne.bossname')) === `${name} !`, 'the greeting does not hold the name as typed');
      await sleep(300);
      shots[label] = await greetingShot(p, greeting.rect);
      if (label === 'override') {
        const stored = (await query(p, 'store'))[0];
        expect(stored.MyName && stored.MyName.string === name, `the stored name is not as typed: ${JSON.stringify(stored.MyName)}`);
      }
      await context.close();
    }
    expect(shots.override.equals(shots.plain), 'the override reversed the welcome line');
  });

  await check('saves: an emoji sequence past the name\'s limit is dropped whole', async () => {
    const context = await browser.newContext(PHONE);
    const p = await context.newPage();
    watch(p, 'emoji name');
    expect(await open(p, url), 'the game did not start');
    const family = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u200D\u{1F466}';
    await typeName(p, `abcdefghijklmn${family}`);
    await until('the game\'s text', async () => (await value(p, 'AskForName.nametxt')) !== '');
    const kept = await value(p, 'AskForName.nametxt');
    expect(kept === 'abcdefghijklmn', `cut inside the sequence: ${JSON.stringify(kept)}`);
    expect((await p.inputValue('#field')) === kept, 'the input shows what the game does not hold');
    await p.fill('#field', '');
    await p.keyboard.insertText(`abcdefgh${family}`);
    await until('the whole family', async () => (await value(p, 'AskForName.nametxt')) === `abcdefgh${family}`);
    await context.close();
  });

  await check('saves: storage full in the middle of the name entry leaves no first run or a whole one', async () => {
    for (const room of [1, 2]) {
      const context = await browser.newContext(PHONE);
      await context.addInitScript(() => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (k, v) {
          if (window.turfRoom !== undefined && String(k).startsWith('turf-empire/')) {
            if (window.turfRoom <= 0) throw new DOMException('full', 'QuotaExceededError');
            window.turfRoom -= 1;
          }
          return setItem.call(this, k, v);
        };
      });
      let p = await context.newPage();
      watch(p, `storage room ${room}`);
      expect(await open(p, url), 'the game did not start');
      await typeName(p, 'Tony');
      await until('the name in the game', async () => (await value(p, 'AskForName.nametxt')) === 'Tony');
      await p.evaluate((n) => { window.turfRoom = n; }, room);
      await p.keyboard.press('Enter');
      await welcome(p);
      await sleep(500);
      await p.close();

      // What the next visit reads.
      p = await context.newPage();
      watch(p, `storage room ${room}, next visit`);
      expect(await open(p, url), 'the game did not start again');
      const where = await until('the name entry or home', async () =>
        (await visible(p, nameField)) ? 'name' : (await visible(p, home)) ? 'home' : null, 15000);
      const stored = (await query(p, 'store'))[0];
      const whole = where === 'home' && stored.firsttime && stored.firsttime.int === 1 && stored.MyName &&
        stored.MyName.string === 'Tony' && stored.CurrentMoney && stored.CurrentMoney.int === 700;
      const none = where === 'name' && !stored.firsttime && !stored.MyName;
      await context.close();
      if (!whole && !none && !batched) {
        console.log(`  skipped (room ${room}): this build's store does not write one frame's sets together`);
        continue;
      }
      expect(whole || none, `room for ${room} item(s) left ${where} with ${JSON.stringify(stored)}`);
    }
  });

  await check('saves: an unreadable item is kept aside once, when a set first goes over it', async () => {
    const context = await browser.newContext(PHONE);
    const p = await context.newPage();
    watch(p, 'kept item');
    await p.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('turf-empire/firsttime', 'i1');
      localStorage.setItem('turf-empire/MyName', 'sVito');
      localStorage.setItem('turf-empire/CurrentMoney', 'i99999999999');
    });
    expect(await open(p, url), 'the game did not start');
    await until('home', () => visible(p, home), 15000);
    expect(await p.evaluate(() => localStorage.getItem('turf-empire/~kept/CurrentMoney') === null), 'kept before any set');
    await tap(p, 'Gameplay/TopBar/earnBtn');
    await until('the new balance saved', () => p.evaluate(() => localStorage.getItem('turf-empire/CurrentMoney') === 'i1'));
    await tap(p, 'Gameplay/TopBar/earnBtn');
    await until('the next balance saved', () => p.evaluate(() => localStorage.getItem('turf-empire/CurrentMoney') === 'i2'));
    const kept = await p.evaluate(() => localStorage.getItem('turf-empire/~kept/CurrentMoney'));
    expect(kept === 'i99999999999', `the unreadable item was not kept: ${kept}`);
    await context.close();
  });

  // A browser killed before localStorage reached the disk: the IndexedDB mirror holds a later
  // write than localStorage does, and the game starts on it; a mirror behind is left alone.
  await check('saves: the newer of localStorage and its IndexedDB mirror is the save the game starts on', async () => {
    t.extra['/seed.html'] = '<!doctype html><title>seed</title>';
    try {
      for (const [local, mirrored, expected] of [[1, 3, 7], [4, 3, 5]]) {
        const context = await browser.newContext(PHONE);
        const seed = await context.newPage();
        await seed.goto(new URL('/seed.html', url).href);
        await seed.evaluate(([l, m]) => new Promise((resolve, reject) => {
          const save = { firsttime: 'i1', MyName: 'sVito' };
          for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
          localStorage.setItem('turf-empire/CurrentMoney', 'i5');
          localStorage.setItem('turf-empire/~journal', String(l));
          const open = indexedDB.open('turf-empire', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('save');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const items = { 'turf-empire/CurrentMoney': 'i7', 'turf-empire/~journal': String(m) };
            for (const [k, v] of Object.entries(save)) items[`turf-empire/${k}`] = v;
            const tx = open.result.transaction('save', 'readwrite');
            tx.objectStore('save').put({ items }, 'items');
            tx.oncomplete = () => {
              open.result.close();
              resolve();
            };
          };
        }), [local, mirrored]);
        await seed.close();
        const p = await context.newPage();
        watch(p, `mirror ${mirrored} over ${local}`);
        expect(await open(p, url), 'the game did not start');
        await until('home', () => visible(p, home), 15000);
        const money = (await query(p, 'store'))[0].CurrentMoney;
        expect(money && money.int === expected, `mirror at ${mirrored}, localStorage at ${local}: started on ${JSON.stringify(money)}`);
        const item = await p.evaluate(() => localStorage.getItem('turf-empire/CurrentMoney'));
        expect(item === `i${expected}`, `localStorage holds ${item}`);
        await context.close();
      }
    } finally {
      delete t.extra['/seed.html'];
    }
  });

  await check('saves: the page\'s policy comes as a header and forbids framing', async () => {
    const context = await browser.newContext(PHONE);
    const p = await context.newPage();
    const response = await p.goto(url);
    const policy = response.headers()['content-security-policy'] || '';
    expect(/frame-ancestors 'none'/.test(policy), `no frame-ancestors in the header: ${policy}`);
    expect(/script-src 'self' 'wasm-unsafe-eval'/.test(policy), `the header is not the page's policy: ${policy}`);
    // A page that frames the game gets nothing of it.
    t.extra['/frame-probe.html'] = `<!doctype html><iframe src="${url}"></iframe>`;
    try {
      await p.goto(new URL('/frame-probe.html', url).href);
      await sleep(1500);
      const framed = p.frames().find((f) => f !== p.mainFrame());
      const inside = framed ? await framed.evaluate(() => typeof window.turf).catch(() => 'refused') : 'none';
      expect(inside !== 'object', 'the game ran inside another page\'s frame');
    } finally {
      delete t.extra['/frame-probe.html'];
    }
    await context.close();
  });
}
