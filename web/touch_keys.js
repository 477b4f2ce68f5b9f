// The on-screen keys for devices without a keyboard: each sends what the same key on a keyboard
// sends (its DOM code and key, no modifiers), Break sends the break request and Full turns
// fullscreen on and off (a phone's only way out of it besides the browser's own).
const Keys = [
  ...'ABCDEFGQ'.split('').map((letter) => ({ label: letter, code: `Key${letter}`, key: letter.toLowerCase() })),
  { label: 'Esc', code: 'Escape', key: 'Escape' },
  { label: 'Enter', code: 'Enter', key: 'Enter' },
  { label: 'Space', code: 'Space', key: ' ' },
  { label: 'PgDn', code: 'PageDown', key: 'PageDown' },
];

// Fills `row` with the keys. `actions`: press(code, key) types one, sendBreak() and
// toggleFullscreen() are the Break and Full keys, and tapped(event) hears every tap after its
// action. Returns the Full key, whose label the page keeps in step with fullscreen.
export function buildTouchKeys(row, actions) {
  const button = (label, name, action) => {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = label;
    element.dataset.key = name;
    element.addEventListener('click', (event) => {
      action();
      actions.tapped(event);
    });
    row.append(element);
    return element;
  };
  for (const { label, code, key } of Keys) button(label, code, () => actions.press(code, key));
  button('Break', 'Break', actions.sendBreak);
  const full = button('Full', 'Fullscreen', actions.toggleFullscreen);
  full.title = 'Fullscreen on and off';
  return full;
}

// True on a device whose main pointer is a finger: the page shows the keys there.
export function wantsTouchKeys() {
  return window.matchMedia('(pointer: coarse)').matches;
}
