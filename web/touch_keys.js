// The on-screen keys for devices without a keyboard (buttons of the page, shown by its style where
// the pointer is a finger): each sends what the same key on a keyboard sends (its DOM code and
// key, no modifiers), Break sends the break request and Full turns fullscreen on and off (a
// phone's only way out of it besides the browser's own).
const Keys = {
  ...Object.fromEntries([...'ABCDEFGQ'].map((letter) => [`Key${letter}`, letter.toLowerCase()])),
  Escape: 'Escape',
  Enter: 'Enter',
  Space: ' ',
  PageDown: 'PageDown',
};

// Gives each button of `row` its action, by the name in its data-key. `actions`: press(code, key)
// types a key, sendBreak() and toggleFullscreen() are Break and Full, and tapped(event) hears every
// press after its action. Returns the Full key, whose label the page keeps in step with fullscreen.
export function wireTouchKeys(row, actions) {
  for (const button of row.querySelectorAll('button')) {
    const name = button.dataset.key;
    const action = name === 'Break' ? actions.sendBreak
      : name === 'Fullscreen' ? actions.toggleFullscreen
        : () => actions.press(name, Keys[name]);
    button.addEventListener('click', (event) => {
      action();
      actions.tapped(event);
    });
  }
  return row.querySelector('[data-key="Fullscreen"]');
}

// True on a device whose main pointer is a finger: the page shows the keys there.
export function wantsTouchKeys() {
  return window.matchMedia('(pointer: coarse)').matches;
}
