// The page's script is ES modules, each named after its contents with its imports' content
// names inside, so a page only ever loads the modules of its own build; and the page lists
// every one as a modulepreload, so all are fetched with the page, not an import level later.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, SITE, open } from '../lib.mjs';

const IMPORT = /(?:\bfrom|^\s*import)\s*['"]\.\/([\w.-]+)['"]/gm;

export default async function ({ check, expect, watch, browser, url }) {
  await check('modules: each is named after its contents, its imports by theirs', async () => {
    const files = new Set(readdirSync(SITE));
    const modules = [...files].filter((f) => f.endsWith('.js') && !f.startsWith('turf-empire') && f !== 'sw.js');
    expect(modules.length > 1, `the site has no page modules: ${[...files].join(', ')}`);
    for (const m of modules) {
      const data = readFileSync(join(SITE, m));
      const digest = createHash('sha256').update(data).digest('hex').slice(0, 12);
      expect(m.endsWith(`.${digest}.js`), `${m} is not named after its contents (${digest})`);
      for (const [, imported] of data.toString('utf8').matchAll(IMPORT)) {
        expect(files.has(imported), `${m} imports ${imported}, which the site does not have`);
        expect(/\.[0-9a-f]{12}\.js$/.test(imported), `${m} imports ${imported} by a plain name`);
      }
    }
  });

  await check('modules: the page preloads every module it imports, each fetched once', async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watch(page, 'modules');
    try {
      expect(await open(page, url), 'the game did not start');
      const loaded = await page.evaluate(() => {
        const entry = new URL(document.querySelector('script[type="module"]').src).pathname;
        const preloaded = [...document.querySelectorAll('link[rel="modulepreload"]')].map((l) => new URL(l.href).pathname);
        const fetched = performance.getEntriesByType('resource').map((r) => [new URL(r.name).pathname, r.startTime, r.responseEnd]);
        return { entry, preloaded, fetched };
      });
      const entry = loaded.fetched.find(([p]) => p === loaded.entry);
      expect(entry, `the entry ${loaded.entry} was not fetched`);
      const scripts = loaded.fetched.filter(([p]) => p.endsWith('.js') && !p.includes('turf-empire') && p !== loaded.entry);
      expect(scripts.length > 0, `no module fetched beside the entry: ${JSON.stringify(loaded.fetched)}`);
      for (const [path, start] of scripts) {
        expect(loaded.preloaded.includes(path), `${path} is imported but not preloaded`);
        // An import found only once the entry is parsed would be asked for after it arrived.
        expect(start <= entry[2], `${path} was asked for at ${start} ms, after the entry arrived (${entry[2]} ms)`);
      }
      const paths = loaded.fetched.map(([p]) => p);
      expect(new Set(paths).size === paths.length, `a file was fetched twice: ${paths.join(', ')}`);
    } finally {
      await context.close();
    }
  });
}
