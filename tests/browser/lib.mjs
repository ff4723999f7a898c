// What the browser tests and measurements share: the built site served on 127.0.0.1, Debian's
// Chromium (or the one on PATH, or TURF_CHROMIUM) driven headless with a phone's viewport and
// touch, and the game's own automation (window.turf) to aim touches and check the game.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = join(ROOT, 'build/web');

export function chromiumPath() {
  if (process.env.TURF_CHROMIUM) return process.env.TURF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not on PATH
    }
  }
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  throw new Error('no Chromium found: install Debian\'s chromium or set TURF_CHROMIUM');
}

export async function launch() {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    // Chromium will not start as root inside its sandbox; other users keep it.
    chromiumSandbox: !root,
    // This machine's network is closed: no background fetches, updates or sync.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps', '--disable-extensions',
      '--autoplay-policy=user-gesture-required'],
  });
}

// The panel list's screens by name, as `Screen` beside Loading (src/flow/Loading.h) names them.
export const SCREEN = Object.freeze({ home: 0, continents: 1, territory: 2, battle: 3, victory: 4 });

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function site(port = 0, extra = {}) {
  return serve(SITE, port, extra);
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Runs `probe` until it answers something truthy, at most `ms`.
export async function until(what, probe, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await probe();
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

export function query(page, command) {
  return page.evaluate((c) => window.turf.query(c), command);
}

// The object at `path` when it is on screen, with its rectangle in reference units.
export async function object(page, path) {
  const answers = await query(page, `dump ${path}`);
  return answers.find((a) => a.path === path) || null;
}

export async function visible(page, path) {
  const o = await object(page, path);
  return o !== null && o.rect && o.rect[2] > 0 && o.rect[3] > 0 ? o : null;
}

// A real touch at the middle of the object, through the page's coordinates.
export async function tap(page, path) {
  const o = await until(`${path} on screen`, () => visible(page, path));
  const [x, y, w, h] = o.rect;
  const at = await toPage(page, x + w / 2, y + h / 2);
  await page.touchscreen.tap(at[0], at[1]);
}

// Where the frame's reference point (rx, ry) is on the page, in CSS pixels: the frame is 720
// wide and as tall as the screen's shape asks (1280 to 1680), fitted as render::Viewport::Fit
// fits it (headless Chromium has no safe-area insets).
export function toPage(page, rx, ry) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('game');
    const pw = c.width, ph = c.height;
    const frame = Math.min(Math.max(Math.floor((720 * ph) / pw), 1280), 1680);
    const k = Math.min(pw / 720, ph / frame);
    const css = c.getBoundingClientRect().width / pw;
    return [((pw - 720 * k) / 2 + x * k) * css, ((ph - frame * k) / 2 + y * k) * css];
  }, [rx, ry]);
}

// The text of the element a component's field names (`get TopBar.totalMoney`).
export async function value(page, selector) {
  const answers = await query(page, `get ${selector}`);
  const v = answers.length > 0 ? answers[0][selector] : undefined;
  return v !== null && typeof v === 'object' ? v.text : v;
}

export async function state(page) {
  return (await query(page, 'state'))[0];
}

// Opens the game and waits for its first frame; answers whether this tab plays.
export async function open(page, url) {
  await page.goto(url);
  return page.evaluate(() => window.turf.ready);
}

// The canvas as it stands: how many different colours a sparse sample holds, and a digest.
export function canvasLook(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let digest = 0;
    for (let i = 0; i < d.length; i += 4 * 97) {
      const v = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      colours.add(v);
      digest = (Math.imul(digest, 31) + v) | 0;
    }
    return { colours: colours.size, digest };
  });
}

// On the first loading run: waits for the name entry, types `name` into it and confirms it, as
// a player does. Before that no control writes anything (+1 is not offered without a name).
export async function nameBoss(page, name = 'Tony') {
  const field = 'Gameplay/AskForName/Dialog/nametxt';
  await until('the name entry', () => visible(page, field), 12000);
  await tap(page, field);
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
}

// The object at `path` when it is on screen, with `page`: its rectangle in CSS pixels of the
// page as drawn, whatever the screen's shape.
export async function shown(page, path) {
  const o = await object(page, path);
  return o !== null && o.page && o.page[2] > 0 && o.page[3] > 0 ? o : null;
}

// A real touch at the middle of what the player sees of the object.
export async function touch(page, path) {
  const o = await until(`${path} on screen`, () => shown(page, path));
  const [x, y, w, h] = o.page;
  await page.touchscreen.tap(x + w / 2, y + h / 2);
  return o;
}

// How many of the canvas's pixels differ between the frame as the game painted it (in parts,
// where it changed) and a whole repaint of the same frame from a fresh start; and the first.
export function repaintDiffers(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const g = c.getContext('2d');
    const before = g.getImageData(0, 0, c.width, c.height).data;
    window.turf.repaint();
    const after = g.getImageData(0, 0, c.width, c.height).data;
    let count = 0;
    let first = null;
    for (let i = 0; i < before.length; i += 4) {
      if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) {
        if (first === null) first = [(i / 4) % c.width, Math.floor(i / 4 / c.width)];
        count++;
      }
    }
    return { count, first };
  });
}
