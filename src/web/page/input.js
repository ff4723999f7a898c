// The player's input: touches, the mouse and keys on the canvas become the game's pointer and
// back; the browser's back is the game's back; the HTML input laid over the game's name field
// takes the typing (a phone's keyboard, its compositions) and the page is lifted to keep it
// above a phone's keyboard.
import { game } from './game.js';
import { canvas, colour } from './painter.js';
import { sound } from './sound.js';

const field = document.getElementById('field');

// The canvas's pixels per CSS pixel, to place the HTML input over the game's field.
let density = 1;
// How far up the page is lifted (CSS pixels, 0 or less) to keep the field being typed in
// above a phone's keyboard, and that field's top and bottom on the unlifted page.
let lift = 0;
let fieldAt = null;
// Where the canvas stands on the page, read at a pointer event (a new rectangle object a read)
// and again only after the page was fitted or lifted, or the window changed.
let canvasRect = null;

export const textField = {
  show(x, y, w, h, corner, padding, px, text, limit, back, fore, placeholder, hint) {
    const k = 1 / density;
    const s = field.style;
    s.left = `${x * k}px`;
    s.top = `${y * k + lift}px`;
    s.width = `${w * k}px`;
    s.height = `${h * k}px`;
    s.padding = `0 ${padding * k}px`;
    s.fontSize = `${px * k}px`;
    s.borderRadius = `${corner * k}px`;
    s.background = colour(back);
    s.color = colour(fore);
    // No maxLength: the browser would cut at `limit` UTF-16 units, inside an emoji sequence;
    // the game cuts between whole characters and the input then shows what it kept.
    field.dataset.limit = limit;
    // The game's own placeholder, in its colour: the input lies over the painted one.
    if (field.placeholder !== placeholder) field.placeholder = placeholder;
    s.setProperty('--placeholder', colour(hint));
    if (document.activeElement === field) {
      // Focused by the tap itself, the player may have typed already: that text leads. (The
      // input keeps the game's text while hidden, so nothing stale comes back.)
      typed();
    } else {
      if (field.value !== text) field.value = text;
      field.focus({ preventScroll: true });
    }
    field.hidden = false;
    fieldAt = [y * k, (y + h) * k];
    keepAbove();
  },
  hide() {
    field.hidden = true;
    fieldAt = null;
    if (document.activeElement === field) field.blur();
    keepAbove();
  },
};

// The game's text follows the HTML input; what the game keeps (its limit, valid UTF-8 only)
// is what the input then shows.
function typed() {
  if (!game) return;
  const kept = Module.ccall('turf_text', 'string', ['number', 'string'], [game, field.value]);
  if (kept !== field.value) field.value = kept;
}
field.addEventListener('input', (e) => {
  if (!e.isComposing) typed();
});
field.addEventListener('compositionend', typed);
field.addEventListener('keydown', (e) => {
  if (e.isComposing || e.keyCode === 229) return;
  if (e.key === 'Enter') {
    e.preventDefault();
    typed();
    if (game) Module._turf_enter(game);
  }
});

// The canvas's pixels per CSS pixel, as the page was last fitted to the window.
export function setDensity(d) {
  density = d;
  canvasRect = null; // fitted again
}
// The player is typing in the name field.
export function typing() {
  return document.activeElement === field && !field.hidden;
}

// The part of the page in view: a phone's keyboard shrinks the visual viewport (and, in some
// browsers, the window) over the page.
export function inView() {
  const v = window.visualViewport;
  if (!v) return { w: window.innerWidth, top: 0, bottom: window.innerHeight };
  return { w: window.innerWidth, top: v.offsetTop, bottom: Math.min(window.innerHeight, v.offsetTop + v.height) };
}

// While the name is typed, the page is lifted just enough for the field to show above the
// keyboard, and no further than its top.
export function keepAbove() {
  let want = 0;
  if (fieldAt !== null && document.activeElement === field) {
    const { top, bottom } = inView();
    const margin = 8;
    if (fieldAt[1] + margin > bottom) want = bottom - margin - fieldAt[1];
    want = Math.max(want, top - fieldAt[0], -fieldAt[0]);
    want = Math.min(want, 0);
  }
  if (want === lift) return;
  lift = want;
  canvas.style.top = `${lift}px`;
  canvasRect = null;
  if (fieldAt !== null) field.style.top = `${fieldAt[0] + lift}px`;
}
if (window.visualViewport) window.visualViewport.addEventListener('scroll', keepAbove);

// A pointer event at the canvas's pixels, from where the canvas stands on the page (canvasRect).
function forgetCanvasRect() {
  canvasRect = null;
}
window.addEventListener('resize', forgetCanvasRect);
window.addEventListener('orientationchange', forgetCanvasRect);
if (window.visualViewport) window.visualViewport.addEventListener('resize', forgetCanvasRect);
const MOVE = 0, DOWN = 1, UP = 2, CANCEL = 3, LEAVE = 4;
function pointer(kind, e) {
  if (!game) return 0;
  if (canvasRect === null) canvasRect = canvas.getBoundingClientRect();
  const r = canvasRect;
  const x = (e.clientX - r.left) * (canvas.width / r.width);
  const y = (e.clientY - r.top) * (canvas.height / r.height);
  return Module._turf_pointer(game, kind, x, y);
}

// The browser's back is the game's back: a guard entry in the history catches it, and the
// page goes back in its history only when the game says it may be left (from the home
// screen); anywhere else the guard is put back. It is added at the first touch, as browsers
// skip entries a page adds before the player has done anything.
let guarded = false;
function guardHistory() {
  if (guarded) return;
  guarded = true;
  history.pushState({ turf: 'game' }, '');
}
window.addEventListener('popstate', () => {
  if (game && Module._turf_back(game)) {
    history.pushState({ turf: 'game' }, '');
  } else {
    guarded = false;
    history.back();
  }
});

canvas.addEventListener('pointerdown', (e) => {
  sound.unlock();
  canvas.setPointerCapture(e.pointerId);
  pointer(DOWN, e);
  e.preventDefault();
});
canvas.addEventListener('pointermove', (e) => pointer(MOVE, e));
canvas.addEventListener('pointerup', (e) => {
  guardHistory();
  if (pointer(UP, e) === 1) {
    // A tap on the name field: the HTML input takes the focus within the tap itself, so a
    // phone opens its keyboard; the next frame lays it over the field.
    field.hidden = false;
    field.focus({ preventScroll: true });
  }
  if (e.pointerType !== 'mouse') pointer(LEAVE, e);
  e.preventDefault();
});
canvas.addEventListener('pointercancel', (e) => pointer(CANCEL, e));
canvas.addEventListener('pointerleave', (e) => {
  if (e.pointerType === 'mouse') pointer(LEAVE, e);
});
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
window.addEventListener('keydown', (e) => {
  sound.unlock();
  if (e.key === 'Escape' && !e.repeat && game) {
    Module._turf_back(game);
    e.preventDefault();
  }
});
