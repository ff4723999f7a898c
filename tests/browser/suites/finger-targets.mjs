// Every live control on every screen, measured as the player sees it (the dump's page
// rectangles) on a tall phone, a small phone and a tablet: at least 48 x 48 CSS pixels, the
// size a fingertip hits without care. The walk goes by touch from the name entry through a won
// and a lost battle; a control below that size fails the check, and so does a screen the walk
// did not reach.
import { query, shown, sleep, touch, until } from '../lib.mjs';

const FINGER = 48;
const SCREENS = [
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 768, height: 1024, deviceScaleFactor: 2 },
];
const TOP_BAR = 'Gameplay/TopBar';
const TERRITORY = 'Gameplay/Panels/Territory/NorthAmerica1';
const PREPARATION = 'Gameplay/Overlays/Preparation';
const FIGHT = 'Gameplay/Panels/Battle/fightBtn';

export default async function ({ check, expect, watch, browser, url, shots }) {
  for (const s of SCREENS) {
    const size = `${s.width}x${s.height}`;
    await check(`every live control is at least ${FINGER} x ${FINGER} CSS px on ${size}`, async () => {
      const context = await browser.newContext({ viewport: { width: s.width, height: s.height },
        deviceScaleFactor: s.deviceScaleFactor, isMobile: true, hasTouch: true });
      // Money for the battles' purchases; the name is still to be given.
      await context.addInitScript(() => {
        if (sessionStorage.getItem('seeded')) return;
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('turf-empire/CurrentMoney', 'i5000');
      });
      const page = await context.newPage();
      watch(page, `targets ${size}`);
      const small = [];
      const seen = [];
      // The live controls under the screen's own parts and the top bar.
      async function measure(screen, ...roots) {
        await sleep(300);
        const all = await query(page, 'dump');
        const under = (o) => [TOP_BAR, ...roots].some((r) => o.path === r || o.path.startsWith(`${r}/`));
        const live = all.filter((o) => o.page && o.page[2] > 0 && o.page[3] > 0 && under(o) &&
          // A button of any look (a tab is a picture that is a button too), or the text field.
          (o.pressable === true || o.kind === 'input'));
        expect(live.some((o) => !o.path.startsWith(`${TOP_BAR}/`)), `no control of its own on ${screen}`);
        for (const o of live) {
          const [, , w, h] = o.page;
          if (w < FINGER || h < FINGER) small.push(`${screen}: ${o.path} ${w.toFixed(1)} x ${h.toFixed(1)}`);
        }
        seen.push(screen);
        if (shots) await page.screenshot({ path: `${shots}/targets-${size}-${screen}.png` });
      }

      await page.goto(url);
      expect(await page.evaluate(() => window.turf.ready), 'the game did not start');
      const nameField = 'Gameplay/AskForName/Dialog/nametxt';
      await until('the name entry', () => shown(page, nameField), 12000);
      await measure('name-entry', 'Gameplay/AskForName');
      await touch(page, nameField);
      await page.keyboard.type('Tony');
      await page.keyboard.press('Enter');
      await until('the welcome', () => shown(page, 'Gameplay/WelcomeMessages/welcomepanel/continueBtn'), 8000);
      await measure('welcome', 'Gameplay/WelcomeMessages');
      await touch(page, 'Gameplay/WelcomeMessages/welcomepanel/continueBtn');
      await until('home', () => shown(page, 'Gameplay/Panels/World/NorthAmerica/openBtn'), 15000);
      await measure('home', 'Gameplay/Panels/World');
      await touch(page, 'Gameplay/Panels/World/NorthAmerica/openBtn');
      await until('the continent', () => shown(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn'), 15000);
      await measure('continent', 'Gameplay/Panels/Continent');

      async function toBattle() {
        await touch(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn');
        await until('the territory', () => shown(page, `${TERRITORY}/battleBtn`), 15000);
      }
      await toBattle();
      for (const tab of ['product', 'delivery', 'security']) {
        await touch(page, `${TERRITORY}/${tab}btn`);
        await measure(`territory-${tab}`, TERRITORY);
      }
      await touch(page, `${TERRITORY}/battleBtn`);
      await until('the briefing', () => shown(page, 'Gameplay/Overlays/Briefing/Card/startBtn'));
      await measure('briefing', 'Gameplay/Overlays/Briefing');
      await touch(page, 'Gameplay/Overlays/Briefing/Card/startBtn');
      await until('the preparation', () => shown(page, `${PREPARATION}/Env0/Arms/Buy`));
      await measure('preparation', PREPARATION);
      // Strength enough that the blows below win even on a slow machine (short of the 48 that
      // would end the preparation at once).
      for (const stat of ['Arms', 'Arms', 'Gangsta', 'Gangsta']) await touch(page, `${PREPARATION}/Env0/${stat}/Buy`);
      await until('the battle', () => shown(page, FIGHT), 20000);
      await measure('battle', 'Gameplay/Panels/Battle');
      // About eight blows a second to the end: a win.
      // Each blow where HIT! is now, so the battle's end between a look and a blow loses nothing.
      for (let at = Date.now(), o; Date.now() - at < 11000 && (o = await shown(page, FIGHT));) {
        const [x, y, w, h] = o.page;
        await page.touchscreen.tap(x + w / 2, y + h / 2);
        await sleep(60);
      }
      const home = 'Gameplay/Panels/Victory/homeBtn';
      await until('the victory', () => shown(page, home), 15000);
      await measure('victory', 'Gameplay/Panels/Victory');
      // Back at the territory, a battle not fought: lost.
      await touch(page, home);
      await until('the territory again', () => shown(page, `${TERRITORY}/battleBtn`), 15000);
      await touch(page, `${TERRITORY}/battleBtn`);
      await touch(page, 'Gameplay/Overlays/Briefing/Card/startBtn');
      await until('the battle lost', async () => (await query(page, 'dump Gameplay/Overlays/BattleLost'))
        .some((o) => o.pressable === true && o.page && o.page[2] > 0), 40000);
      await measure('lost', 'Gameplay/Overlays/BattleLost');
      await context.close();
      expect(seen.length === 12, `only ${seen.join(', ')} were measured`);
      expect(small.length === 0, `controls under ${FINGER} x ${FINGER} CSS px on ${size}:\n  ${small.join('\n  ')}`);
    });
  }
}
