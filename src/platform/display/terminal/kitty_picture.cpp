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
//
// Where kitty runs on the same machine and reads the frame file, an edit is instead the box's
// colours written raw into the file, and the command names the file, the slot's offset and size.
// Neither side compresses anything, and kitty no longer decodes a PNG per frame: during the pixel
// fade that is what bounds its frames a second. A slot is written again only once the frame it
// held is drawn (the terminal's answer after it says that kitty has read it); where none is free,
// the edit goes as a PNG, which is always right, since `shown_` follows both kinds of edit.
#include "platform/display/terminal/kitty_picture.h"

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the stores past the caches
#endif

#include <algorithm>
#include <bit>
#include <cstring>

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

// Copies a row into the file. The file is written once a frame and read by kitty, in another
// process and most likely on another core: an ordinary store would first fetch each line only to
// overwrite it, and that fetch was nine tenths of the time. Where SSE2 has them, the stores go past
// the caches, 16 aligned bytes at a time.
void CopyPast(std::uint8_t* out, const std::uint8_t* in, std::size_t size) {
#if defined(__SSE2__)
  const std::size_t head = std::min(size, (16 - reinterpret_cast<std::uintptr_t>(out) % 16) % 16);
  std::memcpy(out, in, head);
  std::size_t at = head;
  for (; at + 16 <= size; at += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)));
  }
  std::memcpy(out + at, in + at, size - at);
#else
  std::memcpy(out, in, size);
#endif
}

// `width` x `height` indices as their colours, three bytes each, row by row into `out`, through
// `row` (a row's colours, kept in the cache). A row like the one above it (as scaling repeats
// rows, and as plain areas are) is copied again; the others take four pixels at a time, packed
// into twelve bytes.
void WriteColors(const std::uint8_t* indices, int width, int height, const Palette& palette,
                 std::vector<std::uint8_t>& row, std::uint8_t* out) {
  std::array<std::uint32_t, 256> colors;  // R, G, B in the low three bytes, in memory order.
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::array<std::uint8_t, 4> bytes = {palette[i].r, palette[i].g, palette[i].b, 0};
    std::memcpy(&colors[i], bytes.data(), 4);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  row.resize(rowBytes);
  for (int y = 0; y < height; ++y, indices += width, out += rowBytes) {
    if (y == 0 || std::memcmp(indices, indices - width, width) != 0) {
      int x = 0;
      std::uint8_t* at = row.data();
      if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4, at += 12) {
          const std::uint64_t a = colors[indices[x]], b = colors[indices[x + 1]], c = colors[indices[x + 2]],
                              d = colors[indices[x + 3]];
          // Two stores from registers: a word built in memory and read back across its parts
          // would wait for each store to land.
          const std::uint64_t first = a | b << 24 | c << 48;
          const std::uint32_t last = static_cast<std::uint32_t>(c >> 16 | d << 8);
          std::memcpy(at, &first, 8);
          std::memcpy(at + 8, &last, 4);
        }
      }
      for (; x < width; ++x, at += 3) std::memcpy(at, &colors[indices[x]], 3);
    }
    CopyPast(out, row.data(), rowBytes);
  }
#if defined(__SSE2__)
  _mm_sfence();  // The stores past the caches are all done before the command names them.
#endif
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
  ++framesWritten_;
  if (!scale_) return;
  const PixelBox box = placed_ ? scale_->Covering(changed) : PixelBox{0, 0, scale_->Width(), scale_->Height()};
  if (box.Empty()) return;
  scale_->Scale(screen, box, pixels_.data());
  if (placed_ && file_ && EditThroughFile(box, palette, out)) return;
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

void KittyPicture::FrameDrawn() {
  if (framesDrawn_ < framesWritten_) ++framesDrawn_;
}

bool KittyPicture::EditThroughFile(const PixelBox& box, const Palette& palette, std::string& out) {
  int slot = 0;
  while (slot < KittyFrameFile::Slots && slotFrames_[slot] > framesDrawn_) ++slot;
  const std::size_t bytes = static_cast<std::size_t>(box.width) * box.height * 3;
  if (slot == KittyFrameFile::Slots || !file_->Reserve(bytes)) return false;
  slotFrames_[slot] = framesWritten_;
  const std::uint8_t* row = pixels_.data();
  for (int y = box.top; y < box.top + box.height; ++y, row += box.width) {
    std::memcpy(shown_.data() + static_cast<std::size_t>(y) * scale_->Width() + box.left, row, box.width);
  }
  WriteColors(pixels_.data(), box.width, box.height, palette, rowColors_, file_->Slot(slot));
  out += "\x1b_Ga=f,r=1,i=" + std::to_string(imageId_) + ",q=2,X=1,t=f,f=24,s=" + std::to_string(box.width) +
         ",v=" + std::to_string(box.height) + ",x=" + std::to_string(box.left) + ",y=" + std::to_string(box.top) +
         ",O=" + std::to_string(file_->Offset(slot)) + ",S=" + std::to_string(bytes) + ";";
  out += file_->EncodedPath();
  out += "\x1b\\";
  return true;
}

std::string KittyPicture::ClosingBytes() const {
  if (!placedOnce_) return {};
  return "\x1b_Ga=d,d=I,i=" + std::to_string(imageId_) + ",q=2\x1b\\";
}

}  // namespace platform
