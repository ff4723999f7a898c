// Playing without sight and without a pointer: the page's accessible layer over the canvas.
// A whole game is played by roles and accessible names alone, from the keyboard (the name, a
// few +1, a level bought, a battle won, back home), every screen on the way is scanned by
// axe-core for serious and critical violations, Tab walks the live controls in reading order
// with a ring painted round the one it is on, and the polite live region says what changed.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, ROOT, canvasLook, open, sleep, until } from '../lib.mjs';

const AXE = readFileSync(join(ROOT, 'tests/browser/node_modules/axe-core/axe.min.js'), 'utf8');

// The serious and critical violations axe finds on the page as it stands.
async function scan(page) {
  // Evaluated through the debugging protocol, which the page's script policy does not cover.
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.html).slice(0, 3) }));
  });
  return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
}

// What the live region has said since the page opened, in order.
async function listen(page) {
  await page.evaluate(() => {
    window.turfSaid = [];
    const region = document.querySelector('[aria-live="polite"]');
    new MutationObserver(() => {
      if (region.textContent) window.turfSaid.push(region.textContent);
    }).observe(region, { childList: true, characterData: true, subtree: true });
  });
}
function said(page) {
  return page.evaluate(() => window.turfSaid.slice());
}

export default async function ({ check, expect, watch, browser, url }) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  watch(page, 'accessible tab');
  const button = (name) => page.getByRole('button', { name, exact: true });
  const shown = (name) => until(`the button "${name}"`, async () => (await button(name).count()) > 0, 20000);
  const text = (words) => page.getByRole('main').getByText(words, { exact: true });
  const scans = {};
  async function scanned(screen) {
    scans[screen] = await scan(page);
  }

  await check('accessible play: the boss named, money earned from the keyboard, by roles and names alone', async () => {
    expect(await open(page, url), 'the game did not start');
    await listen(page);
    await shown('Confirm');
    await scanned('name entry');
    // The field's control gives the page's own text box the focus, as a tap on the field does.
    await button('Your name').press('Enter');
    await until('the name box focused', () => page.evaluate(() => document.activeElement.id === 'field'));
    expect((await page.getByRole('textbox', { name: 'Boss name' }).count()) === 1, 'no text box named "Boss name"');
    await page.keyboard.type('Tony');
    await page.keyboard.press('Enter');
    await shown("Let's go");
    expect((await text('Tony !').count()) === 1, 'the welcome does not greet the boss by name');
    await scanned('welcome');
    await button("Let's go").press('Enter');
    await shown('North America: Open');
    await scanned('home');
    for (let i = 0; i < 5; i++) await button('+1').press('Enter');
    await until('the balance said', async () => (await said(page)).some((s) => /Balance \$705/.test(s)), 5000);
    expect((await text('$ 705').count()) === 1, 'the balance does not read $ 705');
  });

  // How white the canvas is just outside the control `name` (above its top edge, where the
  // ring goes): the brightest pixel's darkest channel along that line.
  const ringLight = (name) => page.evaluate((n) => {
    const node = [...document.querySelectorAll('#access button')].find((b) => b.textContent === n);
    const canvas = document.getElementById('game');
    const k = canvas.width / canvas.clientWidth;
    const r = node.getBoundingClientRect();
    const y = Math.round((r.top - 4) * k);
    const row = canvas.getContext('2d').getImageData(Math.round(r.left * k), y, Math.round(r.width * k), 1).data;
    let light = 0;
    for (let i = 0; i < row.length; i += 4) light = Math.max(light, Math.min(row[i], row[i + 1], row[i + 2]));
    return light;
  }, name);

  await check('accessible play: Tab walks the live controls in reading order and a ring is painted round the one it is on', async () => {
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    await sleep(300);
    expect((await ringLight('♪ On')) < 200, 'a ring before any control has the focus');
    // From the first control on, as Tab reaches it from the top of the page.
    await button('♪ On').focus();
    const names = [await page.evaluate(() => document.activeElement.textContent)];
    await until('the ring round the first control', async () => (await ringLight('♪ On')) > 240, 3000);
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      names.push(await page.evaluate(() => document.activeElement.textContent));
    }
    expect(JSON.stringify(names) === JSON.stringify(['♪ On', '+1', 'North America: Open', 'South America: Open', 'Europe: Open']),
      `Tab went ${JSON.stringify(names)}`);
    await page.keyboard.press('Shift+Tab');
    expect((await page.evaluate(() => document.activeElement.textContent)) === 'South America: Open', 'Shift+Tab did not go back');
    await until('the ring round South America\'s Open', async () => (await ringLight('South America: Open')) > 240, 3000);
    expect((await ringLight('♪ On')) < 200, 'the ring stayed round the first control');
    await page.evaluate(() => document.activeElement.blur());
    await until('the ring gone', async () => (await ringLight('South America: Open')) < 200, 3000);
  });

  await check('accessible play: a level bought, its page and its level said', async () => {
    await button('North America: Open').press('Enter');
    await shown('North America 1: Enter');
    await scanned('continent');
    await button('North America 1: Enter').press('Enter');
    await shown('Seeds: Buy');
    await scanned('territory');
    await button('Seeds: Buy').press('Enter');
    await until('the level said', async () => (await said(page)).some((s) => /Seeds level \d\/6/.test(s)), 5000);
    const heard = await said(page);
    expect(heard.some((s) => s.includes('North America 1')), `the territory's heading was not said: ${JSON.stringify(heard)}`);
    const tab = button('Product');
    expect((await tab.getAttribute('aria-disabled')) === 'true', 'the open tab does not say it cannot be pressed');
    await button('Delivery').press('Enter');
    await shown('Package: Buy');
    await button('Product').press('Enter');
    await shown('Seeds: Buy');
  });

  await check('accessible play: a battle won from the keyboard, then back home with Escape', async () => {
    await button('Battle').press('Enter');
    await shown('Start');
    await scanned('briefing');
    await button('Start').press('Enter');
    await shown('Arms: Buy');
    await scanned('preparation');
    await button('Arms: Buy').press('Enter');
    await button('Arms: Buy').press('Enter');
    await until('the countdown said', async () => (await said(page)).some((s) => s.includes('10 seconds left')), 5000);
    await shown('HIT!');
    await scanned('battle');
    // Enter again and again on HIT!, about eight a second, as a quick finger taps.
    await button('HIT!').focus();
    const end = Date.now() + 14000;
    while (Date.now() < end && (await button('HIT!').count()) > 0) {
      await page.keyboard.press('Enter');
      await sleep(110);
    }
    await until('the victory', async () => (await text('Victory!').count()) > 0, 10000);
    const heard = await said(page);
    expect(heard.some((s) => s.includes('Battle won')), `the result was not said: ${JSON.stringify(heard.slice(-5))}`);
    await scanned('victory');
    await button('Back to territory').press('Enter');
    await shown('Seeds: Buy');
    await page.keyboard.press('Escape');
    await shown('North America 1: Enter');
    await page.keyboard.press('Escape');
    await shown('North America: Open');
    expect((await text('World').count()) === 1, 'not home');
  });

  await check('axe-core finds no serious or critical violation on any screen', async () => {
    const screens = Object.keys(scans);
    expect(screens.length >= 9, `only ${screens.length} screens scanned: ${screens.join(', ')}`);
    const found = screens.filter((s) => scans[s].length > 0).map((s) => `${s}: ${JSON.stringify(scans[s])}`);
    expect(found.length === 0, found.join('\n'));
  });

  await context.close();

  await check('reduced motion: a +1 answered by a still text, nothing rising', async () => {
    const still = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
    const p = await still.newPage();
    watch(p, 'reduced motion tab');
    expect(await open(p, url), 'the game did not start');
    const named = (name) => p.getByRole('button', { name, exact: true });
    await until('the name entry', async () => (await named('Confirm').count()) > 0, 20000);
    await named('Your name').press('Enter');
    await p.keyboard.type('Vito');
    await p.keyboard.press('Enter');
    await until('the welcome', async () => (await named("Let's go").count()) > 0, 20000);
    await named("Let's go").press('Enter');
    await until('home', async () => (await named('North America: Open').count()) > 0, 20000);
    await p.evaluate(() => document.activeElement.blur());
    const before = (await canvasLook(p)).digest;
    await named('+1').press('Enter');
    await p.evaluate(() => document.activeElement.blur());
    // Polled rather than slept on, so a loaded machine's late frames do not fail it: the +1 is
    // found standing still (two looks apart alike, the focus ring gone with the blur), then
    // gone. A rising +1 is never alike twice until it has gone, and then nothing goes.
    let standing;
    await until('the +1 standing still', async () => {
      const first = (await canvasLook(p)).digest;
      await sleep(150);
      const second = (await canvasLook(p)).digest;
      if (first !== second || first === before) return false;
      standing = first;
      return true;
    }, 5000);
    await until('the +1 gone', async () => (await canvasLook(p)).digest !== standing, 5000);
    await still.close();
  });
}
