// The first frame after a layout is transmitted and placed as image `imageId_` (a paletted PNG at
// the exact pixel size it is shown, the cursor left where it is); every later frame is one edit
// of that image's root frame, covering the box of pixels that changed. Deleting and sending
// again, or replacing the image by id, leaves the window black between the two; editing never
// does, and costs only the changed box. Each chunk of an edit repeats a=f,r=1: with only m= kitty
// answers OK and changes nothing, and without r=1 it adds animation frames.
//
// Scattered changes (a pixel fade) make a box as large as the picture of which few pixels
// changed: then the edit leaves its unchanged pixels transparent, in an index the changed ones do
// not use, and kitty blends it over what it holds. The runs of that one index cost almost nothing
// once deflated, so the edit costs about what changed.
#include "platform/display/terminal/kitty_picture.h"

#include "platform/display/terminal/base64.h"
#include "platform/display/terminal/paletted_png.h"
#include "platform/display/terminal/unchanged_pixels.h"

namespace platform {
namespace {

constexpr std::size_t ChunkSize = 4096;  // The protocol's largest payload per escape code.

// `keys` on the first chunk, `continuation` on the others, m=1 on all but the last.
void AppendChunked(std::string_view payload, std::string_view keys, std::string_view continuation, std::string& out) {
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(ChunkSize, payload.size() - at);
    const bool more = at + length < payload.size();
    out += "\x1b_G";
    out += at == 0 ? keys : continuation;
    if (!(at == 0 ? keys : continuation).empty()) out += ',';
    out += more ? "m=1;" : "m=0;";
    out += payload.substr(at, length);
    out += "\x1b\\";
    at += length;
  } while (at < payload.size());
}

}  // namespace

void KittyPicture::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  scale_.emplace(layout.pixelWidth, layout.pixelHeight);
  pixels_.resize(static_cast<std::size_t>(scale_->Width()) * scale_->Height());
  shown_.assign(pixels_.size(), 0);
  placed_ = false;
}

void KittyPicture::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (!scale_) return;
  const PixelBox box = placed_ ? scale_->Covering(changed) : PixelBox{0, 0, scale_->Width(), scale_->Height()};
  if (box.Empty()) return;
  scale_->Scale(screen, box, pixels_.data());
  const int transparent = placed_ ? MarkUnchanged(pixels_.data(), box, shown_, scale_->Width()) : -1;
  png_.clear();
  AppendPalettedPng(pixels_.data(), box.width, box.height, palette, png_, transparent);
  payload_.clear();
  AppendBase64(png_, payload_);
  const std::string id = std::to_string(imageId_);
  if (!placed_) {
    shown_ = pixels_;
    if (placedOnce_) out += ClosingBytes();
    AppendCursorTo(out, layout_.row, layout_.column);
    AppendChunked(payload_, "a=T,i=" + id + ",p=1,q=2,C=1,f=100", "q=2", out);
    placed_ = placedOnce_ = true;
    return;
  }
  // Opaque edits replace; an edit with transparent pixels is blended over what is there.
  const std::string keys = "a=f,r=1,i=" + id + ",q=2," + (transparent < 0 ? "X=1," : "") +
                           "f=100,x=" + std::to_string(box.left) + ",y=" + std::to_string(box.top);
  AppendChunked(payload_, keys, "a=f,r=1,q=2", out);
}

std::string KittyPicture::ClosingBytes() const {
  if (!placedOnce_) return {};
  return "\x1b_Ga=d,d=I,i=" + std::to_string(imageId_) + ",q=2\x1b\\";
}

}  // namespace platform
