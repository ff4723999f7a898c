// The page's life around the game: the canvas fitted to the window (a turn of the phone, its
// keyboard), the save flushed when the page may go, and the game paused while its player cannot
// see it or holds the phone sideways.
import { game } from './game.js';
import { inView, keepAbove, setDensity, typing } from './input.js';
import { canvas, resized } from './painter.js';
import { sound } from './sound.js';

// The canvas covers the window at the screen's own pixels, so text is sharp on a phone.
let fitted = null; // the window's CSS size the canvas was last fitted to
export function fit() {
  const ratio = window.devicePixelRatio || 1;
  const { w, bottom: h } = inView();
  if (typing() && fitted !== null && w === fitted.w && h < fitted.h) {
    // The keyboard came up over the game: the frame keeps its size (its text would shrink
    // with a refit), and the field is kept in view above the keyboard.
    keepAbove();
    return;
  }
  fitted = { w, h };
  keepAbove();
  const pw = Math.max(1, Math.round(w * ratio));
  const ph = Math.max(1, Math.round(h * ratio));
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  setDensity(pw / Math.max(w, 1));
  if (canvas.width === pw && canvas.height === ph) return;
  canvas.width = pw;
  canvas.height = ph;
  resized();
  if (game) Module._turf_resize(game, pw, ph);
}
window.addEventListener('resize', fit);
window.addEventListener('orientationchange', fit);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

function flush() {
  if (game) Module._turf_flush(game);
}
window.addEventListener('pagehide', flush);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') flush();
});

// The game stands still while its player cannot see it (the page hidden behind another app
// or a locked screen, frozen by the browser, kept in its back-forward cache) or holds the
// phone sideways; its sound waits with it.
const pauses = new Set();
export function paused() {
  return pauses.size > 0;
}
function pause(why, on) {
  if (on) pauses.add(why);
  else pauses.delete(why);
  if (game) Module._turf_pause(game, pauses.size > 0 ? 1 : 0);
  if (pauses.size > 0) sound.hold();
  else sound.release();
}
const hidden = () => pause('hidden', document.visibilityState === 'hidden');
document.addEventListener('visibilitychange', hidden);
hidden();
document.addEventListener('freeze', () => pause('frozen', true));
document.addEventListener('resume', () => pause('frozen', false));
window.addEventListener('pagehide', () => pause('away', true));
window.addEventListener('pageshow', () => pause('away', false));

// The game is portrait: a phone held sideways is asked to turn upright (a desktop window of
// any shape keeps the frame centred in it).
const upright = document.createElement('div');
upright.id = 'upright';
upright.setAttribute('role', 'alert');
const turnPicture = document.createElement('div');
turnPicture.className = 'phone';
const turnText = document.createElement('p');
turnText.textContent = 'Turn your phone upright to play';
upright.append(turnPicture, turnText);
upright.hidden = true;
document.body.appendChild(upright);
const sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
function turned() {
  upright.hidden = !sideways.matches;
  pause('sideways', sideways.matches);
}
sideways.addEventListener('change', turned);
turned();
