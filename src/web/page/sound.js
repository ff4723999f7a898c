// The game's sound: the audio context, made the first time the module asks for its sample
// rate, started at the player's first touch (browsers start sound only after the player has
// touched the page; until then it waits) and stilled while the game is paused. The mixer,
// which plays the theme and the effects on it (mixer.js), is fetched after the first frame,
// which makes no sound; what the module asks of it before it arrives waits (later.js).
import { waitFor } from './later.js';

export const sound = {
  context: null,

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

// What the module calls on the mixer (PageSound.cpp).
export const mixerArrived = waitFor(sound, ['start', 'effect', 'setTheme', 'setMusic', 'setMuted', 'play']);
