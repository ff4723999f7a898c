'use strict';
// The page around the game. It starts the module once it knows whether this tab may have the
// save (one tab at a time, by a Web Lock), fits the canvas to the window at the screen's pixel
// density, turns pointer, keyboard and history events into the game's input, paints what the
// module asks for, plays its sound, keeps its save in localStorage and answers the runner's
// read-only queries for tests (window.turf).
(() => {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const field = document.getElementById('field');
  const noticeBox = document.getElementById('notice');
  const FONT = '"TurfSans", "DejaVu Sans", sans-serif';
  const SAVE_LOCK = 'turf-empire-save';
  let game = 0;

  // A colour's CSS text, made once per colour and kept by its alpha, then by its red, green and
  // blue (24 bits): both keys are small integers, which the engine does not box.
  const colours = [];
  function colourOf(rgb, alpha) {
    let byRgb = colours[alpha];
    if (byRgb === undefined) byRgb = colours[alpha] = new Map();
    let text = byRgb.get(rgb);
    if (text === undefined) {
      text = `rgba(${rgb >> 16},${(rgb >> 8) & 255},${rgb & 255},${alpha / 255})`;
      byRgb.set(rgb, text);
    }
    return text;
  }
  // A colour packed as 0xRRGGBBAA (an int32 from a call's argument reads as negative).
  function colour(rgba) {
    return colourOf(rgba >>> 8, rgba & 255);
  }

  // A font per pixel size, measured once; the context's font is set only when it changes (a
  // read of ctx.font makes a new string every time).
  const fonts = new Map();
  let fontNow = null;
  function font(px, bold) {
    const key = bold ? -px : px;
    let f = fonts.get(key);
    if (f === undefined) {
      ctx.font = `${bold ? 'bold ' : ''}${px}px ${FONT}`;
      const m = ctx.measureText('Hg');
      const height = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
      f = {
        css: ctx.font,
        ascent: m.fontBoundingBoxAscent,
        height,
        // The same in sixteenths of a pixel, as the painter's commands give boxes.
        ascent16: Math.round(m.fontBoundingBoxAscent * 16),
        height16: Math.round(height * 16),
      };
      fonts.set(key, f);
      fontNow = f;
    }
    if (fontNow !== f) {
      ctx.font = f.css;
      fontNow = f;
    }
    return f;
  }

  // Text from the module's memory: UTF-8 bytes and their length, through one decoder.
  const decoder = new TextDecoder();
  function utf8(heap, at, length) {
    return decoder.decode(heap.subarray(at, at + length));
  }

  const SIXTEENTH = 1 / 16; // made once: passing it on boxes nothing new
  const pictures = [];
  // The strings of the texts the painter has measured, by its slot for each (CanvasPainter).
  const texts = [];
  // A canvas of its own off the page (quicker to make where the browser has them).
  function surface(w, h) {
    if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(w, h);
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }
  // The pictures' copies (the part of each that is drawn) at their sizes on screen, found by
  // the picture's number and then by comparing numbers, so that a frame makes no key string.
  // A full-screen copy on a phone is some 12 MB, so only the most recently drawn are kept,
  // about three screens' worth: the screen shown and the ones it leads to are made again when
  // they come back.
  const scaled = []; // by picture: its copies, each { sx, sy, sw, sh, w, h, canvas, drawn }
  let scaledPixels = 0;
  let copiesDrawn = 0;
  function scaledCopy(id, sx, sy, sw, sh, w, h) {
    let copies = scaled[id];
    if (copies === undefined) copies = scaled[id] = [];
    copiesDrawn++;
    for (let k = 0; k < copies.length; k++) {
      const c = copies[k];
      if (c.sx === sx && c.sy === sy && c.sw === sw && c.sh === sh && c.w === w && c.h === h) {
        c.drawn = copiesDrawn;
        return c.canvas;
      }
    }
    const copy = surface(w, h);
    copy.getContext('2d').drawImage(pictures[id], sx / 16, sy / 16, sw / 16, sh / 16, 0, 0, w, h);
    const made = { sx, sy, sw, sh, w, h, canvas: copy, drawn: copiesDrawn };
    copies.push(made);
    scaledPixels += w * h;
    while (scaledPixels > 3 * canvas.width * canvas.height) {
      let oldest = null;
      let of = null;
      for (const list of scaled) {
        if (list === undefined) continue;
        for (const c of list) {
          if (c !== made && (oldest === null || c.drawn < oldest.drawn)) {
            oldest = c;
            of = list;
          }
        }
      }
      if (oldest === null) break;
      of.splice(of.indexOf(oldest), 1);
      scaledPixels -= oldest.w * oldest.h;
    }
    return copy;
  }
  // A disc of a colour, 2r across, whose quarters are the corners of rounded panels: by the
  // colour's text (the one string colourOf keeps for it), then by radius.
  const discs = new Map();
  function disc(r, rgb, alpha) {
    const css = colourOf(rgb, alpha);
    let byRadius = discs.get(css);
    if (byRadius === undefined) {
      if (discs.size >= 64) discs.clear(); // fading washes pass through many colours
      byRadius = [];
      discs.set(css, byRadius);
    }
    let c = byRadius[r];
    if (c === undefined) {
      c = surface(2 * r, 2 * r);
      const g = c.getContext('2d');
      g.fillStyle = css;
      g.beginPath();
      g.arc(r, r, r, 0, 2 * Math.PI);
      g.fill();
      byRadius[r] = c;
    }
    return c;
  }
  const paint = {
    // The module's painting of a picture, kept as a canvas of its own from then on.
    define(id, rgba, w, h) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(new ImageData(rgba, w, h), 0, 0);
      pictures[id] = c;
    },
    // A frame's painting from the module's list of commands (CanvasPainter.cpp), in one call:
    // each command, its box in sixteenths of a pixel, then its own numbers, all small integers,
    // drawn under a transform of a sixteenth so that no fraction is made (the engine would box
    // each one it passes on to a call it has not optimised). Texts are placed at whole pixels.
    run(f, at, count) {
      const end = at + count;
      let i = at;
      while (i < end) {
        const command = f[i];
        const x = f[i + 1];
        const y = f[i + 2];
        const w = f[i + 3];
        const h = f[i + 4];
        if (command === 0) {
          // begin: the area this painting covers, cleared to the letterbox colour
          ctx.save();
          ctx.setTransform(SIXTEENTH, 0, 0, SIXTEENTH, 0, 0);
          ctx.beginPath();
          ctx.rect(x, y, w, h);
          ctx.clip();
          ctx.fillStyle = colourOf(f[i + 5], f[i + 6]);
          ctx.fillRect(x, y, w, h);
          i += 7;
        } else if (command === 1) {
          // a rectangle, its corners rounded by f[i + 5]. Rounded ones are drawn on whole pixels,
          // straight parts filled and corners copied from a disc made once per colour and
          // radius: a path's smoothed edge comes out a shade different where a clip cuts near
          // it, so a frame painted in parts would not be the whole frame's pixels.
          ctx.fillStyle = colourOf(f[i + 6], f[i + 7]);
          const x0 = (x + 8) >> 4;
          const y0 = (y + 8) >> 4;
          const pw = ((x + w + 8) >> 4) - x0;
          const ph = ((y + h + 8) >> 4) - y0;
          const r = Math.min(f[i + 5] >> 4, pw >> 1, ph >> 1);
          if (r <= 0) {
            ctx.fillRect(x, y, w, h);
          } else {
            const d = disc(r, f[i + 6], f[i + 7]);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.fillRect(x0 + r, y0, pw - 2 * r, ph);
            ctx.fillRect(x0, y0 + r, r, ph - 2 * r);
            ctx.fillRect(x0 + pw - r, y0 + r, r, ph - 2 * r);
            ctx.drawImage(d, 0, 0, r, r, x0, y0, r, r);
            ctx.drawImage(d, r, 0, r, r, x0 + pw - r, y0, r, r);
            ctx.drawImage(d, 0, r, r, r, x0, y0 + ph - r, r, r);
            ctx.drawImage(d, r, r, r, r, x0 + pw - r, y0 + ph - r, r, r);
            ctx.setTransform(SIXTEENTH, 0, 0, SIXTEENTH, 0, 0);
          }
          i += 8;
        } else if (command === 2) {
          // a picture, by the page's number for it, then the part of it that fills the box (in
          // sixteenths of the picture's own pixels). Drawn unscaled on whole pixels from a copy
          // made at its size on screen: a picture scaled on the way is sampled differently where
          // a clip cuts it, so a frame painted in parts would differ by a shade from the whole.
          const x0 = (x + 8) >> 4;
          const y0 = (y + 8) >> 4;
          const pw = ((x + w + 8) >> 4) - x0;
          const ph = ((y + h + 8) >> 4) - y0;
          if (pw > 0 && ph > 0) {
            const copy = scaledCopy(f[i + 5], f[i + 6], f[i + 7], f[i + 8], f[i + 9], pw, ph);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.drawImage(copy, x0, y0);
            ctx.setTransform(SIXTEENTH, 0, 0, SIXTEENTH, 0, 0);
          }
          i += 10;
        } else if (command === 3) {
          // a text (its slot, size and weight, then its colour): at its size, or scaled down to
          // fit its box
          const face = font(f[i + 6], f[i + 7] !== 0);
          ctx.fillStyle = colourOf(f[i + 8], f[i + 9]);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          if (Math.abs(h - face.height16) <= 1 || face.height16 <= 0) {
            ctx.fillText(texts[f[i + 5]], (x + 8) >> 4, (y + face.ascent16 + 8) >> 4);
          } else {
            const k = h / face.height16;
            ctx.setTransform(k, 0, 0, k, x / 16, y / 16);
            ctx.fillText(texts[f[i + 5]], 0, face.ascent);
          }
          ctx.setTransform(SIXTEENTH, 0, 0, SIXTEENTH, 0, 0);
          i += 10;
        } else {
          // a picture the game has no painting for: its box crossed out
          ctx.fillStyle = colourOf(f[i + 5], f[i + 6]);
          ctx.fillRect(x, y, w, h);
          ctx.strokeStyle = colourOf(f[i + 7], f[i + 8]);
          ctx.lineWidth = 16;
          ctx.beginPath();
          ctx.moveTo(x, y);
          ctx.lineTo(x + w, y + h);
          ctx.moveTo(x + w, y);
          ctx.lineTo(x, y + h);
          ctx.stroke();
          i += 9;
        }
      }
      ctx.restore();
      fontNow = null; // the restore put back the context's font of before the painting
    },
    measure(text, px, bold) {
      const f = font(px, bold);
      return [ctx.measureText(text).width, f.height];
    },
  };

  // The canvas's pixels per CSS pixel, to place the HTML input over the game's field.
  let density = 1;
  // How far up the page is lifted (CSS pixels, 0 or less) to keep the field being typed in
  // above a phone's keyboard, and that field's top and bottom on the unlifted page.
  let lift = 0;
  let fieldAt = null;

  const textField = {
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

  // The module's mixer, fed to the speakers a buffer at a time.
  const sound = {
    context: null,
    node: null,
    rate() {
      try {
        if (this.context === null) {
          const Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return 0;
          this.context = new Context();
        }
        return this.context.sampleRate;
      } catch (e) {
        return 0;
      }
    },
    start(mixer, frames) {
      // A script processor runs the module's mixer on the page's own thread; the mixer's output
      // is small enough (about 25 buffers a second) for that to cost next to nothing.
      const node = this.context.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = (e) => {
        const out = e.outputBuffer;
        const n = out.length;
        const at = Module._turf_sound_render(mixer, n) >> 1;
        const pcm = Module.HEAP16;
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        for (let i = 0; i < n; i++) {
          left[i] = pcm[at + 2 * i] / 32768;
          right[i] = pcm[at + 2 * i + 1] / 32768;
        }
      };
      node.connect(this.context.destination);
      this.node = node;
    },
    // Browsers start sound only after the player has touched the page.
    unlock() {
      if (this.held) return;
      if (this.context !== null && this.context.state === 'suspended') this.context.resume().catch(() => {});
    },
    // Silent while the game is paused, and playing again after if it was.
    held: false,
    hold() {
      if (this.held || this.context === null || this.context.state !== 'running') return;
      this.held = true;
      this.context.suspend().catch(() => {});
    },
    release() {
      if (!this.held) return;
      this.held = false;
      this.context.resume().catch(() => {});
    },
  };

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
  const storage = {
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

  // The player's own settings, apart from the save's items.
  const SETTINGS = 'turf-empire-settings';
  const settings = {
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

  // Where the module lays the reference frame on the canvas (canvas pixels): the origin and
  // scale of its units, and the frame's rectangle, for the page rectangles of the dump.
  let frameView = null;
  function view(x, y, scale, fx, fy, fw, fh) {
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

  // The module's animation frames: one callback for every frame, so a frame makes no closure.
  let frameOf = 0;
  function animationFrame(now) {
    Module._turf_frame(frameOf, now);
  }

  globalThis.turfPage = {
    utf8,
    view,
    paint,
    texts,
    requestFrame(game) {
      frameOf = game;
      requestAnimationFrame(animationFrame);
    },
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
    },
  };

  // The part of the page in view: a phone's keyboard shrinks the visual viewport (and, in some
  // browsers, the window) over the page.
  function inView() {
    const v = window.visualViewport;
    if (!v) return { w: window.innerWidth, top: 0, bottom: window.innerHeight };
    return { w: window.innerWidth, top: v.offsetTop, bottom: Math.min(window.innerHeight, v.offsetTop + v.height) };
  }

  // While the name is typed, the page is lifted just enough for the field to show above the
  // keyboard, and no further than its top.
  function keepAbove() {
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
    if (fieldAt !== null) field.style.top = `${fieldAt[0] + lift}px`;
  }

  // The canvas covers the window at the screen's own pixels, so text is sharp on a phone.
  let fitted = null; // the window's CSS size the canvas was last fitted to
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const { w, bottom: h } = inView();
    const typing = document.activeElement === field && !field.hidden;
    if (typing && fitted !== null && w === fitted.w && h < fitted.h) {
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
    density = pw / Math.max(w, 1);
    if (canvas.width === pw && canvas.height === ph) return;
    canvas.width = pw;
    canvas.height = ph;
    fontNow = null; // a resized canvas forgets its context's state
    scaled.length = 0; // pictures are drawn at new sizes
    scaledPixels = 0;
    if (game) Module._turf_resize(game, pw, ph);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
    window.visualViewport.addEventListener('scroll', keepAbove);
  }

  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)];
  }
  const MOVE = 0, DOWN = 1, UP = 2, CANCEL = 3, LEAVE = 4;
  function pointer(kind, e) {
    if (!game) return 0;
    const [x, y] = at(e);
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

  // One tab at a time plays on the save; a second one is refused and touches nothing.
  function lockSave() {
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
  compiled.catch(() => {}); // reported by the start below, when the glue asks for the module

  let runtimeReady;
  let runtimeFailed;
  const runtime = new Promise((resolve, reject) => {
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
  const fontsLoaded = document.fonts
    ? Promise.all([`32px ${FONT}`, `bold 32px ${FONT}`].map((f) => document.fonts.load(f))).catch(() => {})
    : Promise.resolve();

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
      game = Module._turf_start(1, canvas.width, canvas.height);
      if (pauses.size > 0) Module._turf_pause(game, 1);
      return true;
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

  let queries = 0;
  globalThis.turf = {
    // Resolves true once the game runs in this tab, false when another tab has the save or
    // the game could not start.
    ready,
    // The runner's read-only commands: get, dump, store, state, log. An array of its answers.
    // A dump's objects also tell `page`: [x, y, w, h] in CSS pixels of the page as drawn.
    query(command) {
      if (!game) return [{ error: 'the game is not running in this tab' }];
      if (!Module._turf_queries_open) return [{ error: 'open the page with ?queries to query the game' }];
      if (!queries) queries = Module._turf_queries_open(game);
      const answers = JSON.parse(Module.ccall('turf_query', 'string', ['number', 'string'], [queries, command]));
      if (/^\s*dump\b/.test(command) && frameView !== null) {
        for (const a of answers) if (Array.isArray(a.rect)) a.page = pageRect(a.rect);
      }
      return answers;
    },
    // Paints the whole frame again from a fresh start, as a resize does: what a frame painted
    // in parts must equal.
    repaint() {
      if (!game) return;
      fontNow = null;
      Module._turf_resize(game, canvas.width, canvas.height);
    },
  };

  // The worker keeps the build for play without a network. It is registered once the game has
  // started, when the page has fetched what it needs: the worker takes those copies from the
  // browser's cache instead of downloading the build a second time.
  if ('serviceWorker' in navigator) {
    const loaded = new Promise((resolve) => window.addEventListener('load', resolve));
    Promise.all([ready, loaded]).then(() => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('turf-empire: offline play unavailable:', e));
    });
  }
})();
