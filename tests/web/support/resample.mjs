// Reference scalings of an R G B A picture, to tell from a screenshot how the browser scaled it.

// Each target pixel takes the source pixel under its centre.
export function nearest(source, width, height, toWidth, toHeight) {
  const out = new Uint8Array(toWidth * toHeight * 4);
  for (let y = 0; y < toHeight; ++y) {
    const sy = Math.min(height - 1, Math.floor((y + 0.5) * height / toHeight));
    for (let x = 0; x < toWidth; ++x) {
      const sx = Math.min(width - 1, Math.floor((x + 0.5) * width / toWidth));
      out.set(source.subarray((sy * width + sx) * 4, (sy * width + sx) * 4 + 4), (y * toWidth + x) * 4);
    }
  }
  return out;
}

// Each target pixel interpolated between the four source pixels around its centre, edges clamped.
export function bilinear(source, width, height, toWidth, toHeight) {
  const out = new Uint8Array(toWidth * toHeight * 4);
  const along = (i, from, to) => {
    const s = Math.min(Math.max((i + 0.5) * from / to - 0.5, 0), from - 1);
    const low = Math.floor(s);
    return [low, Math.min(low + 1, from - 1), s - low];
  };
  for (let y = 0; y < toHeight; ++y) {
    const [y0, y1, fy] = along(y, height, toHeight);
    for (let x = 0; x < toWidth; ++x) {
      const [x0, x1, fx] = along(x, width, toWidth);
      for (let c = 0; c < 4; ++c) {
        const at = (px, py) => source[(py * width + px) * 4 + c];
        const top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
        const bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
        out[(y * toWidth + x) * 4 + c] = Math.round(top + (bottom - top) * fy);
      }
    }
  }
  return out;
}

// The mean difference per colour channel between two R G B A pictures of one size.
export function meanDifference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i += 4) {
    sum += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
  }
  return sum / (a.length / 4 * 3);
}

// The rectangle (x, y, width, height) of a larger R G B A picture.
export function crop(source, sourceWidth, x, y, width, height) {
  const out = new Uint8Array(width * height * 4);
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * sourceWidth + x) * 4;
    out.set(source.subarray(from, from + width * 4), row * width * 4);
  }
  return out;
}
