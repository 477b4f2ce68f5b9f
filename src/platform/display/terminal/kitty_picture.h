// Frames in kitty's graphics protocol: the picture placed once, then edited in place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/terminal/kitty_frame_file.h"
#include "platform/display/terminal/picture_scale.h"
#include "platform/display/terminal/picture_writer.h"

namespace platform {

class KittyPicture final : public PictureWriter {
 public:
  // With a `frameFile` that kitty reads, edits carry their pixels through it.
  explicit KittyPicture(unsigned imageId, std::unique_ptr<KittyFrameFile> frameFile = nullptr)
      : imageId_(imageId), file_(std::move(frameFile)) {}

  void SetLayout(const PictureLayout& layout) override;
  void Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) override;
  void FrameDrawn() override;
  std::string ClosingBytes() const override;

 private:
  // The edit of `box`, whose pixels are in `pixels_`, as raw colours in a free slot of the file;
  // false, sending nothing, where no slot is free or the file has no room.
  bool EditThroughFile(const PixelBox& box, const Palette& palette, std::string& out);

  unsigned imageId_;  // Ours alone: only this image is freed at the end.
  std::unique_ptr<KittyFrameFile> file_;
  std::uint64_t framesWritten_ = 0;
  std::uint64_t framesDrawn_ = 0;
  // The frame whose pixels each slot holds (counted from 1): the slot is free once it is drawn.
  std::array<std::uint64_t, KittyFrameFile::Slots> slotFrames_{};
  bool placed_ = false;
  bool placedOnce_ = false;  // Some image was placed: a new layout deletes it first.
  PictureLayout layout_;
  std::optional<PictureScale> scale_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> shown_;  // The picture as kitty holds it, at its own size.
  std::vector<std::uint8_t> rowColors_;  // One row of an edit through the file, as colours.
  std::string png_;
  std::string payload_;
};

}  // namespace platform
