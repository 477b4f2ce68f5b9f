// The peer we measure against: an 800x600 8-bit SDL surface drawn into by SDL2_gfx through
// SDL's software renderer.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace bench {

class SdlGfxCanvas {
 public:
  SdlGfxCanvas();  // Throws std::runtime_error when SDL cannot make the surface or renderer.
  ~SdlGfxCanvas();
  SdlGfxCanvas(const SdlGfxCanvas&) = delete;
  SdlGfxCanvas& operator=(const SdlGfxCanvas&) = delete;

  void Line(int x1, int y1, int x2, int y2, std::uint32_t abgr);  // lineColor
  void Circle(int x, int y, int radius, std::uint32_t abgr);      // circleColor
  const std::uint8_t* Pixels() const;                            // For a sanity check of the output.

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// SDL2_gfx's colour word for palette index `index` of our palette: red in the low byte, opaque.
std::uint32_t GfxColorOf(int index);

}  // namespace bench
