// The page's rules that need no browser: where the picture goes at each size of room, and the
// words at each way the program can end.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { endWords } from '../../web/end_words.js';
import { choosePictureLayout } from '../../web/picture_layout.js';

describe('the picture\'s layout', () => {
  // [what, room width, room height, device pixel ratio, fullscreen, expected mode, scale, width]
  const Cases = [
    ['a desktop window with room for 800x600', 1024, 734, 1, false, 'whole', 1, 800],
    ['a wide window: two blocks per pixel fill it', 1800, 1316, 1, false, 'whole', 2, 1600],
    ['a window a little short of two blocks: one block scaled up', 1500, 1100, 1, false, 'sharp', 1, 1466.6666666666667],
    ['fullscreen fills the screen even where whole blocks would fit', 1600, 1200, 1, true, 'sharp', 2, 1600],
    ['fullscreen at 2.25 times: blocks of two, smoothed the rest', 1800, 1350, 1, true, 'sharp', 2, 1800],
    ['a phone upright: 390 CSS pixels are 1170 device pixels', 390, 700, 3, false, 'sharp', 1, 390],
    ['a laptop at 125%: blocks of one device pixel would leave a third empty', 1000, 800, 1.25, false, 'sharp', 1, 1000],
    ['a high-density screen: blocks of three device pixels fill it', 1200, 900, 2, false, 'whole', 3, 1200],
    ['a room smaller than the picture: shrunk smoothly, one block', 400, 300, 1, false, 'sharp', 1, 400],
    ['a room limited by its height', 2000, 600, 1, false, 'whole', 1, 800],
  ];
  for (const [what, roomWidth, roomHeight, ratio, fullscreen, mode, scale, width] of Cases) {
    test(what, () => {
      const layout = choosePictureLayout(roomWidth, roomHeight, ratio, fullscreen);
      assert.deepEqual(layout, { mode, scale, width, height: width * 3 / 4 });
      assert.ok(layout.width <= roomWidth && layout.height <= roomHeight + 1e-9, 'it fits the room');
    });
  }
});

describe('the words at the end', () => {
  const Cases = [
    [0, '', 'The demo has ended.'],
    [255, 'anything', 'Stopped with Break.'],
    [2, "DROMB_SPEED: expected slow, normal, fast, max or a factor, got 'warp'",
      "The demo could not start: DROMB_SPEED: expected slow, normal, fast, max or a factor, got 'warp'."],
    [1, 'cannot open the driver file SVGA256.BGI.', 'The demo could not start: cannot open the driver file SVGA256.BGI.'],
    [2, '', 'The demo could not start: no reason was given.'],
    [3, '', 'The demo stopped (code 3).'],
  ];
  for (const [code, reason, words] of Cases) {
    test(`code ${code}${reason ? ` with "${reason}"` : ''}`, () => assert.equal(endWords(code, reason), words));
  }
});
