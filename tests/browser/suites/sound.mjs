// The page's sound (sound.js) keeps the shared mixer's rules now that Web Audio plays it: the
// page's own sound object, with the rules the module gave it, is run on an offline audio
// context with plain test signals for the theme and the effects, and its output is measured:
// levels below the ceiling unchanged, a pile-up held under full scale, the theme ducked under a
// fanfare and back, a retrigger fading the old voice out, two copies of an effect at most.
import { PHONE, open, tap, until, visible } from '../lib.mjs';

// Runs in the page: renders each scenario and returns its measures.
const SCENARIOS = async () => {
  const live = turfPage.sound;
  const rules = live.rules;
  const rate = 48000;
  const quantum = (t) => (Math.round((t * rate) / 128) * 128) / rate;
  // A fresh sound object on an offline context: the page's own methods, none of its state.
  function offline(seconds) {
    const context = new OfflineAudioContext(2, Math.round(seconds * rate), rate);
    const s = { ...live, context, clips: [], voices: [], theme: null, node: null, muted: false, held: false };
    s.music = { source: null, at: 0, since: 0 };
    s.duck = { at: 0, value: 1, until: 0 };
    s.start(rules);
    return s;
  }
  const constant = (level, seconds) => new Float32Array(Math.round(seconds * rate)).fill(level);
  // The theme as the module hands it over: stereo interleaved 16-bit samples of a sine.
  function sineTheme(amplitude, hz, seconds) {
    const frames = Math.round(seconds * rate);
    const pcm = new Int16Array(2 * frames);
    for (let i = 0; i < frames; i++) {
      pcm[2 * i] = pcm[2 * i + 1] = Math.round(32767 * amplitude * Math.sin((2 * Math.PI * hz * i) / rate));
    }
    return pcm;
  }
  async function render(s, steps) {
    for (const [t, step] of steps) {
      s.context.suspend(quantum(t)).then(() => {
        step(s);
        s.context.resume();
      });
    }
    return (await s.context.startRendering()).getChannelData(0);
  }
  // The root mean square of `out` over [from, to) seconds.
  function rms(out, from, to) {
    let sum = 0;
    const a = Math.round(from * rate);
    const b = Math.round(to * rate);
    for (let i = a; i < b; i++) sum += out[i] * out[i];
    return Math.sqrt(sum / (b - a));
  }
  const peak = (out) => out.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
  const VICTORY = 5;
  const COIN = 0;
  const result = { rules };

  // Below the ceiling: the theme at its volume, an effect at the effects' volume.
  {
    const s = offline(1);
    s.setTheme(sineTheme(0.5, 1000, 1));
    s.effect(COIN, constant(0.3, 1));
    const out = await render(s, [
      [0, (x) => x.setMusic(true, 0.6)],
      [0.5, (x) => x.play(1 << COIN)],
    ]);
    result.themeLevel = rms(out, 0.1, 0.45) / ((0.5 * 0.6) / Math.SQRT2);
    const both = rms(out, 0.6, 0.95);
    result.effectLevel = Math.sqrt(Math.max(0, both * both - ((0.5 * 0.6) / Math.SQRT2) ** 2)) / (0.3 * rules.effectsVolume);
  }
  // Every effect at full scale at once, over the theme at full volume.
  {
    const s = offline(1);
    s.setTheme(sineTheme(1, 1000, 1));
    for (let e = 0; e < 8; e++) s.effect(e, constant(1, 0.5));
    const out = await render(s, [
      [0, (x) => x.setMusic(true, 1)],
      [0.2, (x) => x.play(0xff)],
    ]);
    result.pileUpPeak = peak(out.subarray(Math.round(0.25 * rate)));
  }
  // A fanfare (silent here, so only the theme is heard) from 0.2 s to 0.7 s.
  {
    const s = offline(1.4);
    s.setTheme(sineTheme(0.5, 1000, 1.4));
    s.effect(VICTORY, constant(0, 0.5));
    const out = await render(s, [
      [0, (x) => x.setMusic(true, 1)],
      [0.2, (x) => x.play(1 << VICTORY)],
    ]);
    const full = rms(out, 0.05, 0.15);
    const at = (t) => rms(out, t - 0.005, t + 0.005) / full;
    result.duck = { before: at(0.19), under: at(0.5), coming: at(0.7 + rules.release / 2), back: at(0.7 + rules.release + 0.05) };
  }
  // One effect (a steady level) started again within its retrigger time, then three times more
  // each after it.
  {
    const s = offline(1);
    s.effect(COIN, constant(0.25, 1));
    const gap = quantum(rules.retrigger / 2);
    const late = quantum(rules.retrigger * 2);
    const out = await render(s, [
      [0.1, (x) => x.play(1 << COIN)],
      [0.1 + gap, (x) => x.play(1 << COIN)],
      [0.3, (x) => x.play(1 << COIN)],
      [0.3 + late, (x) => x.play(1 << COIN)],
      [0.3 + 2 * late, (x) => x.play(1 << COIN)],
    ]);
    const one = 0.25 * rules.effectsVolume;
    const settle = 0.01; // past the fade's end
    result.retrigger = {
      restarted: rms(out, 0.1 + gap + rules.fade + settle, 0.28) / one,
      copies: rms(out, 0.3 + 2 * late + settle, 0.6) / one,
    };
  }
  return result;
};

export default async function ({ check, expect, watch, browser, url }) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  watch(page, 'sound');
  await page.addInitScript(() => {
    for (const [k, v] of Object.entries({ firsttime: 'i1', MyName: 'sTony', CurrentMoney: 'i5000' })) {
      localStorage.setItem(`turf-empire/${k}`, v);
    }
  });
  let m = null;
  await check('sound: the home screen\'s theme plays from a buffer, no script mixing it', async () => {
    expect(await open(page, url), 'the game did not start');
    await until('home', () => visible(page, 'Gameplay/Panels/World'), 20000);
    await tap(page, 'Gameplay/TopBar/earnBtn');
    await until('the theme playing', () => page.evaluate(() => turfPage.sound.music.source !== null), 5000);
    expect(await page.evaluate(() => turfPage.sound.context.state === 'running'), 'the audio did not start at the tap');
    m = await page.evaluate(SCENARIOS);
  });
  await check('sound: below the ceiling the mix passes unchanged, theme and effects at their volumes', async () => {
    expect(m, 'no measures');
    expect(Math.abs(m.themeLevel - 1) < 0.01, `the theme came out at ${m.themeLevel} of its level`);
    expect(Math.abs(m.effectLevel - 1) < 0.01, `an effect came out at ${m.effectLevel} of its level`);
  });
  await check('sound: a pile-up of every effect stays under full scale', async () => {
    expect(m, 'no measures');
    expect(m.pileUpPeak <= 1, `the mix reached ${m.pileUpPeak}`);
  });
  await check('sound: the theme steps aside for a fanfare quickly and comes back slowly', async () => {
    expect(m, 'no measures');
    const { before, under, coming, back } = m.duck;
    const low = m.rules.ducked;
    expect(Math.abs(before - 1) < 0.02, `the theme was at ${before} before the fanfare`);
    expect(Math.abs(under - low) < 0.02, `the theme was at ${under} under the fanfare, not ${low}`);
    expect(coming > low + 0.1 && coming < 0.9, `halfway through its release the theme was at ${coming}`);
    expect(Math.abs(back - 1) < 0.02, `the theme was at ${back} after the release`);
  });
  await check('sound: a quick retrigger restarts the effect; two copies of one effect at most', async () => {
    expect(m, 'no measures');
    const { restarted, copies } = m.retrigger;
    expect(Math.abs(restarted - 1) < 0.02, `a retrigger left ${restarted} voices' worth sounding, not one`);
    expect(Math.abs(copies - 2) < 0.04, `three starts apart left ${copies} voices' worth sounding, not two`);
  });
  await context.close();
}
