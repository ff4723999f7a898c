// The page around the game, its entry. It starts the module once it knows whether this tab may
// have the save (one tab at a time, by a Web Lock), the mirror of the save is back and the
// fonts are loaded; it gives the module the page's parts it calls (window.turfPage) and the
// tests their hooks (window.turf), and registers the worker that keeps the build for play
// without a network. The parts, a module each: load (the module, its glue, the fonts),
// painter (the canvas), input (touch, keys, typing), storage (the save, the settings), sound
// (Web Audio's context, and mixer, its theme and effects), life (fit, pauses, the save
// flushed), hooks (the tests' queries and repaint), game (the running game's handle and its
// frames), access (the layer for assistive technology), later (parts fetched after the first
// frame).
//
// The first frame needs neither the mixer, the accessible layer nor the tests' hooks: they are
// fetched once it is drawn (the site preloads only what this imports at its top), so that on a
// slow link their bytes do not share it with the module's. The accessible layer still comes
// after the upright notice in the document.
import { fontsLoaded, runtime } from './load.js';
import { canvas, paint, texts, utf8 } from './painter.js';
import { textField } from './input.js';
import { mixerArrived, sound } from './sound.js';
import { lockSave, settings, storage } from './storage.js';
import { fit, paused } from './life.js';
import { game, requestFrame, started } from './game.js';
import { waitFor } from './later.js';

const noticeBox = document.getElementById('notice');
function notice(text) {
  noticeBox.textContent = text;
  noticeBox.hidden = text === '';
}

function refuse(text) {
  const p = document.createElement('p');
  p.className = 'refusal';
  p.textContent = text;
  document.body.appendChild(p);
}

// What the module calls on the accessible layer (PageAccess.cpp), from the first frame on.
const access = {};
const accessArrived = waitFor(access, ['begin', 'item', 'end', 'say']);

// The parts fetched once the first frame is drawn (asked for once). A part that cannot be
// fetched leaves the game playing without it.
let fetchedLater = null;
function fetchLater() {
  const arrive = (fetched, arrived, what) =>
    fetched.then(arrived, (e) => {
      console.warn(`turf-empire: ${what} did not load:`, e);
      arrived(null);
    });
  if (fetchedLater === null) {
    fetchedLater = Promise.all([
      arrive(import('./mixer.js').then((m) => m.mixer), mixerArrived, 'the sound'),
      arrive(import('./access.js').then((m) => m.access), accessArrived, 'the accessible layer'),
      arrive(import('./hooks.js'), hooksArrived, "the tests' hooks"),
    ]);
  }
  return fetchedLater;
}

globalThis.turfPage = {
  utf8,
  paint,
  texts,
  requestFrame,
  settings,
  vibrate(hits) {
    if (navigator.vibrate && navigator.userActivation && navigator.userActivation.hasBeenActive) {
      navigator.vibrate(Math.min(hits, 3) * 12);
    }
  },
  field: textField,
  sound,
  storage,
  notice,
  firstFrame() {
    performance.mark('first-frame');
    fetchLater();
  },
  access,
};
// Where the module lays the frame on the canvas (hooks.js keeps it for the tests' queries).
const viewArrived = waitFor(globalThis.turfPage, ['view']);

// Only the tab that holds the save puts its mirror back.
const saveLocked = lockSave().then((mine) => (mine ? storage.restore().then(() => true) : false));
const ready = Promise.all([runtime, saveLocked, fontsLoaded]).then(
  ([, mine]) => {
    if (!mine) {
      refuse(
        'Turf Empire is already open in another tab or window. Play on there, or close it and ' +
          'reload this page. This tab has not touched the saved game.',
      );
      return false;
    }
    fit();
    started(Module._turf_start(1, canvas.width, canvas.height));
    if (paused()) Module._turf_pause(game, 1);
    // Running means every part in place: the layer and the sound are there for the tests.
    return fetchLater().then(() => true);
  },
  (e) => {
    console.warn('turf-empire: the game could not start:', e);
    refuse(
      'Turf Empire could not start: a file of the game did not arrive whole (' +
        `${e && e.message ? e.message : e}). Reload the page to try again; if a new version is ` +
        'being put in place, it will play in a moment.',
    );
    return false;
  },
);

globalThis.turf = {
  // Resolves true once the game runs in this tab, false when another tab has the save or
  // the game could not start; by then the tests' hooks (query, repaint) have arrived.
  ready,
  // Until then a test that asks (it may poll from the page's start) is answered as before
  // the game runs.
  query: () => [{ error: 'the game is not running in this tab yet' }],
  repaint() {},
};
function hooksArrived(hooks) {
  viewArrived(hooks && { view: hooks.view });
  if (hooks) Object.assign(globalThis.turf, { query: hooks.query, repaint: hooks.repaint });
}

// The worker keeps the build for play without a network. It is registered once the game has
// started, when the page has fetched what it needs: the worker takes those copies from the
// browser's cache instead of downloading the build a second time.
if ('serviceWorker' in navigator) {
  const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
  Promise.all([ready, loaded]).then(() => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('turf-empire: offline play unavailable:', e));
  });
}
