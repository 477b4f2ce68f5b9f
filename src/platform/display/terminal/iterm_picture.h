// Frames as iTerm2 inline images: a paletted PNG of the whole picture at the size it is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/terminal/picture_scale.h"
#include "platform/display/terminal/picture_writer.h"

namespace platform {

class ItermPicture final : public PictureWriter {
 public:
  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;

 private:
  PictureLayout layout_;
  std::optional<PictureScale> scale_;
  std::vector<std::uint8_t> pixels_;
  std::string png_;
};

}  // namespace platform
