// The accessible layer is updated in part: after a frame that changed it, the module sends the
// page only the items that differ from the ones shown at the same place (PageAccess.cpp), and
// the page keeps the rest. After a stretch of such updates (+1 tapped, a continent opened from
// home) the layer must read exactly as one written whole on the same screen: a resize makes
// the module send every item again.
import { PHONE, open, sleep, tap, until, visible } from '../lib.mjs';

// A saved boss with money, so the game goes straight to home.
const SAVE = { firsttime: 'i1', MyName: 'sTony', CurrentMoney: 'i5000' };

// The layer as a reader meets it: each node's tag, text, state and place, in order.
function layer(page) {
  return page.evaluate(() => [...document.getElementById('access').children].map((n) =>
    [n.tagName, n.textContent, n.getAttribute('aria-disabled'), n.style.left, n.style.top, n.style.width,
      n.style.height].join(' | ')));
}

// The layer once two reads a moment apart agree.
async function settled(page, what) {
  let last = null;
  return until(what, async () => {
    const now = JSON.stringify(await layer(page));
    const same = now === last;
    last = now;
    return same ? JSON.parse(now) : null;
  }, 10000);
}

export default async function ({ check, expect, watch, browser, url }) {
  await check('the accessible layer, updated in part, reads as one written whole', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      watch(page, 'access updates');
      await page.addInitScript((save) => {
        for (const [k, v] of Object.entries(save)) localStorage.setItem(`turf-empire/${k}`, v);
      }, SAVE);
      expect(await open(page, url), 'the game did not start');
      const home = 'Gameplay/Panels/World';
      await until('home', () => visible(page, home), 20000);
      // How many items the module's last update said the screen has.
      await page.evaluate(() => {
        const begin = turfPage.access.begin;
        turfPage.access.begin = (handle, count) => {
          window.turfItems = count;
          begin(handle, count);
        };
      });
      for (let i = 0; i < 6; i++) {
        await tap(page, 'Gameplay/TopBar/earnBtn');
        await sleep(120);
      }
      // From home to a continent, which has far fewer items: the list the page keeps shrinks.
      await tap(page, `${home}/NorthAmerica/openBtn`);
      await until('the continent', () => visible(page, 'Gameplay/Panels/Continent/NorthAmericaMap/Territory1/enterBtn'), 10000);
      await sleep(2500); // the screen's way in over
      const inPart = await settled(page, 'the layer on the continent');
      expect(inPart.some((line) => line.startsWith('BUTTON')), `no button in the layer: ${JSON.stringify(inPart)}`);
      const items = await page.evaluate(() => window.turfItems);
      expect(inPart.length === items, `${inPart.length} nodes in the layer for the screen's ${items} items: ${JSON.stringify(inPart)}`);

      await page.setViewportSize({ width: 360, height: 700 });
      await until('the layer placed for the new size', async () => JSON.stringify(await layer(page)) !== JSON.stringify(inPart));
      await page.setViewportSize(PHONE.viewport);
      await sleep(500);
      const whole = await settled(page, 'the layer written whole');
      const differ = whole.map((line, i) => [i, inPart[i], line]).filter(([, a, b]) => a !== b);
      expect(whole.length === inPart.length && differ.length === 0,
        `${inPart.length} nodes updated in part, ${whole.length} written whole; differing: ${JSON.stringify(differ.slice(0, 5))}`);
    } finally {
      await context.close();
    }
  });
}
