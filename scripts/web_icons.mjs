// The page's icon, drawn from one list of shapes: as SVG for browsers, and as indexed PNGs of
// 192 and 512 pixels for the app's install (one of them "maskable": the shapes kept inside the
// middle circle that every platform's mask leaves whole).
import { encodeIndexedPng } from '../web/indexed_png.js';

// A black screen with bars of the palette's first colours and a block cursor, on 64 by 64 units.
const Size = 64;
const Background = '#000000';
const Shapes = [
  { x: 8, y: 10, width: 48, height: 6, colour: '#0000aa' },
  { x: 8, y: 18, width: 48, height: 6, colour: '#00aa00' },
  { x: 8, y: 26, width: 48, height: 6, colour: '#00aaaa' },
  { x: 8, y: 34, width: 48, height: 6, colour: '#aa0000' },
  { x: 8, y: 42, width: 48, height: 6, colour: '#aa00aa' },
  { x: 8, y: 50, width: 8, height: 6, colour: '#ffffff' },
];
// A maskable icon's mask may cut all but a circle of 40% of its width around the middle: the
// shapes, whose farthest corner is 52% of the width from the middle, are shrunk to fit.
const MaskableShrink = 0.75;

export function iconSvg() {
  const shapes = Shapes.map((s) => `  <rect x="${s.x}" y="${s.y}" width="${s.width}" height="${s.height}" fill="${s.colour}"/>`);
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${Size} ${Size}" width="${Size}" height="${Size}">`,
    '  <!-- The page\'s icon: a black screen with bars of the palette\'s first colours and a block cursor. -->',
    `  <rect width="${Size}" height="${Size}" rx="6" fill="${Background}"/>`,
    ...shapes,
    '</svg>',
    '',
  ].join('\n');
}

const rgb = (colour) => [1, 3, 5].map((at) => Number.parseInt(colour.slice(at, at + 2), 16));

// Resolves to the PNG's bytes: `pixels` wide and high, each pixel the shape under its centre.
export async function iconPng(pixels, maskable = false) {
  const colours = [Background, ...Shapes.map((shape) => shape.colour)];
  const palette = Uint8Array.from(colours.flatMap(rgb));
  const indices = new Uint8Array(pixels * pixels);
  const shrink = maskable ? MaskableShrink : 1;
  for (let y = 0; y < pixels; ++y) {
    const v = Size / 2 + (((y + 0.5) / pixels) * Size - Size / 2) / shrink;
    for (let x = 0; x < pixels; ++x) {
      const u = Size / 2 + (((x + 0.5) / pixels) * Size - Size / 2) / shrink;
      const shape = Shapes.findIndex((s) => u >= s.x && u < s.x + s.width && v >= s.y && v < s.y + s.height);
      indices[y * pixels + x] = shape + 1;
    }
  }
  const blob = await encodeIndexedPng(pixels, pixels, indices, palette);
  return new Uint8Array(await blob.arrayBuffer());
}
