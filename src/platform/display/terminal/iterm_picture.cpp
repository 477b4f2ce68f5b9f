// The protocol has no way to edit an image, so a changed frame is sent whole; its size is given
// in pixels so that the terminal draws it one to one.
#include "platform/display/terminal/iterm_picture.h"

#include "platform/display/terminal/base64.h"
#include "platform/display/terminal/paletted_png.h"

namespace platform {

void ItermPicture::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  scale_.emplace(layout.pixelWidth, layout.pixelHeight);
  pixels_.resize(static_cast<std::size_t>(scale_->Width()) * scale_->Height());
}

void ItermPicture::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || !scale_) return;
  const PixelBox whole{0, 0, scale_->Width(), scale_->Height()};
  scale_->Scale(screen, whole, pixels_.data());
  png_.clear();
  AppendPalettedPng(pixels_.data(), whole.width, whole.height, palette, png_);
  AppendCursorTo(out, layout_.row, layout_.column);
  out += "\x1b]1337;File=inline=1;size=" + std::to_string(png_.size()) + ";width=" + std::to_string(whole.width) +
         "px;height=" + std::to_string(whole.height) + "px;preserveAspectRatio=0:";
  AppendBase64(png_, out);
  out += '\a';
}

}  // namespace platform
