// giflib reader for the tests: DGifSlurp, then each image drawn over the previous canvas.
#include "support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

// Decodes a whole GIF with giflib and replays its images onto one canvas, storing a full copy of
// the screen after each image. ReadAnimatedGif reads the signature straight from the file, then
// takes size, palette, loop flag and frames from the decoded structure. IsLoopForever looks for
// the loop extension among the blocks giflib attached to the first image. The giflib handle is
// closed on each way out once it has been opened.
bool IsLoopForever(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
        data.ByteCount == 3 && data.Bytes[0] == 1) {
      // The two bytes are the low and high halves of the loop count, so 1,0,0 means endless and
      // 1,5,0 means a count of 5.
      return data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  return false;
}

}  // namespace

std::int64_t AnimatedGif::TotalCentis() const {
  std::int64_t total = 0;
  for (const GifFrame& frame : frames) total += frame.delayCentis;
  return total;
}

AnimatedGif ReadAnimatedGif(const std::filesystem::path& path) {
  AnimatedGif result;
  {
    std::ifstream file(path, std::ios::binary);
    char signature[6] = {};
    file.read(signature, sizeof signature);
    // gcount keeps only the bytes really read, so a file shorter than six bytes gives a shorter
    // signature.
    result.signature.assign(signature, static_cast<std::size_t>(file.gcount()));
  }
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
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
  // SavedImages[0] exists only when there is at least one image.
  if (gif->ImageCount > 0) result.loopsForever = IsLoopForever(gif->SavedImages[0]);
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    GifFrame frame;
    frame.box = {desc.Left, desc.Top, desc.Width, desc.Height};
    GraphicsControlBlock control;
    // Without a control block the frame keeps its defaults: no delay, and -1 for transparent index
    // and disposal.
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delayCentis = control.DelayTime;
      frame.transparent = control.TransparentColor;
      frame.disposal = control.DisposalMode;
    }
    // Checked before the pixel loops, which index the canvas without any test of their own.
    if (desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > gif->SWidth ||
        desc.Top + desc.Height > gif->SHeight) {
      DGifCloseFile(gif, &error);
      throw std::runtime_error(path.string() + ": an image lies outside the screen");
    }
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const std::uint8_t index = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
        // Transparent pixels let the earlier canvas show through. A transparent value of -1 never
        // equals an 8-bit index, so such a frame paints every pixel.
        if (index == frame.transparent) continue;
        canvas[static_cast<std::size_t>(desc.Top + y) * gif->SWidth + desc.Left + x] = index;
      }
    }
    // A copy, because the next image is drawn over this same canvas.
    frame.canvas = canvas;
    result.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return result;
}

}  // namespace testing_support
