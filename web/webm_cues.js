// Gives a browser's WebM recording what its recorder leaves out: MediaRecorder writes the file as
// it goes, so the segment and its clusters have no size, the segment's Info has no Duration and
// there are no Cues, and players can neither show the length nor seek. This reads the file's EBML
// elements and writes it again with sizes, a Duration, a SeekHead at the front and a CuePoint
// for every key frame of the video track; the frames themselves are the same bytes.
//
// EBML: each element is an ID (1 to 4 bytes, the leading bits giving the length), a size (1 to 8
// bytes the same way, all value bits set meaning "unknown": the element runs until an element
// that cannot be its child) and the data.

const Id = {
  Ebml: 0x1a45dfa3,
  Segment: 0x18538067,
  SeekHead: 0x114d9b74,
  Seek: 0x4dbb,
  SeekId: 0x53ab,
  SeekPosition: 0x53ac,
  Info: 0x1549a966,
  TimecodeScale: 0x2ad7b1,
  Duration: 0x4489,
  Tracks: 0x1654ae6b,
  TrackEntry: 0xae,
  TrackNumber: 0xd7,
  TrackType: 0x83,
  DefaultDuration: 0x23e383,
  Cluster: 0x1f43b675,
  Timecode: 0xe7,
  SimpleBlock: 0xa3,
  BlockGroup: 0xa0,
  Block: 0xa1,
  ReferenceBlock: 0xfb,
  Cues: 0x1c53bb6b,
  CuePoint: 0xbb,
  CueTime: 0xb3,
  CueTrackPositions: 0xb7,
  CueTrack: 0xf7,
  CueClusterPosition: 0xf1,
  Void: 0xec,
};
// The elements that may stand at the top of a segment: any of them ends a cluster of unknown size.
const SegmentChildren = new Set([Id.SeekHead, Id.Info, Id.Tracks, Id.Cluster, Id.Cues, 0x1043a770, 0x1941a469, 0x1254c367]);
const VideoTrack = 1;
const DefaultTimecodeScale = 1_000_000;  // Nanoseconds per timecode unit: milliseconds.

class Malformed extends Error {}

// A variable-length integer at `at`: { value, length, unknown }. IDs keep their length marker.
function readVint(bytes, at, end, keepMarker) {
  if (at >= end) throw new Malformed('the file ends inside an element');
  const first = bytes[at];
  const length = first === 0 ? 9 : Math.clz32(first) - 23;
  if (length > 8 || at + length > end) throw new Malformed('a malformed length');
  let value = keepMarker ? first : first & (0xff >> length);
  let allOnes = value === (0xff >> length);
  for (let i = 1; i < length; ++i) {
    value = value * 256 + bytes[at + i];
    allOnes &&= bytes[at + i] === 0xff;
  }
  return { value, length, unknown: !keepMarker && allOnes };
}

// The element at `at`, inside [at, end): { id, start, dataStart, end, unknown }.
function readElement(bytes, at, end) {
  const id = readVint(bytes, at, end, true);
  if (id.length > 4) throw new Malformed('an ID longer than 4 bytes');
  const size = readVint(bytes, at + id.length, end, false);
  const dataStart = at + id.length + size.length;
  if (size.unknown) return { id: id.value, start: at, dataStart, end, unknown: true };
  if (dataStart + size.value > end) throw new Malformed('an element longer than its parent');
  return { id: id.value, start: at, dataStart, end: dataStart + size.value, unknown: false };
}

function children(bytes, from, to) {
  const list = [];
  for (let at = from; at < to;) {
    const child = readElement(bytes, at, to);
    if (child.unknown) throw new Malformed('an element of unknown size where none may be');
    list.push(child);
    at = child.end;
  }
  return list;
}

function readUint(bytes, element) {
  let value = 0;
  for (let i = element.dataStart; i < element.end; ++i) value = value * 256 + bytes[i];
  return value;
}

function readFloat(bytes, element) {
  const view = new DataView(bytes.buffer, bytes.byteOffset + element.dataStart, element.end - element.dataStart);
  if (view.byteLength === 4) return view.getFloat32(0);
  if (view.byteLength === 8) return view.getFloat64(0);
  throw new Malformed('a float of neither 4 nor 8 bytes');
}

// A block's track, time relative to its cluster, and whether it is a key frame.
function readBlockHeader(bytes, element, keyframeFlag) {
  const track = readVint(bytes, element.dataStart, element.end, false);
  const at = element.dataStart + track.length;
  if (at + 3 > element.end) throw new Malformed('a block too short for its header');
  const time = (bytes[at] << 24 >> 16) | bytes[at + 1];  // A signed 16-bit number.
  const keyframe = keyframeFlag ? (bytes[at + 2] & 0x80) !== 0 : true;
  return { track: track.value, time, keyframe };
}

// A cluster's timecode, its blocks and where its children end; a cluster of unknown size runs
// until the next element that belongs to the segment.
function readCluster(bytes, element, segmentEnd) {
  const cluster = { start: element.start, dataStart: element.dataStart, end: element.end, timecode: 0, blocks: [] };
  for (let at = element.dataStart; at < element.end;) {
    const id = readVint(bytes, at, element.end, true);
    if (element.unknown && SegmentChildren.has(id.value)) {
      cluster.end = at;
      break;
    }
    const child = readElement(bytes, at, element.unknown ? segmentEnd : element.end);
    if (child.unknown) throw new Malformed('a cluster\'s child of unknown size');
    if (child.id === Id.Timecode) cluster.timecode = readUint(bytes, child);
    if (child.id === Id.SimpleBlock) cluster.blocks.push(readBlockHeader(bytes, child, true));
    if (child.id === Id.BlockGroup) {
      const parts = children(bytes, child.dataStart, child.end);
      const block = parts.find((part) => part.id === Id.Block);
      if (block) {
        const header = readBlockHeader(bytes, block, false);
        header.keyframe = !parts.some((part) => part.id === Id.ReferenceBlock);
        cluster.blocks.push(header);
      }
    }
    at = child.end;
  }
  return cluster;
}

// Writing EBML.
function idBytes(id) {
  const out = [];
  for (let value = id; value > 0; value = Math.floor(value / 256)) out.unshift(value % 256);
  return out;
}

function uintBytes(value, length = 0) {
  const out = [];
  for (let rest = value; rest > 0; rest = Math.floor(rest / 256)) out.unshift(rest % 256);
  while (out.length < Math.max(length, 1)) out.unshift(0);
  return out;
}

// A size as an 8-byte variable-length integer: every size takes the same room, so the front of
// the file can be laid out before the positions it names are known.
function sizeBytes(size) {
  return [0x01, ...uintBytes(size, 7)];
}

function element(id, body) {
  return [...idBytes(id), ...sizeBytes(body.length), ...body];
}

function floatBytes(value) {
  const bytes = new Uint8Array(8);
  new DataView(bytes.buffer).setFloat64(0, value);
  return [...bytes];
}

// The file with sizes, a Duration and Cues, as a list of byte arrays (parts of `bytes` among
// them), or null when it is not a WebM file this can read. `bytes` is a Uint8Array.
export function addDurationAndCues(bytes) {
  try {
    return rewrite(bytes);
  } catch (error) {
    if (error instanceof Malformed) return null;
    throw error;
  }
}

function rewrite(bytes) {
  const header = readElement(bytes, 0, bytes.length);
  if (header.id !== Id.Ebml || header.unknown) throw new Malformed('no EBML header');
  const segment = readElement(bytes, header.end, bytes.length);
  if (segment.id !== Id.Segment) throw new Malformed('no segment');

  let info = null, tracks = null;
  const others = [];
  const clusters = [];
  for (let at = segment.dataStart; at < segment.end;) {
    const child = readElement(bytes, at, segment.end);
    if (child.id === Id.Cluster) {
      const cluster = readCluster(bytes, child, segment.end);
      clusters.push(cluster);
      at = cluster.end;
      continue;
    }
    if (child.unknown) throw new Malformed('a segment child of unknown size');
    if (child.id === Id.Info) info = child;
    else if (child.id === Id.Tracks) tracks = child;
    else if (![Id.SeekHead, Id.Cues, Id.Void].includes(child.id)) others.push(child);
    at = child.end;
  }
  if (!info || !tracks || clusters.length === 0) throw new Malformed('no Info, Tracks or Cluster');

  // The video track (else the first), and how long one of its frames lasts.
  let timecodeScale = DefaultTimecodeScale;
  const infoParts = children(bytes, info.dataStart, info.end).filter((part) => part.id !== Id.Duration);
  for (const part of infoParts) if (part.id === Id.TimecodeScale) timecodeScale = readUint(bytes, part) || DefaultTimecodeScale;
  let track = null, frameNanoseconds = 0;
  for (const entry of children(bytes, tracks.dataStart, tracks.end).filter((part) => part.id === Id.TrackEntry)) {
    const fields = new Map(children(bytes, entry.dataStart, entry.end).map((part) => [part.id, part]));
    const number = fields.has(Id.TrackNumber) ? readUint(bytes, fields.get(Id.TrackNumber)) : null;
    const isVideo = fields.has(Id.TrackType) && readUint(bytes, fields.get(Id.TrackType)) === VideoTrack;
    if (number !== null && (track === null || (isVideo && !track.isVideo))) {
      track = { number, isVideo };
      frameNanoseconds = fields.has(Id.DefaultDuration) ? readUint(bytes, fields.get(Id.DefaultDuration)) : 0;
    }
  }
  if (track === null) throw new Malformed('no track');

  const frames = [];  // [time, cluster index, key frame] of the track's blocks.
  clusters.forEach((cluster, index) => {
    for (const block of cluster.blocks) {
      if (block.track === track.number) frames.push([cluster.timecode + block.time, index, block.keyframe]);
    }
  });
  if (frames.length === 0) throw new Malformed('no frames');
  const times = frames.map(([time]) => time).sort((a, b) => a - b);
  const steps = times.slice(1).map((time, i) => time - times[i]).filter((step) => step > 0).sort((a, b) => a - b);
  const frameUnits = frameNanoseconds > 0 ? frameNanoseconds / timecodeScale : steps[Math.floor(steps.length / 2)] ?? 0;
  const duration = times[times.length - 1] - Math.min(times[0], 0) + frameUnits;

  // The segment's children in order, each a list of parts; positions count from the segment's data.
  const infoBody = [...infoParts.flatMap((part) => [...bytes.subarray(part.start, part.end)]),
    ...element(Id.Duration, floatBytes(duration))];
  const front = [element(Id.Info, infoBody), [...bytes.subarray(tracks.start, tracks.end)],
    ...others.map((other) => [...bytes.subarray(other.start, other.end)])];
  const seek = (id, position) => element(Id.Seek, [...element(Id.SeekId, idBytes(id)), ...element(Id.SeekPosition, uintBytes(position, 8))]);
  const seekHeadLength = element(Id.SeekHead, [...seek(Id.Info, 0), ...seek(Id.Tracks, 0), ...seek(Id.Cues, 0)]).length;
  const infoPosition = seekHeadLength;
  const tracksPosition = infoPosition + front[0].length;
  let position = front.reduce((sum, part) => sum + part.length, seekHeadLength);
  const clusterPositions = [];
  const clusterParts = [];
  for (const cluster of clusters) {
    clusterPositions.push(position);
    const head = new Uint8Array([...idBytes(Id.Cluster), ...sizeBytes(cluster.end - cluster.dataStart)]);
    clusterParts.push(head, bytes.subarray(cluster.dataStart, cluster.end));
    position += head.length + cluster.end - cluster.dataStart;
  }
  const cuesPosition = position;
  // A cue at every key frame (at every cluster where none is marked), at most one per cluster and time.
  const keyframes = frames.some(([, , key]) => key) ? frames.filter(([, , key]) => key) : clusters.map((c, i) => [c.timecode, i, true]);
  const cued = new Set();
  const cuePoints = [];
  for (const [time, index] of keyframes.sort((a, b) => a[0] - b[0])) {
    if (cued.has(`${time}/${index}`)) continue;
    cued.add(`${time}/${index}`);
    cuePoints.push(...element(Id.CuePoint, [...element(Id.CueTime, uintBytes(Math.max(0, time))),
      ...element(Id.CueTrackPositions, [...element(Id.CueTrack, uintBytes(track.number)),
        ...element(Id.CueClusterPosition, uintBytes(clusterPositions[index]))])]));
  }
  const cues = element(Id.Cues, cuePoints);
  const seekHead = element(Id.SeekHead, [...seek(Id.Info, infoPosition), ...seek(Id.Tracks, tracksPosition), ...seek(Id.Cues, cuesPosition)]);
  const segmentSize = cuesPosition + cues.length;
  return [
    bytes.subarray(header.start, header.end),
    new Uint8Array([...idBytes(Id.Segment), ...sizeBytes(segmentSize)]),
    new Uint8Array(seekHead),
    ...front.map((part) => new Uint8Array(part)),
    ...clusterParts,
    new Uint8Array(cues),
  ];
}
