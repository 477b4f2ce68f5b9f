// A changed frame is one image of the cells that hold the changed pixels. Where the terminal lays
// an image over the last (xterm), the pixels that did not change are left transparent, so that
// the image costs about what changed; elsewhere it is opaque, since mlterm, for one, shows its own
// background through transparent pixels. Terminals keep every image that is still partly visible,
// and thousands of small ones pile up until the terminal stops drawing or falls behind; so every
// so often an update goes out opaque and as wide as the picture, hiding every image before it in
// its rows. It is only as tall as the change, since a slow link gets its frames in bands of rows
// and a whole picture at once would keep it busy for seconds.
#include "platform/display/terminal/sixel_picture.h"

#include <algorithm>

#include "platform/display/terminal/unchanged_pixels.h"


namespace platform {
namespace {

constexpr int UpdatesBetweenWholeFrames = 60;  // About a second of animation.

int RoundDown(int value, int step) { return value / step * step; }
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

void SixelPicture::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  scale_.emplace(layout.pixelWidth, layout.pixelHeight);
  pixels_.resize(static_cast<std::size_t>(scale_->Width()) * scale_->Height());
  if (overlays_) shown_.assign(pixels_.size(), 0);
  drawn_ = false;
}

void SixelPicture::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || !scale_) return;
  const bool first = !drawn_;
  const bool opaque = first || ++updatesSinceWhole_ >= UpdatesBetweenWholeFrames;
  PixelBox box{0, 0, scale_->Width(), scale_->Height()};
  if (!first) {
    // An image starts at a cell's top left corner: the box grows to whole cells.
    const PixelBox covering = scale_->Covering(changed);
    if (covering.Empty()) return;
    box.left = RoundDown(covering.left, layout_.cellWidth);
    box.top = RoundDown(covering.top, layout_.cellHeight);
    box.width = std::min(RoundUp(covering.left + covering.width, layout_.cellWidth), scale_->Width()) - box.left;
    box.height = std::min(RoundUp(covering.top + covering.height, layout_.cellHeight), scale_->Height()) - box.top;
    if (opaque) {
      box.left = 0;
      box.width = scale_->Width();
    }
  }
  scale_->Scale(screen, box, pixels_.data());
  int transparent = -1;
  if (opaque) {
    if (overlays_) {
      for (int y = 0; y < box.height; ++y) {
        std::copy_n(pixels_.data() + static_cast<std::ptrdiff_t>(y) * box.width, box.width,
                    shown_.data() + static_cast<std::ptrdiff_t>(box.top + y) * scale_->Width());
      }
    }
    drawn_ = true;
    updatesSinceWhole_ = 0;
  } else if (overlays_) {
    transparent = MarkUnchanged(pixels_.data(), box, shown_, scale_->Width());
  }
  AppendCursorTo(out, layout_.row + box.top / layout_.cellHeight, layout_.column + box.left / layout_.cellWidth);
  encoder_.Encode(pixels_.data(), box.width, box.height, palette, out, transparent);
}

}  // namespace platform
