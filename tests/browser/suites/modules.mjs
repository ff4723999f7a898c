// The page's script is ES modules, each named after its contents with its imports' content
// names inside, so a page only ever loads the modules of its own build; and the page lists
// every one the first frame needs as a modulepreload, so all are fetched with the page, not an
// import level later. The parts the first frame does not need (imported as `import('./x.js')`)
// are fetched only once it is drawn, yet are in the worker's list for play without a network.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, SITE, open } from '../lib.mjs';

const IMPORT = /(?:\bfrom|^\s*import)\s*['"]\.\/([\w.-]+)['"]/gm;
const LATER = /\bimport\(\s*['"]\.\/([\w.-]+)['"]\s*\)/g;

// The modules `entry` imports at its top, and theirs, and so on; and the parts fetched later
// that any of them names.
function reached(entry) {
  const first = new Set();
  const later = new Set();
  const visit = (name) => {
    if (first.has(name)) return;
    first.add(name);
    const text = readFileSync(join(SITE, name), 'utf8');
    for (const [, part] of text.matchAll(LATER)) later.add(part);
    for (const [, imported] of text.matchAll(IMPORT)) visit(imported);
  };
  visit(entry);
  return { first, later: [...later].filter((m) => !first.has(m)) };
}

export default async function ({ check, expect, watch, browser, url }) {
  await check('modules: each is named after its contents, its imports by theirs', async () => {
    const files = new Set(readdirSync(SITE));
    const modules = [...files].filter((f) => f.endsWith('.js') && !f.startsWith('turf-empire') && f !== 'sw.js');
    expect(modules.length > 1, `the site has no page modules: ${[...files].join(', ')}`);
    for (const m of modules) {
      const data = readFileSync(join(SITE, m));
      const digest = createHash('sha256').update(data).digest('hex').slice(0, 12);
      expect(m.endsWith(`.${digest}.js`), `${m} is not named after its contents (${digest})`);
      for (const [, imported] of [...data.toString('utf8').matchAll(IMPORT), ...data.toString('utf8').matchAll(LATER)]) {
        expect(files.has(imported), `${m} imports ${imported}, which the site does not have`);
        expect(/\.[0-9a-f]{12}\.js$/.test(imported), `${m} imports ${imported} by a plain name`);
      }
    }
  });

  await check('modules: the page preloads every module the first frame needs, the parts after it fetched once it is drawn', async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watch(page, 'modules');
    try {
      expect(await open(page, url), 'the game did not start');
      const loaded = await page.evaluate(() => {
        const entry = new URL(document.querySelector('script[type="module"]').src).pathname;
        const preloaded = [...document.querySelectorAll('link[rel="modulepreload"]')].map((l) => new URL(l.href).pathname);
        const fetched = performance.getEntriesByType('resource').map((r) => [new URL(r.name).pathname, r.startTime, r.responseEnd]);
        const firstFrame = performance.getEntriesByName('first-frame')[0].startTime;
        return { entry, preloaded, fetched, firstFrame };
      });
      const entry = loaded.fetched.find(([p]) => p === loaded.entry);
      expect(entry, `the entry ${loaded.entry} was not fetched`);
      const { first, later } = reached(loaded.entry.slice(1));
      const scripts = loaded.fetched.filter(([p]) => p.endsWith('.js') && !p.includes('turf-empire') && p !== loaded.entry);
      expect(scripts.length > 0, `no module fetched beside the entry: ${JSON.stringify(loaded.fetched)}`);
      for (const m of first) {
        if (`/${m}` !== loaded.entry) expect(loaded.preloaded.includes(`/${m}`), `${m} is imported but not preloaded`);
      }
      for (const [path, start] of scripts) {
        if (first.has(path.slice(1))) {
          // An import found only once the entry is parsed would be asked for after it arrived.
          expect(start <= entry[2], `${path} was asked for at ${start} ms, after the entry arrived (${entry[2]} ms)`);
        } else {
          expect(later.includes(path.slice(1)), `${path} was fetched, but no module names it`);
        }
      }
      // The mixer and the accessible layer, at least, wait for the first frame.
      expect(later.some((m) => m.startsWith('mixer.')) && later.some((m) => m.startsWith('access.')),
        `the first frame's modules import the mixer or the accessible layer at their top: later ${later.join(', ')}`);
      const worker = readFileSync(join(SITE, 'sw.js'), 'utf8');
      for (const m of later) {
        const [path, start] = scripts.find(([p]) => p === `/${m}`) || [];
        expect(path, `${m}, fetched after the first frame, was not fetched`);
        expect(!loaded.preloaded.includes(path), `${m} is preloaded, though the first frame does not need it`);
        expect(start >= loaded.firstFrame, `${m} was asked for at ${start} ms, before the first frame (${loaded.firstFrame} ms)`);
        // The worker keeps it: a later visit without a network has it too.
        const data = readFileSync(join(SITE, m));
        // (The served worker is minified: its keys may have lost their quotes.)
        const listed = worker.match(new RegExp(`"${m.replace(/\./g, '\\.')}":\\{"?sha256"?:"([0-9a-f]+)","?size"?:(\\d+)\\}`));
        expect(listed, `${m} is not in the worker's list`);
        expect(listed && listed[1] === createHash('sha256').update(data).digest('hex') && Number(listed[2]) === data.length,
          `the worker's list has ${m} with another size or digest`);
      }
      const paths = loaded.fetched.map(([p]) => p);
      expect(new Set(paths).size === paths.length, `a file was fetched twice: ${paths.join(', ')}`);
    } finally {
      await context.close();
    }
  });
}
