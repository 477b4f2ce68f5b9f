// Recording and screenshots on the virtual clock.
#include "platform/snapshot/screen_recorder.h"

#include <algorithm>
#include <chrono>

#include "platform/clock/pacer.h"
#include "platform/files/path_text.h"
#include "platform/raster/palette.h"
#include "platform/settings/settings.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/screenshot_name.h"

namespace platform {

// Samples the screen into a GIF on the virtual clock and writes single PNGs on request. A null
// `gif_` means that nothing is being recorded, and the recording methods test it first.
// RecordFrameIfDue and Finish both go through AddFrame, which compares the screen with the frame
// held in `frames_`; Finish then hands over the last held frame and drops the recorder.
ScreenRecorder::ScreenRecorder(const Surface& screen, const std::uint64_t& drawings, const VirtualClock& clock,
                               std::ostream& errors, const std::string& recordPath,
                               std::filesystem::path screenshotDirectory)
    : screen_(screen),
      drawings_(drawings),
      clock_(clock),
      errors_(errors),
      screenshotDirectory_(std::move(screenshotDirectory)) {
  if (recordPath.empty()) return;
  std::string error;
  gif_ = GifRecorder::Open(PathFromUtf8(recordPath), error);
  if (!gif_) throw SettingError("DROMB_RECORD: " + error);
}

VirtualNanos ScreenRecorder::NextFrameDue(VirtualNanos now) const {
  // An overdue frame is given as due just after `now`, so the answer always lies ahead: with
  // `nextFrameAt_` 500 and `now` 700 it is 701.
  return gif_ ? std::max(nextFrameAt_, now + 1) : Forever;
}

void ScreenRecorder::RecordFrameIfDue(bool graphicsOpen) {
  if (!gif_ || clock_.Now() < nextFrameAt_) return;
  if (graphicsOpen) AddFrame();
  // Counted from the present, not from the missed due time, so a late call delays the schedule
  // instead of causing a burst of frames. It moves on even when graphics are closed.
  nextFrameAt_ = clock_.Now() + std::chrono::duration_cast<std::chrono::nanoseconds>(FramePeriod).count();
}

void ScreenRecorder::Finish(bool graphicsOpen) {
  if (!gif_) return;
  if (graphicsOpen) AddFrame();
  std::string error;
  // The held frame has no successor, so the current time stands in as its end.
  if (!gif_->Finish(frames_.Last(), clock_.Now(), error)) {
    errors_ << "dromb-demo: DROMB_RECORD: " << error << std::endl;
    failed_ = true;
  }
  gif_.reset();
}

// The frame recorded last is still in `frames_` when the recorder hears what replaces it: it is
// written only once its successor fixes how long it was shown.
void ScreenRecorder::AddFrame() {
  if (!frames_.DrawnSince(drawings_)) return;
  const ScreenBox changed = frames_.Compare(screen_);
  // With no changed pixels nothing is written, and the held frame simply stays on show longer.
  if (!changed.Empty()) gif_->AddFrame(frames_.Last(), changed, clock_.Now());
  frames_.Take(screen_, DefaultPalette(), changed, drawings_);
}

std::optional<std::string> ScreenRecorder::TakeScreenshot(std::string& failure) {
  const std::optional<std::filesystem::path> path = ReserveScreenshotPath(screenshotDirectory_, failure);
  if (!path) {
    errors_ << "dromb-demo: " << failure << std::endl;
    return std::nullopt;
  }
  try {
    WriteIndexedPng(*path, screen_, DefaultPalette());
    return PathText(path->filename());
  } catch (const SnapshotError& error) {
    // Reserving the name already created an empty file; left behind, it would keep its number
    // taken.
    std::filesystem::remove(*path);
    failure = error.what();
    errors_ << "dromb-demo: " << failure << std::endl;
    return std::nullopt;
  }
}

bool ScreenRecorder::WriteShot(const std::string& path) {
  try {
    WriteIndexedPng(PathFromUtf8(path), screen_, DefaultPalette());
    return true;
  } catch (const SnapshotError& error) {
    errors_ << "dromb-demo: " << error.what() << std::endl;
    return false;
  }
}

}  // namespace platform
