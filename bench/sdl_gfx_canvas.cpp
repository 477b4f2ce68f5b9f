// Sets up SDL2_gfx on an indexed surface with our palette, so both sides write the same bytes.
#include "sdl_gfx_canvas.h"

#include <SDL.h>  // Required for: SDL_CreateRGBSurfaceWithFormat(), SDL_CreateSoftwareRenderer()
#include <SDL2_gfxPrimitives.h>  // Required for: lineColor(), circleColor()

#include <stdexcept>
#include <string>

#include "platform/raster/palette.h"

namespace bench {

SdlGfxCanvas::SdlGfxCanvas() {
  // At 8 bits indexed, each pixel is one byte holding a palette index, not a colour.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 8, SDL_PIXELFORMAT_INDEX8);
  if (!surface_) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
  SDL_Color colors[256];
  const platform::Palette& palette = platform::DefaultPalette();
  for (int i = 0; i < 256; ++i) {
    const platform::Rgb c = palette[static_cast<std::size_t>(i)];
    colors[i] = SDL_Color{c.r, c.g, c.b, 255};
  }
  // Drawing calls pass RGB colours, which SDL maps to the closest palette entry, so the palette
  // must be loaded before anything is drawn.
  SDL_SetPaletteColors(surface_->format->palette, colors, 0, 256);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) throw std::runtime_error(std::string("SDL software renderer: ") + SDL_GetError());
}

// The renderer draws into the surface, so it is destroyed first.
SdlGfxCanvas::~SdlGfxCanvas() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlGfxCanvas::Line(int x1, int y1, int x2, int y2, std::uint32_t abgr) {
  // Coordinates must fit 16 signed bits, -32768 to 32767; a larger value would wrap to another
  // place.
  lineColor(renderer_, static_cast<Sint16>(x1), static_cast<Sint16>(y1), static_cast<Sint16>(x2),
            static_cast<Sint16>(y2), abgr);
}

void SdlGfxCanvas::Circle(int x, int y, int radius, std::uint32_t abgr) {
  circleColor(renderer_, static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Sint16>(radius), abgr);
}

// The pointer belongs to the surface and is valid only while this canvas lives.
const std::uint8_t* SdlGfxCanvas::Pixels() const { return static_cast<const std::uint8_t*>(surface_->pixels); }

std::uint32_t GfxColorOf(int index) {
  // The mask keeps the look-up within 256 entries: 256 becomes 0 and -1 becomes 255.
  const platform::Rgb c = platform::DefaultPalette()[static_cast<std::size_t>(index & 0xFF)];
  // For example, r=255, g=128, b=0 packs to 0xFF0080FF.
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.r};
}

}  // namespace bench
