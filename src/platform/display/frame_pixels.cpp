// The present path's expansion: two pixels per table look-up, and blocks of one colour stored whole.
#include "platform/display/frame_pixels.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the one-colour test and the 16-byte stores
#endif

namespace platform {
namespace {

// Every pair of indices (first | second << 8) to its two 32-bit pixels, first in the low half, as
// a little-endian word puts them in memory. 512 KiB, built again only when the palette or the
// pixel order changes: the program keeps the default palette, so that is once a run.
class PairTable {
 public:
  const std::uint64_t* For(const Palette& palette, PixelOrder order) {
    if (pairs_.empty() || palette != palette_ || order != order_) {
      palette_ = palette;
      order_ = order;
      std::array<std::uint64_t, 256> single;
      for (std::size_t i = 0; i < single.size(); ++i) {
        single[i] = order == PixelOrder::Rgba ? PackRgba(palette[i]) : PackXrgb(palette[i]);
      }
      pairs_.resize(256 * 256);
      for (std::size_t second = 0; second < 256; ++second) {
        for (std::size_t first = 0; first < 256; ++first) pairs_[second << 8 | first] = single[first] | single[second] << 32;
      }
    }
    return pairs_.data();
  }

 private:
  Palette palette_{};
  PixelOrder order_ = PixelOrder::Xrgb;
  std::vector<std::uint64_t> pairs_;
};

// Eight pixels: one 8-byte load of indices, four look-ups, stored as two 16-byte vectors (or
// four words without SSE2). Every operation counts here: the loop is bound by how many the
// processor can issue, so the pair index is the indices word itself, with no arithmetic on it.
inline void ExpandEight(const std::uint64_t* pairs, const std::uint8_t* in, std::uint32_t* out) {
  std::uint64_t indices;
  std::memcpy(&indices, in, 8);
  const std::uint64_t* a = pairs + (indices & 0xFFFF);
  const std::uint64_t* b = pairs + ((indices >> 16) & 0xFFFF);
  const std::uint64_t* c = pairs + ((indices >> 32) & 0xFFFF);
  const std::uint64_t* d = pairs + (indices >> 48);
#if defined(__SSE2__)
  const auto load = [](const std::uint64_t* pair) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)); };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(load(a), load(b)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpacklo_epi64(load(c), load(d)));
#else
  std::memcpy(out, a, 8);
  std::memcpy(out + 2, b, 8);
  std::memcpy(out + 4, c, 8);
  std::memcpy(out + 6, d, 8);
#endif
}

// A block of 64 pixels. The demo's screens are mostly wide areas of one colour (black above all),
// so a block of one index is tested for first and stored as sixteen vectors. Blocks that size are
// rare on the busy screens, where testing smaller ones would cost more in wrong branch guesses
// than their stores save.
constexpr std::size_t BlockSize = 64;

inline void ExpandBlock(const std::uint64_t* pairs, const std::uint8_t* in, std::uint32_t* out) {
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(static_cast<char>(in[0]));
  const auto same = [&](std::size_t offset) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + offset)), first);
  };
  const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(48)));
  if (_mm_movemask_epi8(all) == 0xFFFF) {
    const __m128i pixels = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(pairs[in[0]])));
    for (std::size_t i = 0; i < BlockSize; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels);
    return;
  }
#endif
  for (std::size_t i = 0; i < BlockSize; i += 8) ExpandEight(pairs, in + i, out + i);
}

}  // namespace

void ExpandFrame(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out, PixelOrder order) {
  assert(out.size() >= screen.Size());
  static thread_local PairTable table;  // Each front end presents from one thread.
  const std::uint64_t* pairs = table.For(palette, order);
  const std::uint8_t* in = screen.Data();
  const std::size_t size = screen.Size();
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + BlockSize <= size; i += BlockSize) ExpandBlock(pairs, in + i, out.data() + i);
  }
  for (; i < size; ++i) out[i] = static_cast<std::uint32_t>(pairs[in[i]]);  // pairs[x] starts with x's pixel.
}

}  // namespace platform
