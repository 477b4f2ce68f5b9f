// Frames in kitty's graphics protocol: the picture placed once, then edited in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/terminal/picture_scale.h"
#include "platform/display/terminal/picture_writer.h"

namespace platform {

class KittyPicture final : public PictureWriter {
 public:
  explicit KittyPicture(unsigned imageId) : imageId_(imageId) {}

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;
  std::string ClosingBytes() const override;

 private:
  unsigned imageId_;  // Ours alone: only this image is freed at the end.
  bool placed_ = false;
  bool placedOnce_ = false;  // Some image was placed: a new layout deletes it first.
  PictureLayout layout_;
  std::optional<PictureScale> scale_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> shown_;  // The picture as kitty holds it, at its own size.
  std::string png_;
  std::string payload_;
};

}  // namespace platform
