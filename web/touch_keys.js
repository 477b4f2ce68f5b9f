// The on-screen keys for devices without a keyboard: each sends what the same key on a keyboard
// sends (its DOM code and key, no modifiers), and Break sends the break request.
const Keys = [
  ...'ABCDEFGQ'.split('').map((letter) => ({ label: letter, code: `Key${letter}`, key: letter.toLowerCase() })),
  { label: 'Esc', code: 'Escape', key: 'Escape' },
  { label: 'Enter', code: 'Enter', key: 'Enter' },
  { label: 'Space', code: 'Space', key: ' ' },
  { label: 'PgDn', code: 'PageDown', key: 'PageDown' },
];

// Fills `row` with the keys; `press(code, key)` types one, `sendBreak()` is the Break key.
export function buildTouchKeys(row, press, sendBreak) {
  const button = (label, name, action) => {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = label;
    element.dataset.key = name;
    element.addEventListener('click', (event) => {
      event.currentTarget.blur();
      action();
    });
    row.append(element);
  };
  for (const { label, code, key } of Keys) button(label, code, () => press(code, key));
  button('Break', 'Break', sendBreak);
}

// True on a device whose main pointer is a finger: the page shows the keys there.
export function wantsTouchKeys() {
  return window.matchMedia('(pointer: coarse)').matches;
}
