// A static server for the built site on 127.0.0.1, for the browser tests and measurements, and
// for play-web.sh: it serves files with their types and the headers a static host should send
// (files named after their contents kept for good, the page and its service worker checked on
// every visit), compressed as the browser takes it (brotli, else gzip), keeps a log of what it
// sent, and can be stopped
// and started again on the same port (an offline reload needs a server that is gone). The
// page's policy goes as a header too, where frame-ancestors applies (a meta tag cannot forbid
// framing).
// usage: node tests/browser/serve.mjs DIR [PORT] [--gzip-only]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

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
// Already compressed: gzip or brotli would only add bytes.
const PACKED = new Set(['.woff2', '.png']);

// The headers a host sends with the site's files: the policy of the page's meta tag, and that
// no other site may frame it; no guessing of types.
export function policyHeaders(html) {
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html);
  const headers = { 'X-Content-Type-Options': 'nosniff' };
  if (meta) headers['Content-Security-Policy'] = `${meta[1]}; frame-ancestors 'none'`;
  return headers;
}

// turf-empire.<digest>.wasm and the like: a name that never holds other contents.
export const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

export function cacheControl(path) {
  return CONTENT_NAMED.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// The strongest each: a host compresses a built file once, so its time is not the visitor's.
const BROTLI = (raw) => brotliCompressSync(raw, {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
});
const GZIP = (raw) => gzipSync(raw, { level: 9 });

// `extra` maps paths to bodies served beside the site (the tests' own probes). The server's
// `log` lists every answer: { path, status, bytes } (bytes as sent, after compression).
// `gzipOnly` answers as a host without brotli does.
export function serve(dir, port = 0, extra = {}, { gzipOnly = false } = {}) {
  const root = resolve(dir);
  const files = new Map(); // file -> { key, raw, packed }, read and packed once per version of the file
  const log = [];
  // The encoding this request gets: brotli where the browser takes it (every browser does over
  // HTTPS), else gzip, else none.
  function encoding(req, path) {
    const accepted = req.headers['accept-encoding'] || '';
    if (PACKED.has(extname(path))) return null;
    if (!gzipOnly && /\bbr\b/.test(accepted)) return 'br';
    return /\bgzip\b/.test(accepted) ? 'gzip' : null;
  }
  function send(req, res, path, type, control, body, packed = new Map()) {
    const policy = type.startsWith('text/html') ? policyHeaders(body.toString('utf8')) : { 'X-Content-Type-Options': 'nosniff' };
    const headers = { 'Content-Type': type, 'Cache-Control': control, Vary: 'Accept-Encoding', ...policy };
    let sent = body;
    const coding = body.length > 0 ? encoding(req, path) : null;
    if (coding !== null) {
      headers['Content-Encoding'] = coding;
      if (!packed.has(coding)) packed.set(coding, (coding === 'br' ? BROTLI : GZIP)(body));
      sent = packed.get(coding);
    }
    headers['Content-Length'] = Buffer.byteLength(sent);
    log.push({ path, status: 200, bytes: Buffer.byteLength(sent) });
    res.writeHead(200, headers);
    res.end(sent);
  }
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (Object.hasOwn(extra, path)) {
      send(req, res, path, TYPES[extname(path)] || 'text/plain', 'no-cache', extra[path]);
      return;
    }
    const file = join(root, path.endsWith('/') ? `${path}index.html` : path);
    if (!file.startsWith(root)) {
      log.push({ path, status: 403, bytes: 0 });
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      const key = `${info.size}:${info.mtimeMs}`;
      let kept = files.get(file);
      if (!kept || kept.key !== key) {
        const raw = await readFile(file);
        kept = { key, raw, packed: new Map() };
        files.set(file, kept);
      }
      send(req, res, path, TYPES[extname(file)] || 'application/octet-stream', cacheControl(path), kept.raw, kept.packed);
    } catch {
      log.push({ path, status: 404, bytes: 0 });
      res.writeHead(404).end();
    }
  });
  server.log = log;
  return new Promise((ready) => server.listen(port, '127.0.0.1', () => ready(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = resolve(process.argv[2] || '.');
  const port = process.argv.slice(3).find((a) => !a.startsWith('--'));
  const server = await serve(root, Number(port || 8080), {}, { gzipOnly: process.argv.includes('--gzip-only') });
  console.log(`serving ${root} on http://127.0.0.1:${server.address().port}/`);
}
