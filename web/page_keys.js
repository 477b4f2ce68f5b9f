// Where a key typed on the page goes. The demo's picture takes every key while it (or nothing in
// particular) has the focus, as the window's keyboard would, except Tab and Shift+Tab, which go
// on to the page's controls; on a control, the browser's own keys work as on any page (Tab moves,
// Enter and Space press, Ctrl+C copies) and nothing reaches the demo. Esc closes the key help
// wherever the focus is, and from a control goes back to the picture.

// `focus`: 'picture', 'nothing', 'control' or 'help' (in the key help's text). The answer:
// 'demo', 'page' (left to the browser), 'close help' or 'to picture'.
export function routeKey(key, focus, helpOpen) {
  if (key === 'Escape' && helpOpen) return 'close help';
  if (focus === 'control' || focus === 'help') return key === 'Escape' ? 'to picture' : 'page';
  if (key === 'Tab') return 'page';
  return 'demo';
}

// The modifier bits the module's keyboard takes (web_keys.h).
export const Shift = 1, Ctrl = 2, Alt = 4, AltGraph = 8, Meta = 16;

export function modifierBits(event) {
  return (event.shiftKey ? Shift : 0) | (event.ctrlKey ? Ctrl : 0) | (event.altKey ? Alt : 0) |
    (event.getModifierState?.('AltGraph') ? AltGraph : 0) | (event.metaKey ? Meta : 0);
}

// Keys typed before the program has started, kept to be handed to it in order once it has:
// { code, key, modifiers, repeat } for a key, { break: true } for the break request.
export class WaitingInput {
  constructor() {
    this.actions = [];
  }

  keep(action) {
    this.actions.push(action);
  }

  // Hands every kept action to `deliver`, oldest first, and forgets them.
  flush(deliver) {
    const actions = this.actions;
    this.actions = [];
    for (const action of actions) deliver(action);
  }

  clear() {
    this.actions = [];
  }
}
