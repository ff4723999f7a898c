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
const nodes = new Map(); // by element and role: the same node while the element lives
// The layer's nodes in reading order, by the module's index: kept from one update to the
// next, as the module sends only the items that changed.
const next = [];
let k = 1; // CSS pixels per canvas pixel, read once an update (a read forces a layout)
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
  begin(handle, count) {
    game = handle;
    next.length = count;
    k = 1 / density();
  },
  item(index, role, name, x, y, w, h, pressable, key) {
    const id = `${key}:${role}`;
    let node = nodes.get(id);
    if (node === undefined) {
      node = make(role);
      nodes.set(id, node);
    }
    node.dataset.index = String(index);
    if (node.textContent !== name) node.textContent = name;
    if (role !== TEXT) {
      if (pressable) node.removeAttribute('aria-disabled');
      else node.setAttribute('aria-disabled', 'true');
    }
    if (role === FIELD) node.dataset.field = '1';
    const s = node.style;
    s.left = `${x * k}px`;
    s.top = `${y * k}px`;
    s.width = `${w * k}px`;
    s.height = `${h * k}px`;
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
