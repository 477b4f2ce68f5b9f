// The terminal's picture: frames in, bytes out, never blocking, at most one frame in flight.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/front_end.h"
#include "platform/display/frame.h"
#include "platform/display/terminal/frame_cadence.h"
#include "platform/display/terminal/output_mode.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/terminal_writer.h"
#include "platform/display/terminal/waiting_rows.h"

namespace platform {

// A frame goes out once the one before has been written whole and the cadence allows; until then
// each newer frame takes the waiting one's place and the boxes of the frames it replaced are
// merged into its own, so a slow terminal skips frames instead of building a backlog, and the
// newest frame goes out as soon as the terminal has taken the last. Only what changed is sent, and
// nothing for a frame that changed nothing. A cadence that knows what the link carries may have a
// frame of many changes sent in bands of rows (WaitingRows), and may end each frame with a query.
class TerminalOutput {
 public:
  TerminalOutput(OutputMode mode, std::unique_ptr<PictureWriter> picture, TerminalWriter& writer,
                 std::unique_ptr<FrameCadence> cadence, WallClockReader now = &WallClock::now);

  OutputMode Mode() const { return mode_; }

  // The terminal has a new size (for images also a largest image, 0: no limit): the picture is laid
  // out afresh, and the next frame clears the screen and is drawn whole, the last one again if no
  // newer one comes.
  void Fit(const TerminalSize& size, int maxImageWidth = 0, int maxImageHeight = 0);

  // The newest frame. Its screen is read only when it goes out, so it must stay as it is until the
  // next Present, as Frame promises.
  void Present(const Frame& frame);

  // Bytes that must not cut into a frame (the title, a status line): they go after the frame in
  // flight and before the next.
  void SendBetweenFrames(std::string_view bytes);

  // Writes what the terminal takes now, and starts the waiting frame when it is due.
  void Pump();

  // Bytes wait for the terminal to take them: Pump again when it can take more.
  bool Writing() const { return InFlight() || !between_.empty(); }
  // When the waiting frame may start, if one waits and nothing is being written.
  std::optional<WallClock::time_point> NextFrameAt() const;

  // The terminal said that it has drawn all that was written before it was asked.
  void TerminalDrew();

  // Ends a frame cut short (ST) and removes our picture, and only ours, from the terminal's memory.
  void Close();

 private:
  bool InFlight() const { return sent_ < outgoing_.size(); }
  // A frame waits to go out: something changed, and, before the first frame, the screen shows more
  // than its background, since a terminal may keep the first image it is sent (Konsole's kitty
  // images do) and the start of the program is a black screen.
  bool FrameWaiting() const;
  void Write();  // What the terminal takes of the bytes in flight, then of those between frames.
  void StartFrame(WallClock::time_point now);

  OutputMode mode_;
  std::unique_ptr<PictureWriter> picture_;
  TerminalWriter& writer_;
  std::unique_ptr<FrameCadence> cadence_;
  WallClockReader now_;
  PictureLayout layout_;
  // The terminal shows none of the picture (just opened, or resized): the next frame clears the
  // screen, lays the picture out afresh and is drawn whole. This is the one place of that rule.
  bool blank_ = true;
  const Surface* latest_ = nullptr;  // The newest frame's screen and palette, as the platform keeps them.
  const Palette* latestPalette_ = nullptr;
  WaitingRows waiting_;  // What the newest frame, with those it replaced, changed since it was last sent.
  std::string outgoing_;  // The bytes in flight: one frame, or bytes between frames.
  std::size_t sent_ = 0;
  bool frameOutgoing_ = false;  // `outgoing_` holds a frame, whose end the cadence hears of.
  bool drawnOnce_ = false;      // A frame has gone out since the output was made.
  std::string between_;  // Bytes between frames, waiting for the frame in flight.
};

}  // namespace platform
