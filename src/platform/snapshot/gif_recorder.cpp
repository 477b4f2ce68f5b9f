// giflib writer for the recording: header, then each frame's changed box as soon as its delay is known.
#include "platform/snapshot/gif_recorder.h"

#include <gif_lib.h>  // Required for: EGifOpen(), EGifPutImageDesc(), EGifPutLine()

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/path_text.h"
#include "platform/raster/palette.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

constexpr VirtualNanos NanosPerCenti = 10 * NanosPerMilli;
constexpr ScreenBox OnePixel = {0, 0, 1, 1};  // Carries time when nothing changes.

// Frame boundaries are rounded, never the delays, so the rounding never adds up.
std::int64_t ToCentis(VirtualNanos elapsed) { return (elapsed + NanosPerCenti / 2) / NanosPerCenti; }

const char* GifReason(int code) {  // giflib has no text for codes it does not know.
  const char* text = GifErrorString(code);
  return text ? text : "unknown giflib error";
}

// An index that no changed pixel in the box takes, to mark the unchanged ones; -1 if every index is
// taken or nothing is unchanged. Transparency is exact only with such an index.
int UnusedIndex(const Surface& before, const Surface& after, const ScreenBox& box) {
  std::array<bool, 256> used{};
  bool anyUnchanged = false;
  for (int y = box.top; y < box.top + box.height; ++y) {
    const std::uint8_t* was = before.Row(y);
    const std::uint8_t* now = after.Row(y);
    for (int x = box.left; x < box.left + box.width; ++x) {
      if (was[x] == now[x]) {
        anyUnchanged = true;
      } else {
        used[now[x]] = true;
      }
    }
  }
  if (!anyUnchanged) return -1;
  for (int index = 255; index >= 0; --index) {
    if (!used[static_cast<std::size_t>(index)]) return index;
  }
  return -1;
}

}  // namespace

int GifRecorder::WriteToSink(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(length), sink->file);
  if (written != static_cast<std::size_t>(length) && sink->error == 0) sink->error = errno != 0 ? errno : EIO;
  return static_cast<int>(written);
}

GifRecorder::GifRecorder(std::filesystem::path path) : path_(std::move(path)) {}

GifRecorder::~GifRecorder() { Close(); }

std::unique_ptr<GifRecorder> GifRecorder::Open(const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<GifRecorder> recorder(new GifRecorder(path));
  recorder->output_ = OutputFile::Create(path, "cannot record", error);
  if (!recorder->output_) return nullptr;
  recorder->sink_.file = recorder->output_->Stream();
  int code = 0;
  recorder->gif_ = EGifOpen(&recorder->sink_, WriteToSink, &code);
  if (!recorder->gif_) {
    error = "cannot record " + QuoteValue(PathText(path)) + ": " + GifReason(code);
    return nullptr;
  }
  if (!recorder->WriteHeader()) {
    error = recorder->error_;
    return nullptr;
  }
  return recorder;
}

bool GifRecorder::WriteHeader() {
  std::array<GifColorType, 256> colors{};
  const Palette& palette = DefaultPalette();
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  ColorMapObject* colorMap = GifMakeMapObject(256, colors.data());
  if (!colorMap) {
    Fail("out of memory");
    return false;
  }
  EGifSetGifVersion(gif_, true);  // Delays, disposal and looping need GIF89a.
  const int screen = EGifPutScreenDesc(gif_, ScreenWidth, ScreenHeight, 8, 0, colorMap);
  GifFreeMapObject(colorMap);
  if (screen == GIF_ERROR) {
    Fail(nullptr);
    return false;
  }
  // The application extension that players read as "repeat forever" (a loop count of 0).
  static constexpr GifByteType Loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof Loop, Loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    Fail(nullptr);
    return false;
  }
  return true;
}

void GifRecorder::AddFrame(const Surface& previous, const ScreenBox& changed, VirtualNanos when) {
  if (!gif_ || !error_.empty()) return;
  if (!seenAny_) {
    seenAny_ = true;
    start_ = latest_ = when;
    pendingBox_ = WholeScreen;
    return;
  }
  latest_ = std::max(latest_, when);
  const std::int64_t delay = ToCentis(latest_ - start_) - writtenCentis_;
  if (delay >= MinimumDelayCentis) WritePending(previous, delay);
  pendingBox_ = Merge(pendingBox_, changed);
}

bool GifRecorder::Finish(const Surface& last, VirtualNanos end, std::string& error) {
  if (gif_ && seenAny_ && error_.empty()) {
    const std::int64_t delay = ToCentis(std::max(end, latest_) - start_) - writtenCentis_;
    WritePending(last, std::max<std::int64_t>(delay, MinimumDelayCentis));
  }
  if (!Close() && error_.empty()) Fail(nullptr);
  if (error_.empty() || cutShort_) return true;
  error = error_;
  return false;
}

// Writes the pending frame shown for `delayCentis`, split into parts that fit the delay field: the
// first carries the changed box, the others one unchanged pixel.
void GifRecorder::WritePending(const Surface& pending, std::int64_t delayCentis) {
  ScreenBox box = wroteAny_ ? pendingBox_ : WholeScreen;
  int transparent = -1;
  if (box.Empty()) {
    box = OnePixel;
  } else if (wroteAny_) {
    transparent = UnusedIndex(canvas_, pending, box);
  }
  const std::int64_t parts = (delayCentis + MaximumDelayCentis - 1) / MaximumDelayCentis;
  for (std::int64_t part = 0; part < parts; ++part) {
    const auto delay = static_cast<int>(delayCentis / parts + (part < delayCentis % parts ? 1 : 0));
    if (!(part == 0 ? WriteImage(pending, box, transparent, delay) : WriteImage(pending, OnePixel, -1, delay))) return;
  }
  for (int y = box.top; y < box.top + box.height; ++y) {
    std::memcpy(canvas_.Row(y) + box.left, pending.Row(y) + box.left, static_cast<std::size_t>(box.width));
  }
  pendingBox_ = {};
  writtenCentis_ += delayCentis;
  wroteAny_ = true;
}

bool GifRecorder::WriteImage(const Surface& pending, const ScreenBox& box, int transparent, int delayCentis) {
  if (!WriteControl(delayCentis, transparent)) return false;
  if (EGifPutImageDesc(gif_, box.left, box.top, box.width, box.height, false, nullptr) == GIF_ERROR) {
    Fail(nullptr);
    return false;
  }
  line_.resize(static_cast<std::size_t>(box.width));
  const auto marker = static_cast<std::uint8_t>(transparent);
  for (int y = box.top; y < box.top + box.height; ++y) {
    const std::uint8_t* was = canvas_.Row(y) + box.left;
    const std::uint8_t* now = pending.Row(y) + box.left;
    for (std::size_t x = 0; x < line_.size(); ++x) {
      line_[x] = transparent >= 0 && was[x] == now[x] ? marker : now[x];
    }
    // EGifPutLine masks the line in place, so it gets a copy, never the screen itself.
    if (EGifPutLine(gif_, line_.data(), box.width) == GIF_ERROR) {
      Fail(nullptr);
      return false;
    }
  }
  return true;
}

bool GifRecorder::WriteControl(int delayCentis, int transparent) {
  const GraphicsControlBlock control = {.DisposalMode = DISPOSE_DO_NOT,
                                        .UserInputFlag = false,
                                        .DelayTime = delayCentis,
                                        .TransparentColor = transparent};
  GifByteType bytes[4];
  EGifGCBToExtension(&control, bytes);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof bytes, bytes) == GIF_ERROR) {
    Fail(nullptr);
    return false;
  }
  return true;
}

// Writes the trailer and puts the file in place; false if anything failed, and then no file is
// left under the name. Safe to call more than once.
bool GifRecorder::Close() {
  bool ok = true;
  if (gif_) {
    int code = 0;
    ok = EGifCloseFile(gif_, &code) != GIF_ERROR;
    gif_ = nullptr;
  }
  sink_.file = nullptr;
  if (!output_) return ok && sink_.error == 0 && error_.empty();
  std::unique_ptr<OutputFile> output = std::move(output_);
  cutShort_ = cutShort_ || output->CutShort();
  if (!ok || sink_.error != 0 || !error_.empty()) return false;  // Dropping it removes the partial file.
  std::string reason;
  if (output->Commit(reason)) return true;
  cutShort_ = cutShort_ || output->CutShort();
  if (error_.empty()) error_ = reason;
  return false;
}

// Keeps the first failure as one line: the system's reason for a failed write, else giflib's.
void GifRecorder::Fail(const char* reason) {
  if (!error_.empty()) return;
  cutShort_ = output_ && output_->CutShort();
  if (sink_.error != 0) {
    reason = std::strerror(sink_.error);
  } else if (!reason) {
    reason = gif_ ? GifReason(gif_->Error) : "write failed";
  }
  error_ = "cannot record " + QuoteValue(PathText(path_)) + ": " + reason;
}

}  // namespace platform
