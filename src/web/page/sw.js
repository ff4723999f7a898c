'use strict';
// Keeps the whole game for play without a network, in a cache named after the build, and
// answers from it from then on. A new build has a new name, so it is filled beside the old one,
// takes over at once, and the old is deleted.
//
// The files are named after their contents, so a copy the browser already holds under that
// name is the file: the cache is filled from what the page has just fetched (the browser's own
// cache) and only what the page did not need is downloaded. Every copy is checked against the
// build's list (its size and SHA-256) before the cache is used: a visit during a deploy, while
// a file is only half copied, must not keep a broken build. A copy that does not match is
// fetched once more from the server; if that one does not match either, this build is not
// installed (the old one, if any, plays on) and the next visit tries again.
const BUILD = '@BUILD@';
const CACHE = `turf-empire-${BUILD}`;
// What a player's visit needs: the page (as "./") and every file it loads.
const FILES = @FILES@;
// Kept only once asked for: the module with the tests' queries, the icons (fetched by the
// browser to install the game).
const ON_DEMAND = @ON_DEMAND@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The response when its body is the file the list names, else null.
async function whole(response, expected) {
  if (!response.ok) return null;
  const body = await response.arrayBuffer();
  if (body.byteLength !== expected.size) return null;
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== expected.sha256) return null;
  const headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' };
  return new Response(body, { status: 200, headers });
}

async function fetchWhole(name, expected) {
  for (const cache of ['force-cache', 'reload']) {
    const response = await whole(await fetch(name, { cache, credentials: 'same-origin' }), expected);
    if (response) return response;
  }
  throw new Error(`${name} is not the file this build lists`);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      // Checked in full before anything is kept: a cache is whole or not there.
      const copies = await Promise.all(Object.entries(FILES).map(async ([name, expected]) => [name, await fetchWhole(name, expected)]));
      const cache = await caches.open(CACHE);
      await Promise.all(copies.map(([name, response]) => cache.put(name, response)));
      await self.skipWaiting();
    })().catch(async (e) => {
      await caches.delete(CACHE);
      throw e;
    }),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith('turf-empire-') && n !== CACHE).map((n) => caches.delete(n))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  event.respondWith(
    (async () => {
      const hit = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
      if (hit) return hit;
      if (Object.hasOwn(ON_DEMAND, name)) {
        const response = await fetchWhole(name, ON_DEMAND[name]);
        await (await caches.open(CACHE)).put(name, response.clone());
        return response;
      }
      return fetch(request);
    })(),
  );
});
