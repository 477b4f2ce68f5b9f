// Snapshots in the web build: the page encodes the screen as an indexed PNG and downloads it under
// the file name asked for, so a script's shot: and Ctrl+F5 give the visitor a file as natively.
#include <emscripten.h>  // Required for: the page's import below

#include <string>

#include "platform/display/web/web_calls.h"
#include "platform/snapshot/png_file.h"

extern "C" {
// Copies the screen's indices and the palette at once; encoding and downloading go on in the page.
// 0 when the page cannot save files.
int dromb_page_save_png(const char* name, const std::uint8_t* indices, const std::uint8_t* palette);
}

namespace platform {

void WriteIndexedPng(const std::filesystem::path& path, const Surface& screen, const Palette& palette) {
  const std::string name = path.filename().string();
  if (name.empty()) throw SnapshotError("cannot write snapshot '" + path.string() + "': no file name");
  if (dromb_page_save_png(name.c_str(), screen.Data(), PaletteBytes(palette)) == 0) {
    throw SnapshotError("cannot write snapshot '" + path.string() + "': this browser cannot save files");
  }
}

}  // namespace platform
