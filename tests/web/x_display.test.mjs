// The private X display picks its own number: well above the ones people and other tools use,
// and one of its own for each server running at once.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

import { startXvfb } from './support/x_display.mjs';

function installed(program) {
  try {
    execFileSync('sh', ['-c', `command -v ${program}`]);
    return true;
  } catch {
    return false;
  }
}

const missing = ['Xvfb', 'xdotool'].find((program) => !installed(program));

describe('the private X display', () => {
  const skip = missing ? `${missing} is not installed` : false;
  test('servers running at once get displays of their own from :100 up', { skip }, async () => {
    const first = await startXvfb(320, 200);
    const second = await startXvfb(320, 200);
    try {
      const numbers = [first.display, second.display].map((display) => Number(display.slice(1)));
      for (const number of numbers) assert.ok(number >= 100 && number < 1000, `display :${number}`);
      assert.notEqual(numbers[0], numbers[1]);
      // Each answers as an X server at its number.
      for (const { display } of [first, second]) {
        const env = { ...process.env, DISPLAY: display };
        const size = execFileSync('xdotool', ['getdisplaygeometry'], { env, encoding: 'utf8' });
        assert.equal(size.trim(), '320 200');
      }
    } finally {
      await first.close();
      await second.close();
    }
  });
});
