// Records the frames as shown into an animated GIF, timed by virtual time, streamed to the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/virtual_clock.h"
#include "platform/files/output_file.h"
#include "platform/raster/changed_area.h"
#include "platform/raster/surface.h"

struct GifFileType;

namespace platform {

// The file holds the default palette as its global colour table and loops forever. Each frame after
// the first carries only the box of pixels that changed, as the caller found it; a frame is written
// once the next one (or the end) fixes how long it stayed. The recorder keeps only what a player's
// canvas holds, to mark the pixels of a box that stay as they were transparent.
class GifRecorder {
 public:
  static constexpr int MinimumDelayCentis = 2;      // Players stretch shorter delays to 10 cs.
  static constexpr int MaximumDelayCentis = 65535;  // The delay field has 16 bits.

  // Creates the file and writes the header; nullptr and a one-line reason if it cannot.
  static std::unique_ptr<GifRecorder> Open(const std::filesystem::path& path, std::string& error);
  ~GifRecorder();  // Closes the file; without Finish() the pending frame is lost.

  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // A frame that differs from the one before it, `previous`, within `changed` (not empty) is shown
  // from `when` on. `previous` (not read for the first frame) is written now if it was shown for
  // MinimumDelayCentis or more; a briefer one gives way to the new frame, which takes on its
  // changes too. Write errors are kept for Finish().
  void AddFrame(const Surface& previous, const ScreenBox& changed, VirtualNanos when);

  // Writes the last frame added, `last`, shown until `end`, and closes the file; false and a
  // one-line reason on any error. A recording cut short because the program is ending
  // (OutputFile::CutShort) is no error: it ends where it got.
  [[nodiscard]] bool Finish(const Surface& last, VirtualNanos end, std::string& error);

 private:
  struct Sink {  // Where giflib's output goes, and how the first failed write failed.
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write.
  };

  explicit GifRecorder(std::filesystem::path path);

  static int WriteToSink(GifFileType* gif, const unsigned char* bytes, int length);  // giflib's output function.

  bool WriteHeader();
  void WritePending(const Surface& pending, std::int64_t delayCentis);
  bool WriteImage(const Surface& pending, const ScreenBox& box, int transparent, int delayCentis);
  bool WriteControl(int delayCentis, int transparent);
  bool Close();
  void Fail(const char* what);

  std::filesystem::path path_;
  std::unique_ptr<OutputFile> output_;  // Renamed into place by a successful Close().
  Sink sink_;
  GifFileType* gif_ = nullptr;
  std::string error_;  // The first failure; once set, nothing more is written.
  bool cutShort_ = false;

  Surface canvas_;        // What a player's canvas holds after every frame written so far.
  ScreenBox pendingBox_;  // Where the latest frame, not written until its duration is known, differs from the canvas.
  bool seenAny_ = false;  // Has a first frame come?
  bool wroteAny_ = false;
  VirtualNanos start_ = 0;          // Virtual time of the first frame: the animation's zero.
  VirtualNanos latest_ = 0;         // Virtual time of the latest frame, so time never runs backwards.
  std::int64_t writtenCentis_ = 0;  // Sum of the delays written.
  std::vector<std::uint8_t> line_;  // One row of the image being written.
};

}  // namespace platform
