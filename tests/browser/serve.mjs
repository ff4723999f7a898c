// A static server for the built site on 127.0.0.1, for the browser tests and play-web.sh's
// absence of anything else: it only serves files, with their types, and can be stopped and
// started again on the same port (an offline reload needs a server that is gone). The page's
// policy goes as a header too, where frame-ancestors applies (a meta tag cannot forbid framing).
// usage (scripts/play-web.sh): node tests/browser/serve.mjs DIR PORT
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// The headers a host sends with the site's files: the policy of the page's meta tag, and that
// no other site may frame it; no guessing of types.
export function policyHeaders(html) {
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html);
  const headers = { 'X-Content-Type-Options': 'nosniff' };
  if (meta) headers['Content-Security-Policy'] = `${meta[1]}; frame-ancestors 'none'`;
  return headers;
}

// `extra` maps paths to bodies served beside the site (the tests' own probes).
export function serve(root, port = 0, extra = {}) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (Object.hasOwn(extra, path)) {
      res.writeHead(200, { 'Content-Type': TYPES[extname(path)] || 'text/plain', 'Cache-Control': 'no-cache' });
      res.end(extra[path]);
      return;
    }
    const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const policy = extname(file) === '.html' ? policyHeaders(body.toString('utf8')) : { 'X-Content-Type-Options': 'nosniff' };
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ...policy });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [root, port] = process.argv.slice(2);
  await serve(resolve(root), Number(port));
}
