// A changed frame is sent whole, as one image over the last: terminals keep every sixel image
// that is still partly visible, and many small ones pile up until the terminal stops drawing
// or falls behind. A whole image hides the one before it entirely.
#include "platform/display/terminal/sixel_picture.h"

namespace platform {

void SixelPicture::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  scale_.emplace(layout.pixelWidth, layout.pixelHeight);
  pixels_.resize(static_cast<std::size_t>(scale_->Width()) * scale_->Height());
}

void SixelPicture::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || !scale_) return;
  const PixelBox whole{0, 0, scale_->Width(), scale_->Height()};
  scale_->Scale(screen, whole, pixels_.data());
  AppendCursorTo(out, layout_.row, layout_.column);
  encoder_.Encode(pixels_.data(), whole.width, whole.height, palette, out);
}

}  // namespace platform
