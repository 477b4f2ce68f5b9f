// Frames as sixel images of the indexed frame, at the exact size they are shown.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/terminal/picture_scale.h"
#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/sixel_encoder.h"

namespace platform {

class SixelPicture final : public PictureWriter {
 public:
  // `overlays`: the terminal lays each image over what it shows, through its transparent pixels.
  explicit SixelPicture(bool overlays) : overlays_(overlays) {}

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;

 private:
  bool overlays_;
  PictureLayout layout_;
  std::optional<PictureScale> scale_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> shown_;  // The picture as the terminal shows it, kept where it overlays.
  int updatesSinceWhole_ = 0;
  bool drawn_ = false;  // The whole picture went out since the layout.
  SixelEncoder encoder_;
};

}  // namespace platform
