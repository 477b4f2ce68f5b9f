// Records a canvas as the visitor sees the demo, at the wall clock's pace the demo keeps, into a
// WebM video (MediaRecorder), and downloads it when the recording stops, with the length and the
// seek points the recorder leaves out added (webm_cues.js).
import { download } from './download.js';
import { addDurationAndCues } from './webm_cues.js';

const Types = ['video/webm;codecs=vp8', 'video/webm;codecs=vp9', 'video/webm'];
const FramesPerSecond = 60;

// The recording as a file players can seek in; as recorded when it cannot be read.
async function seekable(blob) {
  const parts = addDurationAndCues(new Uint8Array(await blob.arrayBuffer()));
  return parts ? new Blob(parts, { type: 'video/webm' }) : blob;
}

export class CanvasRecorder {
  // `onChange(recording)` hears every start and stop.
  constructor(onChange) {
    this.onChange = onChange;
    this.recorder = null;
    this.count = 0;
  }

  static supported() {
    return typeof MediaRecorder === 'function' && typeof HTMLCanvasElement.prototype.captureStream === 'function' &&
      Types.some((type) => MediaRecorder.isTypeSupported(type));
  }

  get recording() {
    return this.recorder !== null;
  }

  start(canvas) {
    if (this.recorder) return;
    const stream = canvas.captureStream(FramesPerSecond);
    const mimeType = Types.find((type) => MediaRecorder.isTypeSupported(type));
    const recorder = new MediaRecorder(stream, { mimeType, videoBitsPerSecond: 8_000_000 });
    const parts = [];
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) parts.push(event.data);
    };
    recorder.onstop = () => {
      for (const track of stream.getTracks()) track.stop();
      const name = `dromb-${String(++this.count).padStart(4, '0')}.webm`;
      const recorded = new Blob(parts, { type: 'video/webm' });
      seekable(recorded).catch(() => recorded).then((file) => download(file, name));
    };
    recorder.start(1000);  // A part each second, so a long recording is not held as one piece.
    this.recorder = recorder;
    this.onChange(true);
  }

  stop() {
    if (!this.recorder) return;
    this.recorder.stop();
    this.recorder = null;
    this.onChange(false);
  }
}
