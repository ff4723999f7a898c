// The whole screen and finger-sized controls: a tall phone shows the game with no empty band,
// a tablet the centred column; every live control is at least 48 CSS pixels on a 390-wide
// phone (+1 on a 320-wide one too), and a touch that misses +1 by a fingertip still earns.
import { SCREEN, query, sleep, state, tap, toPage, until, value, visible } from '../lib.mjs';

const SCREENS = [
  { name: '390x844 phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, frame: 1558, smallest: 48 },
  { name: '320x568 phone', viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, frame: 1280, smallestEarn: 48 },
  { name: '768x1024 tablet', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, frame: 1280, column: true },
];

// From a new player's first touch to the home screen.
async function toHome(page, url) {
  await page.goto(url);
  const field = 'Gameplay/AskForName/Dialog/nametxt';
  await until('the name entry', () => visible(page, field), 15000);
  await tap(page, field);
  await until('the HTML input', () => page.evaluate(() => document.activeElement === document.getElementById('field')));
  await page.keyboard.type('Tony');
  await page.keyboard.press('Enter');
  const onward = await until('the welcome panel', async () =>
    (await query(page, 'dump')).find((o) => o.name === 'continueBtn'), 8000);
  await tap(page, onward.path);
  await until('home', async () => (await state(page)).screennum === SCREEN.home &&
    visible(page, 'Gameplay/Panels/World/NorthAmerica/openBtn'), 10000);
  await sleep(5000); // the loading run ends
}

// Every live control now on screen, with its size in CSS pixels.
async function controls(page) {
  const found = [];
  for (const o of await query(page, 'dump')) {
    if (o.kind !== 'button' && o.kind !== 'input') continue;
    const [x, y, w, h] = o.rect;
    const a = await toPage(page, x, y);
    const b = await toPage(page, x + w, y + h);
    found.push({ path: o.path, name: o.name, w: b[0] - a[0], h: b[1] - a[1] });
  }
  return found;
}

export default async function ({ check, expect, watch, browser, url }) {
  await check('a tall phone is filled, a tablet keeps the centred column; controls are a finger\'s size; a near miss of +1 earns', async () => {
    await Promise.all(SCREENS.map(async (screen) => {
      const context = await browser.newContext({ viewport: screen.viewport, deviceScaleFactor: screen.deviceScaleFactor, isMobile: screen.name.includes('phone'), hasTouch: true });
      const page = await context.newPage();
      watch(page, screen.name);
      try {
        await toHome(page, url);
        // The frame's height from the top bar's place and the bottom hint's.
        const top = await toPage(page, 0, 0);
        const bar = (await visible(page, 'Gameplay/TopBar')).rect;
        const hint = (await visible(page, 'Gameplay/Panels/World/Hint')).rect;
        const bottom = await toPage(page, 720, hint[1] + hint[3] + 4);
        const { width, height } = screen.viewport;
        expect(bar[1] === 0, `${screen.name}: the top bar is not at the top`);
        expect(Math.abs(hint[1] + hint[3] + 4 - screen.frame) < 1, `${screen.name}: the hint is not at the foot of a ${screen.frame} frame`);
        if (screen.frame > 1280) {
          expect(top[1] < 1 && bottom[1] > height - 1, `${screen.name}: an empty band (${top[1]}..${bottom[1]} of ${height})`);
        } else if (screen.column) {
          expect(top[0] > 10 && Math.abs(top[0] - (width - bottom[0])) < 1, `${screen.name}: not a centred column`);
        }

        const territory = 'Gameplay/Panels/Territory/NorthAmerica1';
        const stops = [
          ['home', async () => {}],
          ['continents', async () => { await tap(page, 'Gameplay/Panels/World/NorthAmerica/openBtn'); await sleep(5000); }],
          ['territory', async () => { await tap(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn'); await sleep(5000); }],
          ['briefing', async () => { await tap(page, `${territory}/battleBtn`); await sleep(300); }],
        ];
        for (const [where, go] of stops) {
          await go();
          for (const c of await controls(page)) {
            const smallest = c.name === 'earnBtn' ? (screen.smallestEarn || screen.smallest) : screen.smallest;
            if (!smallest) continue;
            expect(c.w >= smallest - 0.01 && c.h >= smallest - 0.01,
              `${screen.name}, ${where}: ${c.path} is ${c.w.toFixed(1)} x ${c.h.toFixed(1)} CSS px`);
          }
        }
        await tap(page, 'Gameplay/Overlays/Briefing/Card/laterBtn');
        await sleep(300);

        // Touches a little below +1's bottom edge, as a thumb misses it.
        const earn = (await visible(page, 'Gameplay/TopBar/earnBtn')).rect;
        const before = Number(await value(page, 'TopBar.totalMoney'));
        for (const below of [2, 6]) {
          const at = await toPage(page, earn[0] + earn[2] / 2, earn[1] + earn[3]);
          await page.touchscreen.tap(at[0], at[1] + below);
          await sleep(100);
        }
        await until(`${screen.name}: two near misses of +1 earning`, async () =>
          Number(await value(page, 'TopBar.totalMoney')) === before + 2, 3000);
      } finally {
        await context.close();
      }
    }));
  });
}
