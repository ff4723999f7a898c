// The game's mixer through Web Audio. The module makes the theme and the effects once, with the
// game's own synthesis (PageSound.cpp), and hands them over here as audio buffers; from then on
// the browser's audio thread plays them: the theme from a looping buffer source, each effect
// from a source of its own. Nothing runs on the page's thread while a screen stands still with
// the theme playing; the page works only when the game asks for a change (an effect, the theme
// on or off, the sound switch).
//
// The voices keep the shared mixer's rules (SoundMixer.h, which the module passes on): an
// effect started again within its first moments restarts, the old voice fading out over a few
// milliseconds instead of being cut; at most two copies of one effect ring and at most eight
// voices, the oldest giving way; the theme is turned down under a fanfare, a conquest or a fall,
// quickly, and comes back slowly; the sum never clips. Its one difference is the limiter's: the
// mixer turns the whole mix down for a moment after a peak over its ceiling, where the page
// rounds off only the peak itself (a pile-up of effects; the theme alone never gets there).
//
// The first frame makes no sound, so this is fetched after it: its fields and methods join the
// page's sound object (sound.js, which has the audio context) when it arrives, and `this` is
// that object.
export const mixer = {
  node: null, // the output, once the sounds are made
  rules: null,
  clips: [],
  theme: null,
  voices: [],
  musicGain: null,
  ducker: null,
  effectsGain: null,
  music: { source: null, at: 0, since: 0 }, // the theme's place (seconds) while stopped
  duck: { at: 0, value: 1, until: 0 }, // the ducking's last turn: its time, value and end
  muted: false,

  // The mixer's rules and the graph: theme → its volume → the ducking, effects → their volume,
  // both → the limiter → the sound switch → speakers.
  start(rules) {
    const c = this.context;
    this.rules = rules;
    this.musicGain = c.createGain();
    this.ducker = c.createGain();
    this.effectsGain = c.createGain();
    this.effectsGain.gain.value = rules.effectsVolume;
    // The limiter: what stays under the ceiling passes as it is, and what goes over is rounded
    // off short of full scale, so no pile-up of effects clips. (Web Audio's compressor would
    // ride the gain as the mixer's limiter does, but it changes levels under its threshold too.)
    const shaper = c.createWaveShaper();
    const points = 4097;
    const curve = new Float32Array(points);
    const soft = 1 - rules.ceiling;
    for (let i = 0; i < points; i++) {
      const x = (2 * i) / (points - 1) - 1;
      const over = Math.abs(x) - rules.ceiling;
      curve[i] = over <= 0 ? x : Math.sign(x) * (rules.ceiling + soft * Math.tanh(over / soft));
    }
    shaper.curve = curve;
    const output = c.createGain();
    this.musicGain.connect(this.ducker).connect(shaper);
    this.effectsGain.connect(shaper);
    shaper.connect(output).connect(c.destination);
    // A gain per voice, made once (for its fade); only the sources are made per start.
    this.voices = Array.from({ length: rules.voices }, () => {
      const gain = c.createGain();
      gain.connect(this.effectsGain);
      return { effect: -1, started: 0, ends: 0, fading: false, source: null, gain };
    });
    this.node = output;
  },
  effect(index, samples) {
    const buffer = this.context.createBuffer(1, Math.max(1, samples.length), this.context.sampleRate);
    buffer.copyToChannel(samples, 0);
    this.clips[index] = samples.length > 0 ? buffer : null;
  },
  // The theme, stereo interleaved 16-bit samples, made into the buffer that loops.
  setTheme(pcm) {
    const frames = pcm.length >> 1;
    const buffer = this.context.createBuffer(2, Math.max(1, frames), this.context.sampleRate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < frames; i++) {
      left[i] = pcm[2 * i] / 32768;
      right[i] = pcm[2 * i + 1] / 32768;
    }
    this.theme = frames > 0 ? buffer : null;
  },

  // The theme plays (at `volume`) or waits where it is, to go on from there.
  setMusic(playing, volume) {
    const now = this.context.currentTime;
    this.musicGain.gain.setValueAtTime(volume, now);
    const want = playing && !this.muted && this.theme !== null;
    const m = this.music;
    if (want === (m.source !== null)) return;
    if (want) {
      m.source = this.context.createBufferSource();
      m.source.buffer = this.theme;
      m.source.loop = true;
      m.source.connect(this.musicGain);
      m.source.start(now, m.at);
      m.since = now - m.at;
    } else {
      m.at = (now - m.since) % this.theme.duration;
      m.source.stop();
      m.source.disconnect();
      m.source = null;
    }
  },
  // Muted, nothing sounds and effects are not started; the theme keeps its place.
  setMuted(muted, playing, volume) {
    this.muted = muted;
    this.node.gain.value = muted ? 0 : 1;
    if (muted) {
      for (const v of this.voices) this.cut(v);
      this.setDuck(this.context.currentTime, 0);
    }
    this.setMusic(playing, volume);
  },

  // Starts the effects of `bits` (one per effect) now.
  play(bits) {
    if (this.muted) return;
    const now = this.context.currentTime;
    for (let e = 0; e < this.clips.length; e++) {
      if ((bits & (1 << e)) !== 0 && this.clips[e]) this.startEffect(e, now);
    }
    let until = 0;
    const voices = this.voices;
    for (let i = 0; i < voices.length; i++) {
      const v = voices[i];
      if (v.ends > now && !v.fading && (this.rules.big & (1 << v.effect)) !== 0) until = Math.max(until, v.ends);
    }
    // Nothing big rings and the theme is back up: the ducking stands as it is (a tap's hit
    // schedules nothing on it).
    const d = this.duck;
    if (until === 0 && d.until === 0 && d.value === 1) return;
    this.setDuck(now, until);
  },
  // The slot as the mixer chooses it: a free voice, else the oldest (one fading out first);
  // the oldest copy when the effect already rings twice. The same effect just begun fades out.
  startEffect(effect, now) {
    const r = this.rules;
    let free = null;
    let oldest = null;
    let oldestOfKind = null;
    let copies = 0;
    const voices = this.voices;
    for (let i = 0; i < voices.length; i++) {
      const v = voices[i];
      if (v.ends <= now) {
        if (free === null) free = v;
        continue;
      }
      if (oldest === null || v.fading > oldest.fading || (v.fading === oldest.fading && v.started < oldest.started)) {
        oldest = v;
      }
      if (v.effect !== effect || v.fading) continue;
      if (now - v.started < r.retrigger) {
        this.fadeOut(v, now);
        continue;
      }
      copies++;
      if (oldestOfKind === null || v.started < oldestOfKind.started) oldestOfKind = v;
    }
    const slot = copies >= r.copies ? oldestOfKind : free !== null ? free : oldest;
    this.cut(slot);
    const clip = this.clips[effect];
    const source = this.context.createBufferSource();
    source.buffer = clip;
    slot.gain.gain.cancelScheduledValues(now);
    slot.gain.gain.setValueAtTime(1, now);
    source.connect(slot.gain);
    source.start(now);
    slot.effect = effect;
    slot.started = now;
    slot.ends = now + clip.duration;
    slot.fading = false;
    slot.source = source;
  },
  fadeOut(v, now) {
    const g = v.gain.gain;
    g.setValueAtTime(1, now);
    g.linearRampToValueAtTime(0, now + this.rules.fade);
    v.source.stop(now + this.rules.fade);
    v.fading = true;
    v.ends = Math.min(v.ends, now + this.rules.fade);
  },
  cut(v) {
    if (v.source !== null) {
      v.source.stop();
      v.source.disconnect();
    }
    v.source = null;
    v.ends = 0;
    v.fading = false;
  },

  // The theme's share under the ducking at `t`: down at the attack's pace until `until`, then
  // back up at the release's.
  duckAt(t) {
    const d = this.duck;
    const r = this.rules;
    const down = (1 - r.ducked) / r.attack;
    const up = (1 - r.ducked) / r.release;
    const turn = Math.max(d.until, d.at);
    const low = Math.max(r.ducked, d.value - down * (Math.min(t, turn) - d.at));
    return t <= turn ? low : Math.min(1, low + up * (t - turn));
  },
  // Ducked from `now` until `until` (the last big effect's end; 0 for none), as one automation.
  setDuck(now, until) {
    const r = this.rules;
    const value = this.duckAt(now);
    this.duck = { at: now, value, until };
    const g = this.ducker.gain;
    g.cancelScheduledValues(now);
    g.setValueAtTime(value, now);
    const turn = Math.max(until, now);
    const low = this.duckAt(turn);
    if (turn > now) {
      const bottom = now + (value - r.ducked) / ((1 - r.ducked) / r.attack);
      if (bottom < turn) {
        g.linearRampToValueAtTime(r.ducked, bottom);
        g.setValueAtTime(r.ducked, turn);
      } else {
        g.linearRampToValueAtTime(low, turn);
      }
    }
    if (low < 1) g.linearRampToValueAtTime(1, turn + (1 - low) / ((1 - r.ducked) / r.release));
  },
};
