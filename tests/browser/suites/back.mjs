// The browser's (or phone's) back never leaves the game but from the home screen: on the
// briefing it does what "Not now" does, during the preparation and the click battle it does
// nothing. The game is opened after another page, so a back that fell through would land there.
import { PHONE, SCREEN, nameBoss, open, query, sleep, state, tap, until, visible } from '../lib.mjs';

const home = 'Gameplay/Panels/World';
const page2 = 'Gameplay/Panels/Territory/NorthAmerica1';
const briefing = 'Gameplay/Overlays/Briefing';
const preparation = 'Gameplay/Overlays/Preparation';
const battle = 'Gameplay/Panels/Battle';
const backBtn = 'Gameplay/TopBar/backBtn';

export default async function ({ check, expect, watch, browser, url }) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  watch(page, 'back');

  // The browser's back, as a phone's back gesture gives it; answers whether the game is still
  // the page shown.
  async function browserBack() {
    await page.goBack({ waitUntil: 'commit', timeout: 3000 }).catch(() => {});
    await sleep(300);
    return page.url().startsWith(url);
  }

  await check('back: the first run to a territory page', async () => {
    await page.goto('about:blank');
    expect(await open(page, url), 'the game did not start');
    await nameBoss(page);
    const onward = await until('the welcome panel', async () =>
      (await query(page, 'dump')).find((o) => o.name === 'continueBtn'), 6000);
    await tap(page, onward.path);
    await until('home', async () => (await state(page)).screennum === SCREEN.home && visible(page, home), 10000);
    await tap(page, `${home}/NorthAmerica/openBtn`);
    const enter = 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn';
    await until('the continent map', () => visible(page, enter), 10000);
    await tap(page, enter);
    await until('the territory page', () => visible(page, `${page2}/battleBtn`), 10000);
  });

  await check('back on the briefing is "Not now": the page again, and the game stays', async () => {
    await tap(page, `${page2}/battleBtn`);
    await until('the briefing', () => visible(page, briefing), 3000);
    expect(await browserBack(), `back on the briefing left the game for ${page.url()}`);
    await until('the briefing gone', async () => !(await visible(page, briefing)), 3000);
    expect(await visible(page, `${page2}/battleBtn`), 'not back on the territory page');
    expect(await visible(page, backBtn), 'the game\'s back was not offered again');
    expect((await state(page)).screennum === SCREEN.territory, 'back went further than the briefing');
  });

  await check('back during the preparation and the battle does nothing, and never leaves', async () => {
    await tap(page, `${page2}/battleBtn`);
    await tap(page, `${briefing}/Card/startBtn`);
    await until('the preparation', () => visible(page, preparation), 3000);
    expect(await browserBack(), `back in the preparation left the game for ${page.url()}`);
    expect(await visible(page, preparation), 'back took the preparation away');
    expect(!(await visible(page, 'Gameplay/Loading')), 'back started a loading run');
    await until('the battle', () => visible(page, battle), 20000);
    expect(await browserBack(), `back in the battle left the game for ${page.url()}`);
    expect(await visible(page, battle), 'back took the battle away');
    expect(await browserBack(), 'a second back in the battle left the game');
    expect(await visible(page, battle), 'a second back took the battle away');
  });

  await check('back from the home screen leaves the game', async () => {
    // No taps: the battle is lost; back from the lost panel leads home.
    await until('the battle lost', () => visible(page, 'Gameplay/Overlays/BattleLost'), 15000);
    expect(await browserBack(), 'back on the battle-lost panel left the game');
    await until('home', async () => (await state(page)).screennum === SCREEN.home &&
      !(await visible(page, 'Gameplay/Loading')) && visible(page, home), 10000);
    expect(!(await browserBack()), 'back on the home screen stayed in the game');
  });

  await context.close();
}
