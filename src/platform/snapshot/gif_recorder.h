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
// the first carries only the box of pixels that changed; a frame is written once the next one (or
// the end) fixes how long it stayed, so only the last written screen and the pending one are kept.
class GifRecorder {
 public:
  static constexpr int MinimumDelayCentis = 2;      // Players stretch shorter delays to 10 cs.
  static constexpr int MaximumDelayCentis = 65535;  // The delay field has 16 bits.

  // Creates the file and writes the header; nullptr and a one-line reason if it cannot.
  static std::unique_ptr<GifRecorder> Open(const std::filesystem::path& path, std::string& error);
  ~GifRecorder();  // Closes the file; without Finish() the pending frame is lost.

  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // The screen as shown from `when` on. A frame equal to the one before adds only time; a frame
  // shown for less than MinimumDelayCentis is replaced by the next one. Write errors are kept for Finish().
  void AddFrame(const Surface& screen, VirtualNanos when);

  // Writes the last frame, shown until `end`, and closes the file; false and a one-line reason on
  // any error. A recording cut short because the program is ending (OutputFile::CutShort) is no
  // error: it ends where it got.
  [[nodiscard]] bool Finish(VirtualNanos end, std::string& error);

 private:
  struct Sink {  // Where giflib's output goes, and how the first failed write failed.
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write.
  };

  explicit GifRecorder(std::filesystem::path path);

  static int WriteToSink(GifFileType* gif, const unsigned char* bytes, int length);  // giflib's output function.

  bool WriteHeader();
  void WritePending(std::int64_t delayCentis);
  bool WriteImage(const ScreenBox& box, int transparent, int delayCentis);
  bool WriteControl(int delayCentis, int transparent);
  bool Close();
  void Fail(const char* what);

  std::filesystem::path path_;
  std::unique_ptr<OutputFile> output_;  // Renamed into place by a successful Close().
  Sink sink_;
  GifFileType* gif_ = nullptr;
  std::string error_;  // The first failure; once set, nothing more is written.
  bool cutShort_ = false;

  Surface written_;       // What a player's canvas holds after every frame written so far.
  Surface pending_;       // The latest frame, not written until its duration is known.
  bool seenAny_ = false;  // Has a first frame come?
  bool wroteAny_ = false;
  VirtualNanos start_ = 0;          // Virtual time of the first frame: the animation's zero.
  VirtualNanos latest_ = 0;         // Virtual time of the latest frame, so time never runs backwards.
  std::int64_t writtenCentis_ = 0;  // Sum of the delays written.
  std::vector<std::uint8_t> line_;  // One row of the image being written.
};

}  // namespace platform
