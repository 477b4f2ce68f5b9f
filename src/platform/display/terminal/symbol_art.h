// Character art through chafa, with its full set of block and border symbols.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_writer.h"

struct ChafaCanvas;
struct ChafaTermInfo;

namespace platform {

class SymbolArt final : public PictureWriter {
 public:
  // `environment` (NAME=value, null-terminated, like environ) picks the terminal's own sequences.
  SymbolArt(ColorDepth colors, char** environment);
  ~SymbolArt() override;
  SymbolArt(const SymbolArt&) = delete;
  SymbolArt& operator=(const SymbolArt&) = delete;

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;

 private:
  ColorDepth colors_;
  PictureLayout layout_;
  ChafaTermInfo* termInfo_ = nullptr;
  ChafaCanvas* canvas_ = nullptr;
  std::vector<std::uint32_t> pixels_;  // The frame as 32-bit pixels, opaque.
};

}  // namespace platform
