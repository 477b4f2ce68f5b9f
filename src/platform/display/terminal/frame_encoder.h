// Turns a frame into the bytes that draw it on the terminal, through chafa.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

struct ChafaCanvas;
struct ChafaTermInfo;

namespace platform {

class FrameEncoder {
 public:
  // `environment` (NAME=value, null-terminated, like environ) picks the terminal's own sequences.
  FrameEncoder(OutputMode mode, char** environment);
  ~FrameEncoder();
  FrameEncoder(const FrameEncoder&) = delete;
  FrameEncoder& operator=(const FrameEncoder&) = delete;

  OutputMode Mode() const { return mode_; }
  void SetLayout(const PictureLayout& layout);  // Where the picture goes from now on.
  const PictureLayout& Layout() const { return layout_; }

  // Appends to `out` the bytes that draw the whole frame at the layout's cells.
  void Encode(const Surface& screen, const Palette& palette, std::string& out);
  // What removes the frames from the terminal's memory at the end: kitty keeps its images.
  std::string_view ClosingBytes() const;

 private:
  void MakeCanvas();

  OutputMode mode_;
  PictureLayout layout_;
  ChafaTermInfo* termInfo_ = nullptr;
  ChafaCanvas* canvas_ = nullptr;
  std::vector<std::uint32_t> pixels_;  // The frame as 32-bit pixels, opaque.
};

}  // namespace platform
