// The save and the player's settings: the module's items in localStorage, mirrored to
// IndexedDB; the Web Lock that lets one tab at a time play on the save; the sound switch, kept
// apart from the save.
function storageProblem(e) {
  if (e && e.name === 'QuotaExceededError') return "the browser's storage for this site is full";
  if (e && e.name === 'SecurityError') {
    return 'the browser does not let this page keep data (storage is blocked, or this is a private window)';
  }
  return `the browser refused to store it (${e && e.message ? e.message : e})`;
}

// The save: the module's items in localStorage, read synchronously when the game starts and
// written synchronously at each of its writes, so a reload or a closed tab loses nothing.
// localStorage reaches the disk only some seconds later, though, and a browser killed before
// then loses what it had not written; so every item is mirrored to IndexedDB as well, in one
// record per write whose transaction is durable before it completes (at most one under way;
// the next holds whatever was written meanwhile). The journal item's sequence number (see
// SavedItems.h) says which of the two is newer, and a start puts the newer back first.
const SAVE_PREFIX = 'turf-empire/';
const JOURNAL = `${SAVE_PREFIX}~journal`;
const MIRROR_DURABILITY = 'strict';
const MIRROR_WAIT_MS = 3000;
const sequenceOf = (journal) => (journal ? parseInt(journal, 10) || 0 : 0);
export const storage = {
  prefix: '',
  items: [],
  problem: '',
  saved: new Map(), // every item of the save, by its full name, as the mirror holds them
  source: null, // the mirror's items when they could not all be put back into localStorage
  db: null,
  writing: false,
  dirty: false,
  // Before the game starts: opens the mirror, and puts its items back into localStorage
  // when they are newer than those there (a browser killed before it wrote them to disk).
  // Never fails: without IndexedDB the save is localStorage alone.
  restore() {
    return new Promise((resolve) => {
      let done = false;
      const finish = () => {
        if (!done) resolve((done = true));
      };
      setTimeout(finish, MIRROR_WAIT_MS);
      let request;
      try {
        request = indexedDB.open('turf-empire', 1);
      } catch (e) {
        finish();
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('save');
      request.onerror = finish;
      request.onsuccess = () => {
        const db = request.result;
        // Opened too late (the game has started on localStorage): it only mirrors from now on.
        if (done) {
          this.db = db;
          return;
        }
        try {
          const get = db.transaction('save').objectStore('save').get('items');
          get.onerror = finish;
          get.onsuccess = () => {
            this.db = db;
            if (!done && get.result) this.putBack(get.result);
            finish();
          };
        } catch (e) {
          finish();
        }
      };
    });
  },
  putBack(mirror) {
    try {
      const s = window.localStorage;
      if (sequenceOf(mirror.items[JOURNAL]) < sequenceOf(s.getItem(JOURNAL))) return;
      const names = Object.keys(mirror.items).filter((n) => n !== JOURNAL);
      // The journal last: until it is back, the next start tries again.
      for (const name of [...names, JOURNAL]) {
        const text = mirror.items[name];
        if (text !== undefined && s.getItem(name) !== text) s.setItem(name, text);
      }
    } catch (e) {
      this.source = mirror.items;
    }
  },
  open(prefix) {
    this.prefix = prefix;
    this.items = [];
    this.saved = new Map();
    try {
      const s = window.localStorage;
      if (!s) throw new DOMException('no localStorage', 'SecurityError');
      if (this.source) {
        for (const [name, text] of Object.entries(this.source)) this.saved.set(name, text);
      } else {
        for (let i = 0; i < s.length; i++) {
          const name = s.key(i);
          if (name !== null && name.startsWith(prefix)) this.saved.set(name, s.getItem(name) ?? '');
        }
      }
      for (const [name, text] of this.saved) this.items.push([name.slice(prefix.length), text]);
      return this.items.length;
    } catch (e) {
      this.problem = storageProblem(e);
      return -1;
    }
  },
  item(index, part) {
    return index < 0 ? this.problem : this.items[index][part];
  },
  set(key, text) {
    try {
      const s = window.localStorage;
      if (!s) throw new DOMException('no localStorage', 'SecurityError');
      s.setItem(this.prefix + key, text);
      this.saved.set(this.prefix + key, text);
      this.mirror();
      return '';
    } catch (e) {
      return storageProblem(e);
    }
  },
  // After the module's write (the sets of one frame), one record of every item.
  mirror() {
    if (this.dirty || this.db === null) return;
    this.dirty = true;
    queueMicrotask(() => this.writeMirror());
  },
  writeMirror() {
    if (this.writing || !this.dirty) return;
    this.dirty = false;
    this.writing = true;
    const next = () => {
      this.writing = false;
      this.writeMirror();
    };
    try {
      const t = this.db.transaction('save', 'readwrite', { durability: MIRROR_DURABILITY });
      t.objectStore('save').put({ items: Object.fromEntries(this.saved) }, 'items');
      t.oncomplete = next;
      t.onabort = () => {
        this.writing = false; // written again at the next set
      };
    } catch (e) {
      this.writing = false;
    }
  },
};

// The player's own settings, apart from the save's items.
const SETTINGS = 'turf-empire-settings';
export const settings = {
  muted() {
    try {
      return JSON.parse(localStorage.getItem(SETTINGS) || '{}').muted === true;
    } catch (e) {
      return false;
    }
  },
  setMuted(muted) {
    try {
      localStorage.setItem(SETTINGS, JSON.stringify({ muted }));
    } catch (e) {
      // kept for this visit only
    }
  },
};

const SAVE_LOCK = 'turf-empire-save';

// One tab at a time plays on the save; a second one is refused and touches nothing.
export function lockSave() {
  if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks
      .request(SAVE_LOCK, { ifAvailable: true }, (lock) => {
        if (lock === null) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise(() => {}); // held for as long as the page lives
      })
      .catch(() => resolve(true));
  });
}
