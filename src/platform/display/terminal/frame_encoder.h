// Turns frames into the bytes that draw them on the terminal, in the chosen output mode.
#pragma once

#include <memory>
#include <string>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/display/terminal/picture_writer.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/palette.h"
#include "platform/raster/surface.h"

namespace platform {

class FrameEncoder {
 public:
  // `environment` (NAME=value, null-terminated, like environ) picks the terminal's own sequences.
  FrameEncoder(OutputMode mode, char** environment);

  OutputMode Mode() const { return mode_; }
  // Fits the picture to the terminal; images also to the largest one it takes (0: no limit).
  void Fit(const TerminalSize& size, int maxImageWidth = 0, int maxImageHeight = 0);
  void SetLayout(const PictureLayout& layout);  // Where the picture goes; the next frame is drawn whole.
  const PictureLayout& Layout() const { return layout_; }

  // Appends the bytes that draw `screen`, of which only `changed` differs from the last frame.
  void Encode(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out);
  // The whole frame, as the first after a layout.
  void Encode(const Surface& screen, const Palette& palette, std::string& out) {
    Encode(screen, palette, WholeScreen, out);
  }
  // What removes the picture from the terminal's memory at the end: kitty keeps its images.
  std::string ClosingBytes() const { return writer_->ClosingBytes(); }

 private:
  OutputMode mode_;
  PictureLayout layout_;
  bool fresh_ = true;  // Nothing drawn since the layout: the next frame goes whole.
  std::unique_ptr<PictureWriter> writer_;
};

}  // namespace platform
