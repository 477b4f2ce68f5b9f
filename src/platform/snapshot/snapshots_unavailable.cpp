// Snapshots and recordings in a build without libpng and giflib (the web build): each one says
// so in a line of its own, and the rest of the program is unchanged.
#include "platform/snapshot/gif_recorder.h"
#include "platform/snapshot/png_file.h"

namespace platform {

void WriteIndexedPng(const std::filesystem::path&, const Surface&, const Palette&) {
  throw SnapshotError("snapshots are not available in the web build");
}

std::unique_ptr<GifRecorder> GifRecorder::Open(const std::filesystem::path&, std::string& error) {
  error = "recording is not available in the web build";
  return nullptr;
}

// No recorder is ever made; these complete the class for the code that would hold one.
GifRecorder::~GifRecorder() = default;
void GifRecorder::AddFrame(const Surface&, VirtualNanos) {}
bool GifRecorder::Finish(VirtualNanos, std::string& error) {
  error = "recording is not available in the web build";
  return false;
}

}  // namespace platform
