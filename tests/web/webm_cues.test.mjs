// The recording's fixer (web/webm_cues.js), outside the browser: a WebM laid out as MediaRecorder
// writes it (a segment and clusters of unknown size, no Duration, no Cues) comes out with sizes,
// the Duration of its frames, a SeekHead that finds Info, Tracks and Cues, and a cue at every key
// frame that finds its cluster, the frames' bytes unchanged; and any damaged file gives either
// that or null, never a throw.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { addDurationAndCues } from '../../web/webm_cues.js';

// Writing the test's own WebM, byte by byte.
const Unknown = [0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff];
const idOf = (id) => [...Buffer.from(id.toString(16).padStart(2 * Math.ceil(id.toString(16).length / 2), '0'), 'hex')];
function size(length) {
  if (length < 0x7f) return [0x80 | length];
  if (length < 0x3fff) return [0x40 | (length >> 8), length & 0xff];
  return [0x10, (length >> 16) & 0xff, (length >> 8) & 0xff, length & 0xff];  // 4 bytes.
}
const element = (id, body) => [...idOf(id), ...size(body.length), ...body];
const uint = (value) => (value < 256 ? [value] : [value >> 8, value & 0xff]);
const text = (value) => [...Buffer.from(value)];

const FrameMilliseconds = 33;
// Clusters of [time, key frame] blocks, each block's payload four bytes naming its frame.
function recording(clusters, { knownClusterSizes = false } = {}) {
  const header = element(0x1a45dfa3, [...element(0x4282, text('webm')), ...element(0x4287, [4])]);
  const info = element(0x1549a966, [...element(0x2ad7b1, [0x0f, 0x42, 0x40]), ...element(0x4d80, text('test'))]);
  const tracks = element(0x1654ae6b, element(0xae, [...element(0xd7, [1]), ...element(0x83, [1]), ...element(0x86, text('V_VP8'))]));
  const body = [];
  let frame = 0;
  for (const { time, blocks } of clusters) {
    const children = [...element(0xe7, uint(time))];
    for (const [at, key] of blocks) {
      children.push(...element(0xa3, [0x81, (at >> 8) & 0xff, at & 0xff, key ? 0x80 : 0, 0xf0, 0x0d, frame >> 8, frame & 0xff]));
      ++frame;
    }
    body.push(...(knownClusterSizes ? element(0x1f43b675, children) : [...idOf(0x1f43b675), ...Unknown, ...children]));
  }
  return Uint8Array.from([...header, ...idOf(0x18538067), ...Unknown, ...info, ...tracks, ...body]);
}

// Three clusters of a second's frames, a key frame at the start of each.
function threeClusters() {
  return [0, 1000, 2000].map((time) => ({
    time,
    blocks: Array.from({ length: 30 }, (_, i) => [i * FrameMilliseconds, i === 0]),
  }));
}

// Reading it back with known sizes only: { id, start, data, end } with children for masters.
const Masters = new Set([0x18538067, 0x114d9b74, 0x4dbb, 0x1549a966, 0x1654ae6b, 0xae, 0x1f43b675, 0x1c53bb6b, 0xbb, 0xb7]);
function vint(bytes, at, marker) {
  const length = Math.clz32(bytes[at]) - 23;
  assert.ok(length >= 1 && length <= 8, `a length at ${at}`);
  let value = marker ? bytes[at] : bytes[at] & (0xff >> length);
  for (let i = 1; i < length; ++i) value = value * 256 + bytes[at + i];
  return { value, length };
}
function parse(bytes, from, to) {
  const list = [];
  for (let at = from; at < to;) {
    const id = vint(bytes, at, true);
    const length = vint(bytes, at + id.length, false);
    const data = at + id.length + length.length;
    const end = data + length.value;
    assert.ok(end <= to, `element ${id.value.toString(16)} at ${at} ends past its parent`);
    list.push({ id: id.value, start: at, data, end, children: Masters.has(id.value) ? parse(bytes, data, end) : null });
    at = end;
  }
  return list;
}
const find = (list, id) => list.filter((e) => e.id === id);
const uintOf = (bytes, e) => [...bytes.subarray(e.data, e.end)].reduce((value, byte) => value * 256 + byte, 0);
const blocksOf = (bytes, list) => find(list, 0x1f43b675).flatMap((cluster) => find(cluster.children, 0xa3)
  .map((block) => Buffer.from(bytes.subarray(block.data, block.end)).toString('hex')));
const joined = (parts) => Uint8Array.from(parts.flatMap((part) => [...part]));

describe('the recording\'s duration and cues', () => {
  for (const knownClusterSizes of [false, true]) {
    test(`clusters of ${knownClusterSizes ? 'known' : 'unknown'} size`, () => {
      const input = recording(threeClusters(), { knownClusterSizes });
      const output = joined(addDurationAndCues(input));
      const top = parse(output, 0, output.length);
      assert.deepEqual(top.map((e) => e.id), [0x1a45dfa3, 0x18538067]);
      const segment = top[1];
      assert.equal(segment.end, output.length, 'the segment\'s size is the rest of the file');
      const [seekHead, info, tracks] = segment.children;
      assert.deepEqual([seekHead.id, info.id, tracks.id], [0x114d9b74, 0x1549a966, 0x1654ae6b]);

      // Duration: the last frame's time and one frame more, in milliseconds.
      const [duration] = find(info.children, 0x4489);
      assert.equal(new DataView(output.buffer, duration.data, 8).getFloat64(0), 2000 + 29 * FrameMilliseconds + FrameMilliseconds);

      // The SeekHead finds what it names, counted from the segment's data.
      const sought = find(seekHead.children, 0x4dbb).map((seek) => {
        const [id] = find(seek.children, 0x53ab);
        const [position] = find(seek.children, 0x53ac);
        return [uintOf(output, id), segment.data + uintOf(output, position)];
      });
      const cues = find(segment.children, 0x1c53bb6b)[0];
      assert.deepEqual(sought, [[0x1549a966, info.start], [0x1654ae6b, tracks.start], [0x1c53bb6b, cues.start]]);

      // A cue at each key frame, finding the cluster that holds it.
      const points = find(cues.children, 0xbb).map((point) => {
        const [positions] = find(point.children, 0xb7);
        const at = segment.data + uintOf(output, find(positions.children, 0xf1)[0]);
        const cluster = segment.children.find((e) => e.start === at);
        return [uintOf(output, find(point.children, 0xb3)[0]), uintOf(output, find(positions.children, 0xf7)[0]),
          cluster ? uintOf(output, find(cluster.children, 0xe7)[0]) : null];
      });
      assert.deepEqual(points, [[0, 1, 0], [1000, 1, 1000], [2000, 1, 2000]]);

      // The frames, byte for byte and in order.
      let frame = 0;
      const written = threeClusters().flatMap(({ blocks }) => blocks.map(([at, key]) => Buffer.from(
        [0x81, (at >> 8) & 0xff, at & 0xff, key ? 0x80 : 0, 0xf0, 0x0d, frame >> 8, frame++ & 0xff]).toString('hex')));
      assert.deepEqual(blocksOf(output, segment.children), written);
    });
  }

  test('a recording fixed once is fixed the same again', () => {
    const once = joined(addDurationAndCues(recording(threeClusters())));
    assert.deepEqual(joined(addDurationAndCues(once)), once);
  });

  test('files it cannot read give null', () => {
    for (const bytes of [new Uint8Array(0), Uint8Array.from([0x1a, 0x45]), Uint8Array.from(text('not a video at all')),
      recording([]), recording(threeClusters()).subarray(0, 40)]) {
      assert.equal(addDurationAndCues(bytes), null, Buffer.from(bytes.subarray(0, 16)).toString('hex'));
    }
  });

  // Damaged recordings: bytes changed, cut short or repeated. The answer is null or a file that
  // reads back with every size in place; never a throw.
  test('any damage gives null or a file that reads back', () => {
    const good = recording(threeClusters());
    let seed = 11;
    const random = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    let fixed = 0;
    for (let i = 0; i < 3000; ++i) {
      let bytes = Uint8Array.from(good);
      const kind = random(3);
      if (kind === 0) for (let n = 1 + random(4); n > 0; --n) bytes[random(bytes.length)] = random(256);
      if (kind === 1) bytes = bytes.subarray(0, random(bytes.length));
      if (kind === 2) {
        const from = random(bytes.length), length = random(64);
        bytes = Uint8Array.from([...bytes.subarray(0, from + length), ...bytes.subarray(from)]);
      }
      const parts = addDurationAndCues(bytes);
      if (parts === null) continue;
      ++fixed;
      const output = joined(parts);
      const top = parse(output, 0, output.length);
      assert.equal(top[top.length - 1].end, output.length);
    }
    assert.ok(fixed > 0, 'some damage (a changed frame byte) is still a readable file');
  });
});
