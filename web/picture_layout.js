// Where the picture goes and how it is scaled, from the room it has: whole-pixel blocks at their
// own size in a window while they fill most of the room; otherwise, and in fullscreen, the
// largest 4:3 size that fits, reached by the sharp rule (blocks of a whole number of device
// pixels in the canvas, smoothed only for the last step).
import { Height, Width } from './screen_painter.js';

// Whole-pixel blocks are kept while they fill this share of the room's width.
const WholePixelShare = 0.75;

// `roomWidth` and `roomHeight` in CSS pixels, `ratio` device pixels per CSS pixel. Returns
// { mode: 'whole' or 'sharp', scale: device pixels per demo pixel in the canvas, width, height in
// CSS pixels }.
export function choosePictureLayout(roomWidth, roomHeight, ratio, fullscreen) {
  const fitWidth = Math.min(roomWidth, roomHeight * Width / Height);
  const whole = Math.floor(fitWidth * ratio / Width);
  const keepWhole = !fullscreen && whole >= 1 && whole * Width >= WholePixelShare * fitWidth * ratio;
  const width = keepWhole ? whole * Width / ratio : fitWidth;
  // A hair over the exact product, so that a whole factor met exactly is not lost to rounding.
  const scale = Math.max(1, Math.floor(width * ratio / Width + 1e-9));
  return { mode: keepWhole ? 'whole' : 'sharp', scale, width, height: width * Height / Width };
}
