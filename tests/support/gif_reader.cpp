// giflib reader for the tests: DGifSlurp, then each image drawn over the previous canvas.
#include "support/gif_reader.h"

#include <gif_lib.h>  // Required for: DGifOpen(), DGifSlurp(), GifFileType, DGifCloseFile()

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {
namespace {

// giflib keeps an application extension's identifier and its data as two neighbouring blocks, so
// the loop tests pairs and stops one short of the end. The data is a 1 followed by the loop count,
// low byte first: 1,0,0 gives true, 1,5,0 gives false. The first matching pair decides; with no
// pair the answer is false.
bool IsLoopForever(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
        data.ByteCount == 3 && data.Bytes[0] == 1) {
      return data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  return false;
}

struct GifBytes {
  std::string bytes;
  std::size_t at = 0;
};

// The callback giflib pulls its input through; UserData is the GifBytes handed to DGifOpen. Near
// the end it gives what is left: asked for 16 bytes with 10 remaining, it copies 10 and returns
// 10, then 0 from there on.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int count) {
  GifBytes& source = *static_cast<GifBytes*>(gif->UserData);
  const std::size_t taken = std::min(static_cast<std::size_t>(count), source.bytes.size() - source.at);
  std::memcpy(out, source.bytes.data() + source.at, taken);
  source.at += taken;
  return static_cast<int>(taken);
}

}  // namespace

std::int64_t AnimatedGif::TotalCentis() const {
  std::int64_t total = 0;
  for (const GifFrame& frame : frames) total += frame.delayCentis;
  return total;
}

AnimatedGif ReadAnimatedGif(const std::filesystem::path& path) {
  AnimatedGif result;
  // Read whole by a stream, which takes any path on every system, and decoded from memory.
  std::ifstream file(path, std::ios::binary);
  GifBytes source{std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())};
  // A file that did not open leaves no bytes: the signature is then empty and DGifOpen fails
  // below.
  result.signature = source.bytes.substr(0, 6);
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
  if (!gif) throw std::runtime_error("cannot open " + path.string());
  if (DGifSlurp(gif) == GIF_ERROR) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot decode " + path.string());
  }
  result.width = gif->SWidth;
  result.height = gif->SHeight;
  if (gif->SColorMap) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      result.palette.push_back({c.Red, c.Green, c.Blue});
    }
  }
  // giflib attaches extensions to the image that follows them, so a loop extension ahead of the
  // first image is found there.
  if (gif->ImageCount > 0) result.loopsForever = IsLoopForever(gif->SavedImages[0]);
  // Declared outside the loop so that pixels a frame does not paint keep their value from the
  // frame before.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    GifFrame frame;
    frame.box = {desc.Left, desc.Top, desc.Width, desc.Height};
    GraphicsControlBlock control;
    // Without a control block the defaults stay, and a transparent value of -1 equals no index
    // from 0 to 255.
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delayCentis = control.DelayTime;
      frame.transparent = control.TransparentColor;
      frame.disposal = control.DisposalMode;
    }
    // Must come before the pixel loop, which writes to the canvas unchecked.
    if (desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > gif->SWidth ||
        desc.Top + desc.Height > gif->SHeight) {
      DGifCloseFile(gif, &error);
      throw std::runtime_error(path.string() + ": an image lies outside the screen");
    }
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        // The raster is packed to the image's own width, the canvas to the screen's. On an
        // 800-wide screen, pixel (2, 1) of an image at (10, 5) goes to 6 * 800 + 12 = 4812.
        const std::uint8_t index = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
        if (index == frame.transparent) continue;
        canvas[static_cast<std::size_t>(desc.Top + y) * gif->SWidth + desc.Left + x] = index;
      }
    }
    frame.canvas = canvas;
    result.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return result;
}

}  // namespace testing_support
