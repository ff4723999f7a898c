// The game running in this tab: its handle in the module (0 until it has started here, and for
// good in a tab refused the save), and the animation frames it asks for.
export let game = 0;

export function started(handle) {
  game = handle;
}

// One callback for every frame, so a frame makes no closure.
let frameOf = 0;
function animationFrame(now) {
  Module._turf_frame(frameOf, now);
}
export function requestFrame(handle) {
  frameOf = handle;
  requestAnimationFrame(animationFrame);
}
