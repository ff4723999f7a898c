// What a tap asks of the page through the frame step the desktop shares: an earning tap is drawn
// and vibrates nothing, a refused Buy leaves every pixel and the vibration alone, a battle
// hit makes the phone vibrate. Played by touch, as on a phone; the page's vibration is recorded
// instead of felt.
import { PHONE, SCREEN, canvasLook, nameBoss, query, sleep, state, tap, until, value, visible } from '../lib.mjs';

const home = 'Gameplay/Panels/World';
const page2 = 'Gameplay/Panels/Territory/NorthAmerica1';
const seedsBuy = `${page2}/producttab/Seeds/buyBtn`;
const battle = 'Gameplay/Panels/Battle';

export default async function ({ check, expect, watch, browser, url }) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value(pattern) {
        window.vibrations.push(pattern);
        return true;
      },
    });
  });
  const page = await context.newPage();
  watch(page, 'frame step');
  const vibrations = () => page.evaluate(() => window.vibrations.length);
  // Waits until the canvas has stood still for a moment (every answer's animation is over).
  async function settled() {
    let look = await canvasLook(page);
    for (let i = 0; i < 40; i++) {
      await sleep(250);
      const now = await canvasLook(page);
      if (now.digest === look.digest) return now;
      look = now;
    }
    throw new Error('the canvas never stood still');
  }

  await check('frame step: an earning tap is drawn and vibrates nothing', async () => {
    await page.goto(url);
    expect(await page.evaluate(() => window.turf.ready), 'the game did not start');
    await nameBoss(page);
    const onward = await until('the welcome panel', async () =>
      (await query(page, 'dump')).find((o) => o.name === 'continueBtn'), 6000);
    await tap(page, onward.path);
    await until('home', async () => (await state(page)).screennum === SCREEN.home && visible(page, home), 10000);
    const before = await settled();
    const money = Number(await value(page, 'TopBar.totalMoney'));
    await tap(page, 'Gameplay/TopBar/earnBtn');
    await until('the earning', async () => Number(await value(page, 'TopBar.totalMoney')) === money + 1);
    expect((await canvasLook(page)).digest !== before.digest, 'the earning tap changed nothing on the canvas');
    expect((await vibrations()) === 0, 'an earning tap vibrated');
  });

  await check('frame step: a refused Buy changes no pixel and vibrates nothing', async () => {
    await tap(page, `${home}/NorthAmerica/openBtn`);
    const enter = 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn';
    await until('the continent map', () => visible(page, enter), 10000);
    await tap(page, enter);
    await until('the territory page', () => visible(page, seedsBuy), 10000);
    // Bought to the top, the next Buy is refused.
    for (let i = 0; i < 6; i++) {
      const caption = (await query(page, `dump ${seedsBuy}/Text`))[0];
      if (caption && caption.text === 'MAX') break;
      await tap(page, seedsBuy);
      await sleep(150);
    }
    const caption = (await query(page, `dump ${seedsBuy}/Text`))[0];
    expect(caption && caption.text === 'MAX', `the seeds did not reach the top: ${JSON.stringify(caption)}`);
    const before = await settled();
    const money = await value(page, 'TopBar.totalMoney');
    await tap(page, seedsBuy);
    await sleep(400);
    expect((await value(page, 'TopBar.totalMoney')) === money, 'the refused Buy spent money');
    expect((await canvasLook(page)).digest === before.digest, 'the refused Buy changed the canvas');
    expect((await vibrations()) === 0, 'a refused Buy vibrated');
  });

  await check('frame step: a battle hit makes the phone vibrate', async () => {
    await tap(page, `${page2}/battleBtn`);
    await tap(page, 'Gameplay/Overlays/Briefing/Card/startBtn');
    await until('the battle', () => visible(page, battle), 25000);
    await tap(page, `${battle}/fightBtn`);
    await until('a vibration', async () => (await vibrations()) > 0, 3000);
    const pattern = await page.evaluate(() => window.vibrations[0]);
    expect(typeof pattern === 'number' && pattern > 0, `the vibration was ${JSON.stringify(pattern)}`);
  });

  await context.close();
}
