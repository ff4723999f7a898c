// What the tests ask of the page: the runner's read-only queries (a page opened with ?queries),
// with the page rectangles of a dump's objects; a repaint from a fresh start. A player's first
// frame needs none of it: it is fetched after that frame, and the frame's place on the canvas
// (view), which the module gives from its start on, waits for it until then (later.js).
import { game } from './game.js';
import { canvas, forgetFont } from './painter.js';

// Where the module lays the reference frame on the canvas (canvas pixels): the origin and
// scale of its units, and the frame's rectangle, for the page rectangles of the dump.
let frameView = null;
export function view(x, y, scale, fx, fy, fw, fh) {
  frameView = { x, y, scale, fx, fy, fw, fh };
}
// A rectangle of the reference frame as the player sees it: CSS pixels of the page, cut to
// the frame as drawn.
function pageRect([x, y, w, h]) {
  const v = frameView;
  const b = canvas.getBoundingClientRect();
  const k = b.width / canvas.width;
  const x0 = Math.max(v.x + x * v.scale, v.fx);
  const y0 = Math.max(v.y + y * v.scale, v.fy);
  const x1 = Math.min(v.x + (x + w) * v.scale, v.fx + v.fw);
  const y1 = Math.min(v.y + (y + h) * v.scale, v.fy + v.fh);
  const round = (n) => Math.round(n * 100) / 100;
  return [round(b.left + x0 * k), round(b.top + y0 * k), round(Math.max(0, x1 - x0) * k),
    round(Math.max(0, y1 - y0) * k)];
}

let queries = 0;
// The runner's read-only commands: get, dump, store, state, log. An array of its answers.
// A dump's objects also tell `page`: [x, y, w, h] in CSS pixels of the page as drawn.
export function query(command) {
  if (!game) return [{ error: 'the game is not running in this tab' }];
  if (!Module._turf_queries_open) return [{ error: 'open the page with ?queries to query the game' }];
  if (!queries) queries = Module._turf_queries_open(game);
  const answers = JSON.parse(Module.ccall('turf_query', 'string', ['number', 'string'], [queries, command]));
  if (/^\s*dump\b/.test(command) && frameView !== null) {
    for (const a of answers) if (Array.isArray(a.rect)) a.page = pageRect(a.rect);
  }
  return answers;
}

// Paints the whole frame again from a fresh start, as a resize does: what a frame painted in
// parts must equal.
export function repaint() {
  if (!game) return;
  forgetFont();
  Module._turf_resize(game, canvas.width, canvas.height);
}
