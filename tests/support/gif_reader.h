// Reads an animated GIF back with giflib and plays it onto a canvas, frame by frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"

namespace testing_support {

struct GifFrame {
  platform::ScreenBox box;  // Where the frame's image lies on the screen.
  int delayCentis = 0;
  int transparent = -1;              // -1 when the frame has no transparent index.
  int disposal = -1;                 // The graphics control block's disposal mode.
  std::vector<std::uint8_t> canvas;  // The whole screen once this frame is drawn, row-major.
};

struct AnimatedGif {
  std::string signature;  // The first six bytes of the file, "GIF89a" or "GIF87a".
  int width = 0;
  int height = 0;
  std::vector<platform::Rgb> palette;  // The global colour table.
  bool loopsForever = false;           // A NETSCAPE2.0 extension with a loop count of 0.
  std::vector<GifFrame> frames;

  std::int64_t TotalCentis() const;
};

AnimatedGif ReadAnimatedGif(const std::filesystem::path& path);  // Throws on anything giflib cannot read.

}  // namespace testing_support
