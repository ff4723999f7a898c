// Loading the game: the module (the player's, or with the runner's read-only queries for
// tests) compiled as it streams in, its glue script, and both faces of the game's font.
import { FONT } from './painter.js';

// The module: the player's, or, when a test asks for it (?queries in the address), the same
// game with the runner's read-only queries. Its download began with the page's (a preload);
// it is compiled as it streams in, and its glue script is added once the page has set up
// Module. A module that cannot start (a file missing or cut short by a deploy in progress)
// says so on the page instead of leaving it blank.
const withQueries = new URLSearchParams(location.search).has('queries');
const named = (meta) => document.querySelector(`meta[name="${meta}"]`).content;
const moduleUrl = withQueries ? named('turf-queries-module') : document.getElementById('module').href;
const glueUrl = withQueries ? named('turf-queries-glue') : document.getElementById('glue').href;

function compile(cache) {
  return fetch(moduleUrl, { credentials: 'same-origin', cache }).then((response) => {
    if (!response.ok) throw new Error(`${moduleUrl} answered ${response.status}`);
    if (WebAssembly.compileStreaming && response.headers.get('Content-Type') === 'application/wasm') {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
}
// A copy the browser kept of a file cut short is fetched once more from the server itself.
const compiled = compile('default').catch((e) => {
  console.warn('turf-empire: the module did not compile, fetching it again:', e);
  return compile('reload');
});
compiled.catch(() => {}); // reported when the glue asks for the module, as the start fails

let runtimeReady;
let runtimeFailed;
export const runtime = new Promise((resolve, reject) => {
  runtimeReady = resolve;
  runtimeFailed = reject;
});
globalThis.Module = {
  onRuntimeInitialized: () => runtimeReady(),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  instantiateWasm(imports, receive) {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(runtimeFailed);
    return {};
  },
};
const glue = document.createElement('script');
glue.src = glueUrl;
glue.onerror = () => runtimeFailed(new Error(`${glueUrl} did not load`));
document.head.appendChild(glue);

// Both faces before the first frame: a text measured in a face still loading is laid out
// in the fallback's sizes and drawn in whichever face is there by then.
export const fontsLoaded = document.fonts
  ? Promise.all([`32px ${FONT}`, `bold 32px ${FONT}`].map((f) => document.fonts.load(f))).catch(() => {})
  : Promise.resolve();

