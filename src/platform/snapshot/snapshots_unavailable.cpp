// Snapshots and recordings in a build without libpng and giflib: each one says so in a line of its
// own, and the rest of the program is unchanged. The web build's page saves snapshots itself
// (display/web/web_snapshot.cpp).
#include "platform/snapshot/gif_recorder.h"
#include "platform/snapshot/png_file.h"

namespace platform {

#if !defined(__EMSCRIPTEN__)
void WriteIndexedPng(const std::filesystem::path&, const Surface&, const Palette&) {
  throw SnapshotError("snapshots are not available in this build");
}
#endif

std::unique_ptr<GifRecorder> GifRecorder::Open(const std::filesystem::path&, std::string& error) {
  error = "recording is not available in the web build";
  return nullptr;
}

// No recorder is ever made; these complete the class for the code that would hold one.
GifRecorder::~GifRecorder() = default;
void GifRecorder::AddFrame(const Surface&, const ScreenBox&, VirtualNanos) {}
bool GifRecorder::Finish(const Surface&, VirtualNanos, std::string& error) {
  error = "recording is not available in the web build";
  return false;
}

}  // namespace platform
