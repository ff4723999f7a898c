// The canvas painter: runs the module's list of drawing commands for a frame (CanvasPainter.cpp)
// on the page's canvas, keeps the pictures the module defines and their scaled copies, measures
// texts, and decodes the module's UTF-8 strings.
export const canvas = document.getElementById('game');
const ctx = canvas.getContext('2d', { alpha: false });
export const FONT = '"TurfSans", "DejaVu Sans", sans-serif';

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
export function colour(rgba) {
  return colourOf(rgba >>> 8, rgba & 255);
}

// A font per pixel size, measured once. Texts are measured on a context of their own, which
// keeps the font last measured: a new text (a count going up at every tap) is measured with no
// change of the painting context's font, and the painting's runs of texts of one size keep
// theirs. Each context's font is set only when it changes: setting it parses the CSS text, and
// a read of ctx.font makes a new string every time.
const measuring = document.createElement('canvas').getContext('2d');
const fonts = new Map();
let fontNow = null;
let measuringFont = null;
function fontOf(px, bold) {
  const key = bold ? -px : px;
  let f = fonts.get(key);
  if (f === undefined) {
    measuring.font = `${bold ? 'bold ' : ''}${px}px ${FONT}`;
    const m = measuring.measureText('Hg');
    const height = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
    f = {
      css: measuring.font,
      ascent: m.fontBoundingBoxAscent,
      height,
      // The same in sixteenths of a pixel, as the painter's commands give boxes.
      ascent16: Math.round(m.fontBoundingBoxAscent * 16),
      height16: Math.round(height * 16),
      // Widths of texts measured at this size: a battle's counts come back to the same few
      // strings ("15%" again after a fall back), each measured once.
      widths: new Map(),
    };
    fonts.set(key, f);
    measuringFont = f;
  }
  return f;
}
function font(px, bold) {
  const f = fontOf(px, bold);
  if (fontNow !== f) {
    ctx.font = f.css;
    fontNow = f;
  }
  return f;
}

// Text from the module's memory: UTF-8 bytes and their length, through one decoder.
const decoder = new TextDecoder();
export function utf8(heap, at, length) {
  return decoder.decode(heap.subarray(at, at + length));
}

const SIXTEENTH = 1 / 16; // made once: passing it on boxes nothing new
const pictures = [];
// The strings of the texts the painter has measured, by its slot for each (CanvasPainter).
export const texts = [];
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
// colour's text (the one string colourOf keeps for it), then by radius. A fading wash passes
// through a colour a frame, and a tap's flash through the same ones again: the most recently
// drawn are kept, and the disc that gives way lends its canvas to the next of its radius
// (cleared, it paints the very pixels a new one would), so a frame of a fade makes no canvas.
const MOST_DISCS = 256;
const discs = new Map(); // colour text → by radius: { canvas, g, css, r, drawn }
const spareDiscs = []; // by radius: canvases of discs that gave way
let discCount = 0;
let discsDrawn = 0;
function forgetOldestDisc() {
  let oldest = null;
  for (const byRadius of discs.values()) {
    for (let r = 0; r < byRadius.length; r++) {
      const d = byRadius[r];
      if (d !== undefined && (oldest === null || d.drawn < oldest.drawn)) oldest = d;
    }
  }
  if (oldest === null) return;
  const byRadius = discs.get(oldest.css);
  byRadius[oldest.r] = undefined;
  if (byRadius.every((d) => d === undefined)) discs.delete(oldest.css);
  discCount--;
  (spareDiscs[oldest.r] ??= []).push(oldest);
}
function disc(r, rgb, alpha) {
  const css = colourOf(rgb, alpha);
  let byRadius = discs.get(css);
  if (byRadius === undefined) {
    byRadius = [];
    discs.set(css, byRadius);
  }
  let d = byRadius[r];
  if (d === undefined) {
    if (discCount >= MOST_DISCS) forgetOldestDisc();
    const spare = spareDiscs[r];
    if (spare !== undefined && spare.length > 0) {
      d = spare.pop();
      d.g.clearRect(0, 0, 2 * r, 2 * r);
    } else {
      const c = surface(2 * r, 2 * r);
      d = { canvas: c, g: c.getContext('2d'), css, r, drawn: 0 };
    }
    d.css = css;
    d.g.fillStyle = css;
    d.g.beginPath();
    d.g.arc(r, r, r, 0, 2 * Math.PI);
    d.g.fill();
    byRadius[r] = d;
    discCount++;
  }
  d.drawn = ++discsDrawn;
  return d.canvas;
}
export const paint = {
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
  // A text's width and its line's height at `px`, written to out[at] and out[at + 1] (the
  // module's memory): no array is made for them.
  measure(text, px, bold, out, at) {
    const f = fontOf(px, bold);
    let width = f.widths.get(text);
    if (width === undefined) {
      if (measuringFont !== f) {
        measuring.font = f.css;
        measuringFont = f;
      }
      width = measuring.measureText(text).width;
      if (f.widths.size >= 512) f.widths.clear(); // a long visit's texts, not kept for good
      f.widths.set(text, width);
    }
    out[at] = width;
    out[at + 1] = f.height;
  },
};

// A resized canvas forgets its context's state, and its pictures are drawn at new sizes.
export function resized() {
  fontNow = null;
  scaled.length = 0;
  scaledPixels = 0;
}

// A painting from a fresh start: the context's font is set again before the first text.
export function forgetFont() {
  fontNow = null;
}
