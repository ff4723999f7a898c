// The page on a phone: frames painted in parts equal a whole repaint, a frozen or hidden page
// stands still, the name field shows its placeholder and stays above the keyboard without
// shrinking, a phone held sideways is asked to turn upright, and the web app has a maskable
// icon. Touches are aimed with the dump's page rectangles.
import { PHONE, open, query, repaintDiffers, shown, sleep, state, touch, until, value } from '../lib.mjs';

const NAME_FIELD = 'Gameplay/AskForName/Dialog/nametxt';
const HOME = 'Gameplay/Panels/World';
const TERRITORY = 'Gameplay/Panels/Territory/NorthAmerica1';
const BATTLE_BUTTON = `${TERRITORY}/battleBtn`;
const START = 'Gameplay/Overlays/Briefing/Card/startBtn';
const FIGHT = 'Gameplay/Panels/Battle/fightBtn';

// A save past the first run: named, with money to spend.
function seeded(context, money) {
  return context.addInitScript((m) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('turf-empire/firsttime', 'i1');
    localStorage.setItem('turf-empire/MyName', 'sVito');
    localStorage.setItem('turf-empire/CurrentMoney', `i${m}`);
  }, money);
}

async function gameTime(page) {
  return (await state(page)).time;
}

// From home to North America 1's page, each loading run waited for.
async function toTerritory(page) {
  await until('home', () => shown(page, HOME), 15000);
  await touch(page, `${HOME}/NorthAmerica/openBtn`);
  await touch(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn');
  await until('the territory page', () => shown(page, BATTLE_BUTTON), 15000);
}

export default async function ({ check, expect, watch, browser, url, shots }) {
  await check('a frame painted in parts is what a whole repaint paints: purchases, refusals, tabs, a battle, a resize', async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watch(page, 'repaint');
    const wrong = [];
    // A few frames after each touch, animations and all.
    async function same(step) {
      await sleep(300);
      const d = await repaintDiffers(page);
      if (d.count > 0) wrong.push(`${step}: ${d.count} pixels differ, first at ${d.first}`);
    }
    expect(await open(page, url), 'the game did not start');
    await until('the name entry', () => shown(page, NAME_FIELD), 12000);
    await same('the name entry');
    await touch(page, NAME_FIELD);
    await page.keyboard.type('Tony');
    await same('a name typed');
    await page.keyboard.press('Enter');
    const onward = await until('the welcome', async () => (await query(page, 'dump')).find((o) => o.name === 'continueBtn' && o.page), 8000);
    await same('the welcome');
    await touch(page, onward.path);
    await toTerritory(page);
    await same('the territory page');
    // Buy seeds to the top (its label turns to MAX), then once more: refused.
    const seeds = `${TERRITORY}/producttab/Seeds/buyBtn`;
    for (let i = 0; i < 4; i++) {
      await touch(page, seeds);
      await same(`seeds bought (${i + 1})`);
    }
    for (const tab of ['deliverybtn', 'securitybtn', 'productbtn']) {
      await touch(page, `${TERRITORY}/${tab}`);
      await same(`the ${tab} tab`);
    }
    // Vans and cars until the money runs short: the labels then tell what is needed.
    await touch(page, `${TERRITORY}/deliverybtn`);
    for (let i = 0; i < 5; i++) {
      await touch(page, `${TERRITORY}/deliverytab/Vans/buyBtn`);
      await same(`vans (${i + 1})`);
    }
    await touch(page, `${TERRITORY}/securitybtn`);
    for (let i = 0; i < 6; i++) {
      await touch(page, `${TERRITORY}/securitytab/Cars/buyBtn`);
      await same(`cars (${i + 1})`);
    }
    await touch(page, BATTLE_BUTTON);
    await same('the briefing');
    await touch(page, START);
    await touch(page, 'Gameplay/Overlays/Preparation/Env0/Arms/Buy');
    await same('arms bought in the preparation');
    await until('the battle', () => shown(page, FIGHT), 20000);
    for (let i = 0; i < 20; i++) {
      await touch(page, FIGHT);
      await sleep(80);
      if (i % 5 === 4) await same(`blow ${i + 1} of the battle`);
    }
    await page.setViewportSize({ width: 360, height: 640 });
    for (let i = 0; i < 10; i++) {
      await touch(page, FIGHT);
      await sleep(80);
      if (i % 5 === 4) await same(`blow ${i + 1} after a resize`);
    }
    await until('the battle over', async () => !(await shown(page, FIGHT)), 15000);
    await same('the battle over, resized');
    await touch(page, 'Gameplay/TopBar/soundBtn');
    await same('the sound switched');
    await page.setViewportSize(PHONE.viewport);
    await same('the phone\'s size again');
    if (shots) await page.screenshot({ path: `${shots}/web-after-battle-360.png` });
    expect(wrong.length === 0, wrong.join('\n'));
    await context.close();
  });

  await check('a frozen or hidden page takes no more than a tenth of a second of game time', async () => {
    const context = await browser.newContext(PHONE);
    await seeded(context, 5000);
    const page = await context.newPage();
    watch(page, 'frozen');
    expect(await open(page, url), 'the game did not start');
    await toTerritory(page);
    await touch(page, BATTLE_BUTTON);
    await touch(page, START);
    await until('the preparation', () => shown(page, 'Gameplay/Overlays/Preparation/Env0/Arms/Buy'));
    const late = [];
    // How much game time passed beyond what the page's clock gave outside the stall.
    async function across(what, stall) {
      const before = await page.evaluate(() => [window.turf.query('state')[0].time, performance.now()]);
      const stallEnd = await stall();
      await sleep(300);
      const after = await page.evaluate(() => [window.turf.query('state')[0].time, performance.now()]);
      const played = after[0] - before[0];
      const free = (after[1] - stallEnd) / 1000;
      if (played > free + 0.1 + 0.03) late.push(`${what}: ${played.toFixed(3)} s played, ${free.toFixed(3)} s outside the stall`);
      return free;
    }
    const busy = (ms) => () => page.evaluate((n) => {
      const end = performance.now() + n;
      while (performance.now() < end) { /* the main thread is stuck */ }
      return performance.now();
    }, ms);
    const countdown = async () => Number((await query(page, 'get PreparationPanel.timeleft'))[0]['PreparationPanel.timeleft']);
    const from = await countdown();
    const free = await across('a 3 s stall in the preparation', busy(3000));
    const to = await countdown();
    expect(from - to <= free + 0.1 + 0.05, `the countdown fell from ${from} to ${to} across a stall`);
    // A frozen page (a phone's browser in the background, a tab put to sleep) is told so and
    // runs nothing until it is told it goes on. (Headless Chromium freezes only hidden pages,
    // and keeps every page visible: the freeze is played by the page's own events around a
    // stuck main thread.)
    await across('a page frozen for 2 s', () => page.evaluate(() => {
      document.dispatchEvent(new Event('freeze'));
      const end = performance.now() + 2000;
      while (performance.now() < end) { /* frozen */ }
      document.dispatchEvent(new Event('resume'));
      return performance.now();
    }));
    await until('the battle', () => shown(page, FIGHT), 20000);
    await touch(page, FIGHT);
    await across('a 3 s stall in the battle', busy(3000));
    // Headless Chromium keeps every page visible: the page is told it is hidden as a phone
    // tells it when another app comes up, and visible again after.
    const seen = (state) => page.evaluate((v) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => v });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => v === 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      return performance.now();
    }, state);
    await across('a page hidden for 2 s', async () => {
      await seen('hidden');
      await sleep(2000);
      return seen('visible');
    });
    expect(late.length === 0, late.join('\n'));
    await context.close();
  });

  await check('the name field shows the game\'s placeholder over the painted one', async () => {
    const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    watch(page, 'placeholder');
    expect(await open(page, url), 'the game did not start');
    await until('the name entry', () => shown(page, NAME_FIELD), 12000);
    const o = await touch(page, NAME_FIELD);
    await until('the HTML input over the field', () => page.evaluate(() =>
      document.activeElement === document.getElementById('field') && !document.getElementById('field').hidden));
    await sleep(200);
    const placeholder = await page.evaluate(() => document.getElementById('field').placeholder);
    expect(placeholder.length > 0, 'the input has no placeholder');
    // Inked pixels inside the field, its caret hidden: the placeholder's letters.
    await page.evaluate(() => { document.getElementById('field').style.caretColor = 'transparent'; });
    const [x, y, w, h] = o.page;
    const png = await page.screenshot({ clip: { x: x + 4, y: y + 4, width: w - 8, height: h - 8 }, scale: 'css' });
    // Read on a blank page: the game's own allows no image from data.
    const blank = await context.newPage();
    const inked = await blank.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) {
        if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 60) n++;
      }
      return n;
    }, png.toString('base64'));
    expect(inked > 150, `the empty field shows no placeholder (${inked} inked pixels)`);
    await context.close();
  });

  await check('the phone\'s keyboard neither shrinks the game nor hides the field', async () => {
    const small = { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const context = await browser.newContext(small);
    const page = await context.newPage();
    watch(page, 'keyboard');
    expect(await open(page, url), 'the game did not start');
    await until('the name entry', () => shown(page, NAME_FIELD), 12000);
    await touch(page, NAME_FIELD);
    await until('the HTML input', () => page.evaluate(() => document.activeElement === document.getElementById('field')));
    await sleep(200);
    const look = () => page.evaluate(() => {
      const f = document.getElementById('field');
      const r = f.getBoundingClientRect();
      return { font: parseFloat(getComputedStyle(f).fontSize), top: r.top, bottom: r.bottom,
        canvas: document.getElementById('game').width, seen: window.visualViewport.height };
    });
    const open_ = await look();
    // The keyboard takes the lower 260 px.
    await page.setViewportSize({ width: 320, height: 308 });
    await sleep(400);
    const typing = await look();
    expect(typing.font === open_.font, `the field's text went from ${open_.font} px to ${typing.font} px`);
    expect(typing.canvas === open_.canvas, 'the canvas was refitted to the space above the keyboard');
    expect(typing.top >= 0 && typing.bottom <= typing.seen, `the field is out of view: ${typing.top}..${typing.bottom} of ${typing.seen}`);
    await page.keyboard.type('Ana');
    expect((await value(page, 'AskForName.nametxt')) === 'Ana', 'what was typed did not reach the game');
    // Where it is drawn, lifted, a touch still reaches the field.
    const field = await shown(page, NAME_FIELD);
    expect(Math.abs(field.page[1] - typing.top) < 1.5, `the dump's page rectangle (${field.page[1]}) is not where the field is (${typing.top})`);
    await page.setViewportSize(small.viewport);
    await sleep(400);
    const closed = await look();
    expect(Math.abs(closed.top - open_.top) < 1 && closed.font === open_.font, 'the field did not go back in place');
    await context.close();
  });

  await check('a phone held sideways is asked to turn upright and waits; a desktop window keeps the frame', async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    watch(page, 'sideways');
    await page.goto(url);
    expect(await page.evaluate(() => window.turf.ready), 'the game did not start');
    const asked = await page.evaluate(() => {
      const u = document.getElementById('upright');
      const r = u ? u.getBoundingClientRect() : null;
      return u && !u.hidden && r.width === innerWidth && r.height === innerHeight ? u.textContent : null;
    });
    expect(asked && /upright/.test(asked), 'no "turn upright" screen on a phone held sideways');
    if (shots) await page.screenshot({ path: `${shots}/web-sideways.png` });
    const t0 = await gameTime(page);
    await sleep(1000);
    const t1 = await gameTime(page);
    expect(t1 - t0 < 0.05, `the game played ${t1 - t0} s while sideways`);
    await page.setViewportSize({ width: 390, height: 844 });
    await until('the screen gone once upright', () => page.evaluate(() => document.getElementById('upright').hidden));
    await sleep(500);
    expect((await gameTime(page)) > t1 + 0.2, 'the game did not go on once upright');
    await context.close();

    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const p = await desk.newPage();
    watch(p, 'desktop');
    expect(await open(p, url), 'the game did not start on the desktop');
    expect(await p.evaluate(() => document.getElementById('upright').hidden), 'a desktop window was asked to turn upright');
    const frame = await until('the panels', async () => (await query(p, 'dump')).find((o) => o.path === 'Gameplay/Panels' && o.page));
    const [x, , w, h] = frame.page;
    expect(h === 720 && Math.abs(x + w / 2 - 640) < 1, `the frame is not the centred column: ${frame.page}`);
    if (shots) await p.screenshot({ path: `${shots}/web-desktop.png` });
    await desk.close();
  });

  await check('the web app has a maskable icon beside its others', async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watch(page, 'icons');
    await page.goto(url);
    const found = await page.evaluate(async () => {
      // Under the name the page gives it (the build names its files after their contents).
      const link = document.querySelector('link[rel="manifest"]').href;
      const manifest = await (await fetch(link)).json();
      const icon = manifest.icons.find((i) => i.purpose.split(' ').includes('maskable'));
      if (!icon) return { error: `no maskable icon in ${JSON.stringify(manifest.icons)}` };
      const img = new Image();
      img.src = new URL(icon.src, link).href;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      // Full bleed: every pixel opaque, as the launcher's mask may cut anywhere outside the
      // middle.
      let clear = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] < 255) clear++;
      return { sizes: icon.sizes, size: `${img.width}x${img.height}`, clear, others: manifest.icons.filter((i) => i.purpose === 'any').length };
    });
    expect(!found.error, found.error);
    expect(found.size === found.sizes, `the icon is ${found.size}, the manifest says ${found.sizes}`);
    expect(found.clear === 0, `${found.clear} pixels of the maskable icon are not opaque`);
    expect(found.others === 2, 'the icons for any purpose are gone');
    await context.close();
  });
}
