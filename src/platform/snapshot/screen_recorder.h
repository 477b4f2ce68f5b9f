// The pictures a run leaves behind: the GIF recording of the whole run and the screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/clock/virtual_clock.h"
#include "platform/display/frame_changes.h"
#include "platform/raster/surface.h"
#include "platform/snapshot/gif_recorder.h"

namespace platform {

// The recording samples the screen on the virtual clock, one frame per display period at most, so
// that every front end, headless included, records the same run the same way; the frames' changed
// boxes are found here, once, as the presenter finds those it shows. Failures are reported on
// `errors` in one line each.
class ScreenRecorder {
 public:
  // An empty `recordPath` records nothing. Throws SettingError when the recording cannot be created.
  // `drawings` is the platform's count of drawing operations on `screen`.
  ScreenRecorder(const Surface& screen, const std::uint64_t& drawings, const VirtualClock& clock,
                 std::ostream& errors, const std::string& recordPath, std::filesystem::path screenshotDirectory);

  // When the next frame may be taken; Forever when nothing is recorded.
  VirtualNanos NextFrameDue(VirtualNanos now) const;

  // Adds the screen as a frame when one is due and it was drawn on, while graphics mode is open.
  void RecordFrameIfDue(bool graphicsOpen);

  // Adds the last frame and closes the file; twice is harmless.
  void Finish(bool graphicsOpen);
  bool Failed() const { return failed_; }  // The recording was lost; known once Finish has run.

  // The user's screenshot key: the next free numbered PNG in the screenshot directory. Returns its
  // file name, or nothing after reporting why it could not be written (the program goes on); the
  // reason, in one line, is also left in `failure`, for the status.
  std::optional<std::string> TakeScreenshot(std::string& failure);

  // A script's `shot:PATH`. False after reporting why it could not be written.
  [[nodiscard]] bool WriteShot(const std::string& path);

 private:
  void AddFrame();  // The screen as the next frame, if it differs from the last.

  const Surface& screen_;
  const std::uint64_t& drawings_;
  const VirtualClock& clock_;
  std::ostream& errors_;
  std::filesystem::path screenshotDirectory_;
  std::unique_ptr<GifRecorder> gif_;
  FrameChanges frames_;  // The last frame recorded.
  VirtualNanos nextFrameAt_ = 0;
  bool failed_ = false;
};

}  // namespace platform
