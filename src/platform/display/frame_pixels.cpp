#include "platform/display/frame_pixels.h"

#include <array>
#include <cassert>

namespace platform {

void ExpandFrame(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out) {
  assert(out.size() >= screen.Size());
  std::array<std::uint32_t, 256> table;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = PackXrgb(palette[i]);
  const std::uint8_t* in = screen.Data();
  for (std::size_t i = 0; i < screen.Size(); ++i) out[i] = table[in[i]];
}

}  // namespace platform
