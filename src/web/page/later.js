// The parts of the page the first frame does not need (the sound's mixer, the accessible
// layer) are fetched once it is drawn, so that on a slow link their bytes do not hold up the
// module's. Until a part has arrived, what the game asks of it waits here in order, and is
// done as soon as it arrives; from then on the part's own methods answer.

// Puts on `target` a stand-in for each of `names` that keeps the call for later. Returns the
// part's arrival: `arrived(part)` gives `target` the part's fields and methods and makes the
// calls that waited; `arrived(null)` (the part could not be fetched) drops them, and the game
// plays on without it.
export function waitFor(target, names) {
  let asked = [];
  for (const name of names) {
    target[name] = (...args) => {
      // A typed array over the module's memory may hold other data once the call returns.
      asked.push([name, args.map((a) => (ArrayBuffer.isView(a) ? a.slice() : a))]);
    };
  }
  return (part) => {
    if (part === null) {
      for (const name of names) target[name] = () => {};
    } else {
      Object.assign(target, part);
      for (const [name, args] of asked) target[name](...args);
    }
    asked = [];
  };
}
