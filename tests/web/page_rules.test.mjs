// The page's rules that need no browser: where a key goes, the steps of the sharp rule (the
// browser tests hold the pixels to the window's), and the words at each way the program can end.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { endWords } from '../../web/end_words.js';
import { routeKey, WaitingInput } from '../../web/page_keys.js';
import { axisTaps, sharpSteps } from '../../web/sharp_rule.js';

describe('where a key goes', () => {
  // [key, where the focus is, the key help open, where it goes]
  const Cases = [
    ['a', 'picture', false, 'demo'],
    ['a', 'nothing', false, 'demo'],
    ['Enter', 'picture', true, 'demo'],
    ['Tab', 'picture', false, 'page'],
    ['Tab', 'nothing', false, 'page'],
    ['Enter', 'control', false, 'page'],
    [' ', 'control', false, 'page'],
    ['c', 'help', true, 'page'],
    ['Tab', 'help', true, 'page'],
    ['Escape', 'picture', false, 'demo'],
    ['Escape', 'picture', true, 'close help'],
    ['Escape', 'help', true, 'close help'],
    ['Escape', 'control', true, 'close help'],
    ['Escape', 'control', false, 'to picture'],
  ];
  for (const [key, focus, helpOpen, route] of Cases) {
    test(`${JSON.stringify(key)} with the focus on ${focus}${helpOpen ? ', the help open' : ''}: ${route}`, () => {
      assert.equal(routeKey(key, focus, helpOpen), route);
    });
  }

  test('keys typed before the program starts reach it in order, once', () => {
    const waiting = new WaitingInput();
    const typed = [{ key: 'a' }, { break: true }, { key: 'b' }];
    for (const action of typed) waiting.keep(action);
    const delivered = [];
    waiting.flush((action) => delivered.push(action));
    assert.deepEqual(delivered, typed);
    waiting.flush((action) => delivered.push(action));
    assert.equal(delivered.length, typed.length, 'a second flush delivers nothing again');
  });
});

describe('the sharp rule\'s steps', () => {
  // [width, height, blocks of, smoothed]: as the window's SharpPlacement.
  const Cases = [
    [800, 600, 1, false], [2400, 1800, 1, false], [1170, 877, 2, true], [1600, 1199, 2, true],
    [1601, 1201, 3, true], [390, 292, 1, true], [7000, 5250, 8, true],
  ];
  for (const [width, height, upscale, smooth] of Cases) {
    test(`${width}x${height}`, () => assert.deepEqual(sharpSteps(width, height), { upscale, smooth }));
  }

  test('an exact multiple repeats each screen pixel; elsewhere only block edges are blended', () => {
    assert.deepEqual([...axisTaps(800, 1600, 1, false).filter((_, i) => i % 2 === 0).slice(0, 6)], [0, 0, 1, 1, 2, 2]);
    const taps = axisTaps(800, 1170, 2, true);
    for (let i = 0; i < 1170; ++i) {
      const [first, weight] = [taps[2 * i], taps[2 * i + 1]];
      assert.ok(first >= 0 && first < 800 && weight >= 0 && weight < 256, `tap ${i}`);
      if (weight > 0) assert.ok(first + 1 < 800, `tap ${i} blends past the last column`);
      if (i > 0) assert.ok(first >= taps[2 * i - 2], `tap ${i} goes backwards`);
    }
  });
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
