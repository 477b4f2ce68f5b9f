// The present path's expansion: 64 pixels per few byte permutations where the processor has them,
// else two pixels per table look-up and blocks of one colour stored whole.
#include "platform/display/frame_pixels.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the one-colour test and the 16-byte stores
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define DROMB_BYTE_SHUFFLES 1
#include <immintrin.h>  // Required for: the 512-bit byte permutations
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

#if defined(__SSE2__)
// The output is a frame written once and read by someone else (a texture upload, a canvas, a
// window's pixels), usually not cached: an ordinary store would first read each line from memory
// only to overwrite it, doubling the traffic. Where the output is 16-byte aligned, as allocated
// buffers are, the stores go past the caches.
template <bool Stream>
inline void Store(std::uint32_t* out, __m128i pixels) {
  if constexpr (Stream) _mm_stream_si128(reinterpret_cast<__m128i*>(out), pixels);
  else _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
}
#endif

// Eight pixels: one 8-byte load of indices, four look-ups, stored as two 16-byte vectors (or
// four words without SSE2). Every operation counts here: the loop is bound by how many the
// processor can issue, so the pair index is the indices word itself, with no arithmetic on it.
template <bool Stream>
inline void ExpandEight(const std::uint64_t* pairs, const std::uint8_t* in, std::uint32_t* out) {
  std::uint64_t indices;
  std::memcpy(&indices, in, 8);
  const std::uint64_t* a = pairs + (indices & 0xFFFF);
  const std::uint64_t* b = pairs + ((indices >> 16) & 0xFFFF);
  const std::uint64_t* c = pairs + ((indices >> 32) & 0xFFFF);
  const std::uint64_t* d = pairs + (indices >> 48);
#if defined(__SSE2__)
  const auto load = [](const std::uint64_t* pair) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)); };
  Store<Stream>(out, _mm_unpacklo_epi64(load(a), load(b)));
  Store<Stream>(out + 4, _mm_unpacklo_epi64(load(c), load(d)));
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

template <bool Stream>
inline void ExpandBlock(const std::uint64_t* pairs, const std::uint8_t* in, std::uint32_t* out) {
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(static_cast<char>(in[0]));
  const auto same = [&](std::size_t offset) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + offset)), first);
  };
  const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(48)));
  if (_mm_movemask_epi8(all) == 0xFFFF) {
    const __m128i pixels = _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(pairs[in[0]])));
    for (std::size_t i = 0; i < BlockSize; i += 4) Store<Stream>(out + i, pixels);
    return;
  }
#endif
  for (std::size_t i = 0; i < BlockSize; i += 8) ExpandEight<Stream>(pairs, in + i, out + i);
}

void ExpandPortable(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out, PixelOrder order) {
  static thread_local PairTable table;  // Each front end presents from one thread.
  const std::uint64_t* pairs = table.For(palette, order);
  const std::uint8_t* in = screen.Data();
  const std::size_t size = screen.Size();
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__SSE2__)
    if (reinterpret_cast<std::uintptr_t>(out.data()) % 16 == 0) {
      for (; i + BlockSize <= size; i += BlockSize) ExpandBlock<true>(pairs, in + i, out.data() + i);
      _mm_sfence();
    }
#endif
    for (; i + BlockSize <= size; i += BlockSize) ExpandBlock<false>(pairs, in + i, out.data() + i);
  }
  for (; i < size; ++i) out[i] = static_cast<std::uint32_t>(pairs[in[i]]);  // pairs[x] starts with x's pixel.
}

#if DROMB_BYTE_SHUFFLES
// The palette as three 256-byte tables, one per channel: a 64-byte vector of indices looks each
// channel up with two permutations over 128 bytes (bit 7 of the index picks which) and a blend.
// Two more permutations per 16 pixels then lay blue, green and red out as 0x00RRGGBB words. That
// is about 25 instructions for 64 pixels whatever the picture, against the pair table's 4 loads
// per 8 pixels from 512 KiB, which miss the caches on a busy frame. The stores go past the caches:
// the output is a whole frame written once, and an ordinary store to a line that is not cached
// (as the frame's are not, after the rest of a frame's work) first reads that line from memory,
// doubling the traffic.
class ChannelTables {
 public:
  const ChannelTables& For(const Palette& palette) {
    if (!built_ || palette != palette_) {
      palette_ = palette;
      built_ = true;
      for (std::size_t i = 0; i < 256; ++i) {
        blue_[i] = palette[i].b;
        green_[i] = palette[i].g;
        red_[i] = palette[i].r;
      }
    }
    return *this;
  }

  alignas(64) std::uint8_t blue_[256];
  alignas(64) std::uint8_t green_[256];
  alignas(64) std::uint8_t red_[256];

 private:
  Palette palette_{};
  bool built_ = false;
};

// Byte 4j of output vector k takes blue byte 16k + j, byte 4j + 1 green byte 16k + j (64 up: the
// second table of the pair), byte 4j + 2 red byte 16k + j; byte 4j + 3 stays zero.
constexpr auto LayoutControls = [] {
  std::array<std::array<std::uint8_t, 64>, 4> controls{};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t j = 0; j < 16; ++j) {
      const auto source = static_cast<std::uint8_t>(16 * k + j);
      controls[k][4 * j] = source;
      controls[k][4 * j + 1] = static_cast<std::uint8_t>(64 + source);
      controls[k][4 * j + 2] = source;
    }
  }
  return controls;
}();

#define DROMB_SHUFFLE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

DROMB_SHUFFLE_TARGET inline __m512i LookUp(__m512i indices, __mmask64 high, const std::uint8_t* table) {
  const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(table), indices, _mm512_load_si512(table + 64));
  const __m512i upper =
      _mm512_permutex2var_epi8(_mm512_load_si512(table + 128), indices, _mm512_load_si512(table + 192));
  return _mm512_mask_blend_epi8(high, low, upper);
}

DROMB_SHUFFLE_TARGET void ExpandByteShuffles(const Surface& screen, const Palette& palette,
                                             std::span<std::uint32_t> out) {
  static thread_local ChannelTables cache;
  const ChannelTables& tables = cache.For(palette);
  const std::uint8_t* in = screen.Data();
  std::uint32_t* pixels = out.data();
  const std::size_t size = screen.Size();
  constexpr __mmask64 BlueAndGreen = 0x3333333333333333ULL;
  constexpr __mmask64 Red = 0x4444444444444444ULL;
  __m512i controls[4];
  for (std::size_t k = 0; k < 4; ++k) controls[k] = _mm512_loadu_si512(LayoutControls[k].data());
  // Up to where the output is aligned to a cache line, so that each vector fills one line.
  std::size_t i = 0;
  for (; i < size && reinterpret_cast<std::uintptr_t>(pixels + i) % 64 != 0; ++i) pixels[i] = PackXrgb(palette[in[i]]);
  for (; i + 64 <= size; i += 64) {
    const __m512i indices = _mm512_loadu_si512(in + i);
    const __mmask64 high = _mm512_movepi8_mask(indices);
    const __m512i blue = LookUp(indices, high, tables.blue_);
    const __m512i green = LookUp(indices, high, tables.green_);
    const __m512i red = LookUp(indices, high, tables.red_);
    for (std::size_t k = 0; k < 4; ++k) {
      __m512i words = _mm512_maskz_permutex2var_epi8(BlueAndGreen, blue, controls[k], green);
      words = _mm512_mask_permutexvar_epi8(words, Red, controls[k], red);
      _mm512_stream_si512(reinterpret_cast<__m512i*>(pixels + i + 16 * k), words);
    }
  }
  _mm_sfence();
  for (; i < size; ++i) pixels[i] = PackXrgb(palette[in[i]]);
}

bool HasByteShuffles() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif

}  // namespace

bool PathAvailable(ExpansionPath path) {
#if DROMB_BYTE_SHUFFLES
  if (path == ExpansionPath::ByteShuffles) return HasByteShuffles();
#endif
  return path == ExpansionPath::Portable;
}

// Without the shuffles and with assertions off, `path` is not read: it can only be the portable way.
void ExpandFrameBy([[maybe_unused]] ExpansionPath path, const Surface& screen, const Palette& palette,
                   std::span<std::uint32_t> out) {
  assert(out.size() >= screen.Size());
  assert(PathAvailable(path));
#if DROMB_BYTE_SHUFFLES
  if (path == ExpansionPath::ByteShuffles) return ExpandByteShuffles(screen, palette, out);
#endif
  ExpandPortable(screen, palette, out, PixelOrder::Xrgb);
}

void ExpandFrame(const Surface& screen, const Palette& palette, std::span<std::uint32_t> out, PixelOrder order) {
  if (order == PixelOrder::Rgba) {  // The canvas's order: the web build, which has no x86 shuffles.
    assert(out.size() >= screen.Size());
    return ExpandPortable(screen, palette, out, order);
  }
  static const ExpansionPath fastest =
      PathAvailable(ExpansionPath::ByteShuffles) ? ExpansionPath::ByteShuffles : ExpansionPath::Portable;
  ExpandFrameBy(fastest, screen, palette, out);
}

}  // namespace platform
