// The game for assistive technology and the keyboard. The module describes each screen as it
// changes (PageAccess.cpp): its texts and live controls in reading order, where each is drawn.
// Here they become real elements over the canvas, invisible but where they are painted, so a
// screen reader reads the screen and a keyboard reaches every control: one button per control,
// named by its caption, aria-disabled where it cannot be pressed now. Activating one taps the
// control through the game's own pointer path; the button the focus is on wears a ring painted
// on the canvas. A polite live region says what a sighted player sees change.
import { canvas } from './painter.js';
import { sound } from './sound.js';

const field = document.getElementById('field');
const TEXT = 0, BUTTON = 1, FIELD = 2;
// The balance changes with every tap on +1: it is said at most this often, its latest value.
const BALANCE_EVERY_MS = 1000;

// The picture says nothing to a screen reader: the layer says it all.
canvas.setAttribute('aria-hidden', 'true');

const layer = document.createElement('main');
layer.id = 'access';
layer.setAttribute('aria-label', 'Turf Empire');
Object.assign(layer.style, {
  position: 'fixed',
  left: '0',
  top: '0',
  width: '100%',
  height: '100%',
  margin: '0',
  opacity: '0',
  overflow: 'hidden',
  // Touches and the mouse go through to the canvas; keyboards and screen readers come here.
  pointerEvents: 'none',
});
const live = document.createElement('div');
live.id = 'said';
live.setAttribute('aria-live', 'polite');
live.setAttribute('aria-atomic', 'true');
Object.assign(live.style, {
  position: 'fixed',
  left: '0',
  top: '0',
  width: '1px',
  height: '1px',
  overflow: 'hidden',
  clipPath: 'inset(50%)',
  whiteSpace: 'nowrap',
});
document.body.append(layer, live);

let game = 0;
// By element and role (the element's address, a multiple of 4, plus the role: a number, no
// string made): the same node while the element lives.
const nodes = new Map();
// The layer's nodes in reading order, by the module's index: kept from one update to the
// next, as the module sends only the items that changed.
const next = [];
// CSS pixels per canvas pixel, read when the module sends the whole layer (its first update,
// a new view) or the window changed: a read forces a layout, which the previous update's
// changes have made stale.
let k = 1 / 16; // and per sixteenth of one, as the module gives boxes
let refit = true;
const fitAgain = () => {
  refit = true;
};
window.addEventListener('resize', fitAgain);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fitAgain);
let updates = 0; // stamped on the nodes an update keeps
// The focus was on a control that went away (a routing): it goes to the next screen's first.
let focusLost = false;

function density() {
  const w = canvas.clientWidth;
  return w > 0 ? canvas.width / w : 1;
}

function press(node) {
  if (!game) return;
  sound.unlock();
  if (Module._turf_access_press(game, Number(node.dataset.index)) === 1) {
    // A text field: the page's own input takes the focus, as after a tap on it.
    field.hidden = false;
    field.focus({ preventScroll: true });
  }
}

function make(role) {
  const node = document.createElement(role === TEXT ? 'p' : 'button');
  node.style.position = 'absolute';
  node.style.margin = '0';
  node.style.padding = '0';
  node.style.boxSizing = 'border-box';
  if (role !== TEXT) {
    node.type = 'button';
    node.addEventListener('click', () => press(node));
  }
  return node;
}

layer.addEventListener('focusin', (e) => {
  focusLost = false;
  if (game && e.target.dataset.index !== undefined) Module._turf_access_focus(game, Number(e.target.dataset.index));
});
layer.addEventListener('focusout', (e) => {
  if (game && !layer.contains(e.relatedTarget)) Module._turf_access_focus(game, -1);
});

const said = {
  pending: [],
  balance: '',
  lastBalanceMs: -Infinity,
  balanceTimer: 0,
  flushTimer: 0,
  add(text) {
    this.pending.push(text);
    if (!this.flushTimer) {
      this.flushTimer = setTimeout(() => {
        this.flushTimer = 0;
        live.textContent = this.pending.join('. ');
        this.pending = [];
      }, 0);
    }
  },
  sayBalance() {
    this.balanceTimer = 0;
    this.lastBalanceMs = performance.now();
    this.add(this.balance);
  },
  addBalance(text) {
    this.balance = text;
    if (this.balanceTimer) return;
    const wait = this.lastBalanceMs + BALANCE_EVERY_MS - performance.now();
    if (wait <= 0) this.sayBalance();
    else this.balanceTimer = setTimeout(() => this.sayBalance(), wait);
  },
};

export const access = {
  // `all`: every item follows (the first update, a new view); else only those that changed.
  begin(handle, count, all) {
    game = handle;
    next.length = count;
    if (all || refit) k = 1 / (16 * density());
    refit = false;
  },
  // An item: its box in sixteenths of a canvas pixel, `key` its element's address. What a
  // node was last given is kept on it, and only what differs is written: a battle's update
  // changes a count's text, and each write of a style or an attribute is a new string for the
  // collector and work for the next layout.
  item(index, role, name, x, y, w, h, pressable, key) {
    const id = key + role;
    let node = nodes.get(id);
    if (node === undefined) {
      node = make(role);
      node.turfAt = [NaN, NaN, NaN, NaN];
      node.turfIndex = -1;
      node.turfPressable = true;
      nodes.set(id, node);
      if (role === FIELD) node.dataset.field = '1';
    }
    if (node.turfIndex !== index) {
      node.turfIndex = index;
      node.dataset.index = String(index);
    }
    if (node.textContent !== name) node.textContent = name;
    if (role !== TEXT && node.turfPressable !== pressable) {
      node.turfPressable = pressable;
      if (pressable) node.removeAttribute('aria-disabled');
      else node.setAttribute('aria-disabled', 'true');
    }
    const s = node.style;
    const was = node.turfAt;
    x *= k;
    y *= k;
    w *= k;
    h *= k;
    if (was[0] !== x) s.left = `${(was[0] = x)}px`;
    if (was[1] !== y) s.top = `${(was[1] = y)}px`;
    if (was[2] !== w) s.width = `${(was[2] = w)}px`;
    if (was[3] !== h) s.height = `${(was[3] = h)}px`;
    next[index] = node;
  },
  end() {
    const focused = layer.contains(document.activeElement) ? document.activeElement : null;
    // Each node stands once in the list: when the list holds them all, none has gone (as in
    // most updates, which change a text or two), and the walk over them is spared.
    if (nodes.size > next.length) {
      updates++;
      for (let i = 0; i < next.length; i++) next[i].turfKept = updates;
      for (const [id, node] of nodes) {
        if (node.turfKept !== updates) {
          if (node === focused) focusLost = true;
          node.remove();
          nodes.delete(id);
        }
      }
    }
    // In reading order, moving only what stands out of place.
    let at = layer.firstChild;
    for (let i = 0; i < next.length; i++) {
      const node = next[i];
      if (node === at) {
        at = at.nextSibling;
      } else {
        layer.insertBefore(node, at);
      }
    }
    if (focused !== null && focused.isConnected && document.activeElement !== focused) {
      focused.focus({ preventScroll: true });
    }
    if (focusLost && !layer.contains(document.activeElement) && document.activeElement !== field) {
      const first = next.find((node) => node.tagName === 'BUTTON');
      if (first !== undefined) first.focus({ preventScroll: true });
    }
  },
  say(balance, text) {
    if (balance) said.addBalance(text);
    else said.add(text);
  },
};
