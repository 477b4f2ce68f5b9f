// The window's sharp rule, for a picture shown at exactly width x height device pixels: one
// nearest-neighbour step where that is an exact multiple of the screen, else whole-factor blocks
// to the next multiple at or above it, then smoothly down to the exact size. The same arithmetic
// as the window's (picture_placement.cpp and picture_scaler.cpp), which the browser tests hold
// the page's picture to.
export const Width = 800;
export const Height = 600;
const MaxUpscale = 8;  // As the window's: beyond it the blocks' picture grows past what GPUs take.

// { upscale, smooth }: blocks of `upscale` pixels first, then a smooth step, or one nearest step.
export function sharpSteps(width, height) {
  const exactMultiple = width % Width === 0 && height === Math.floor(width / 4) * 3;
  if (exactMultiple) return { upscale: 1, smooth: false };
  return { upscale: Math.min(Math.max(Math.ceil(width / Width), 1), MaxUpscale), smooth: true };
}

// One tap per output coordinate along an axis: out[2i] the screen coordinate output pixel i
// shows, out[2i + 1] the weight (0..255, of 256) of the next screen coordinate blended into it.
// Output pixel i's centre lies at (i + 1/2) * upscaled / placeSize - 1/2 in the pixels of the
// picture upscaled by the whole factor; the two upscaled pixels around it are blended by
// distance, which mixes two screen pixels only where one block meets the next.
export function axisTaps(screenSize, placeSize, upscale, smooth) {
  const taps = new Int32Array(2 * Math.max(placeSize, 0));
  const place2 = 2 * placeSize;
  const upscaled = screenSize * upscale;
  for (let i = 0; i < placeSize; ++i) {
    if (!smooth) {
      taps[2 * i] = Math.min(Math.floor((2 * i + 1) * screenSize / place2), screenSize - 1);
      continue;
    }
    const numerator = (2 * i + 1) * upscaled - placeSize;
    let pixel = numerator < 0 ? 0 : Math.floor(numerator / place2);
    let remainder = numerator < 0 ? 0 : numerator - pixel * place2;
    if (pixel >= upscaled - 1) {
      pixel = upscaled - 1;
      remainder = 0;
    }
    let first = Math.floor(pixel / upscale);
    let weight = 0;
    if ((pixel + 1) % upscale === 0) weight = Math.floor((remainder * 256 + placeSize) / place2);
    if (weight >= 256) {
      ++first;
      weight = 0;
    }
    taps[2 * i] = first;
    taps[2 * i + 1] = weight;
  }
  return taps;
}
