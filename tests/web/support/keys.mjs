// Keys as a person types them: 'a', 'Enter', or a chord such as 'Control+F5' (modifiers held
// while the last key is pressed).
export async function press(page, chord) {
  const keys = chord === '+' ? ['+'] : chord.split('+');
  const key = keys.pop();
  for (const modifier of keys) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
}
