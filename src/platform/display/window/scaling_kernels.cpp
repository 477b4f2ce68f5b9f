// The plain loops follow the rule pixel by pixel. The AVX2 loops do eight pixels at a time: the
// screen row is looked up in the palette by gathers; a group of eight output columns takes its
// pixels from eight neighbouring screen pixels by two permutations (the near and the far one of
// each tap) and blends them in 16-bit lanes, red and blue in one multiply, green in another, which
// is Blend's arithmetic exactly. Groups whose taps reach wider than eight screen pixels (a picture
// shrunk below 800 columns) and the ragged ends of a span go pixel by pixel.
#include "platform/display/window/scaling_kernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define DROMB_SCALING_AVX2 1
#include <immintrin.h>  // Required for: the AVX2 gathers, permutations and 16-bit multiplies
#endif

namespace platform {
namespace {

inline std::uint32_t TapPixel(const std::uint32_t* expanded, ScaleTap tap) {
  const std::uint32_t near = expanded[tap.first];
  return tap.weight ? Blend(near, expanded[tap.first + 1], static_cast<std::uint32_t>(tap.weight)) : near;
}

void ExpandSpanPlain(const std::uint8_t* indices, const PackedColors& colors, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = colors[indices[x]];
}

void ScaleAcrossPlain(const std::uint32_t* expanded, const ScaleTap* taps, int from, int to, std::uint32_t* out) {
  for (int x = from; x < to; ++x) *out++ = TapPixel(expanded, taps[x]);
}

void BlendDownPlain(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight, int count,
                    std::uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = Blend(upper[x], lower[x], weight);
}

#if DROMB_SCALING_AVX2
#define DROMB_AVX2_TARGET __attribute__((target("avx2")))

// Blend of eight pixels; `weights` holds each pixel's weight in both of its 16-bit halves.
DROMB_AVX2_TARGET inline __m256i BlendEight(__m256i near, __m256i far, __m256i weights) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), weights);
  const __m256i redBlue = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(near, lowBytes), keep),
                       _mm256_mullo_epi16(_mm256_and_si256(far, lowBytes), weights)),
      8);
  const __m256i green = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(near, 8), lowBytes), keep),
                       _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(far, 8), lowBytes), weights)),
      8);
  // Every 16-bit lane is at most 255 after the shift, and green's upper lane is 0 (it came from the
  // masked-out alpha), so the two lay out as 0x00RR00BB and 0x0000GG00.
  return _mm256_or_si256(redBlue, _mm256_slli_epi32(green, 8));
}

DROMB_AVX2_TARGET void ScaleAcrossAvx2(const std::uint32_t* expanded, const ScaleTap* taps, const ColumnGroup* groups,
                                       int from, int to, std::uint32_t* out) {
  const int headEnd = std::min(to, (from + GroupWidth - 1) / GroupWidth * GroupWidth);
  ScaleAcrossPlain(expanded, taps, from, headEnd, out);
  out += headEnd - from;
  int x = headEnd;
  const __m256i one = _mm256_set1_epi32(1);
  for (; x + GroupWidth <= to; x += GroupWidth, out += GroupWidth) {
    const ColumnGroup& group = groups[x / GroupWidth];
    if (!group.fits) {
      ScaleAcrossPlain(expanded, taps, x, x + GroupWidth, out);
      continue;
    }
    const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(expanded + group.base));
    const __m256i offsets =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(group.offsets.data())));
    __m256i pixels = _mm256_permutevar8x32_epi32(window, offsets);
    if (group.blends) {
      const __m256i far = _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(offsets, one));
      const __m256i weights =
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(group.weights.data())));
      pixels = BlendEight(pixels, far, _mm256_or_si256(weights, _mm256_slli_epi32(weights, 16)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
  }
  ScaleAcrossPlain(expanded, taps, x, to, out);
}

// The pixels before `out` reaches a cache line's start, where streaming stores begin: the place's
// rows are a window's, written once a frame and read by the display server, so an ordinary store
// would first fetch every line from the server's side only to overwrite it. A streamed line must
// be written whole, or the memory has to merge it; a short span is stored the ordinary way.
constexpr int CacheLine = 64;
constexpr int ShortestStream = 4 * CacheLine / static_cast<int>(sizeof(std::uint32_t));

inline int UnalignedHead(const std::uint32_t* out, int count) {
  const auto misalignment = reinterpret_cast<std::uintptr_t>(out) % CacheLine;
  if (count < ShortestStream || misalignment % sizeof(std::uint32_t) != 0) return count;
  return static_cast<int>((CacheLine - misalignment) % CacheLine / sizeof(std::uint32_t));
}

DROMB_AVX2_TARGET inline __m256i BlendEightAt(const std::uint32_t* upper, const std::uint32_t* lower, int x,
                                             __m256i weights) {
  return BlendEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + x)),
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x)), weights);
}

DROMB_AVX2_TARGET void BlendDownAvx2(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
                                     int count, std::uint32_t* out) {
  const __m256i weights = _mm256_set1_epi16(static_cast<short>(weight));
  const int head = UnalignedHead(out, count);
  const int streamed = (count - head) / 16 * 16;  // Whole lines of sixteen pixels.
  int x = 0;
  for (; x + 8 <= head; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), BlendEightAt(upper, lower, x, weights));
  BlendDownPlain(upper + x, lower + x, weight, head - x, out + x);
  for (x = head; x < head + streamed; x += 8) _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x), BlendEightAt(upper, lower, x, weights));
  for (; x + 8 <= count; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), BlendEightAt(upper, lower, x, weights));
  BlendDownPlain(upper + x, lower + x, weight, count - x, out + x);
}

DROMB_AVX2_TARGET void CopyDownAvx2(const std::uint32_t* line, int count, std::uint32_t* out) {
  const int head = UnalignedHead(out, count);
  const int streamed = (count - head) / 16 * 16;  // Whole lines of sixteen pixels.
  std::memcpy(out, line, static_cast<std::size_t>(head) * sizeof(std::uint32_t));
  for (int x = head; x < head + streamed; x += 8) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + x)));
  }
  const int tail = head + streamed;
  std::memcpy(out + tail, line + tail, static_cast<std::size_t>(count - tail) * sizeof(std::uint32_t));
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

bool ScalingPathAvailable(ScalingPath path) {
#if DROMB_SCALING_AVX2
  if (path == ScalingPath::Avx2) return HasAvx2();
#endif
  return path == ScalingPath::Plain;
}

ScalingPath FastestScalingPath() {
  static const ScalingPath fastest = ScalingPathAvailable(ScalingPath::Avx2) ? ScalingPath::Avx2 : ScalingPath::Plain;
  return fastest;
}

// Without AVX2 in the build, `path` can only be Plain and is not read.
// One path for every processor: AVX2's gathers are slower here than a load per pixel.
void ExpandSpan(ScalingPath, const std::uint8_t* indices, const PackedColors& colors, int count, std::uint32_t* out) {
  ExpandSpanPlain(indices, colors, count, out);
}

void ScaleAcross([[maybe_unused]] ScalingPath path, const std::uint32_t* expanded, const ScaleTap* taps,
                 [[maybe_unused]] const ColumnGroup* groups, int from, int to, std::uint32_t* out) {
#if DROMB_SCALING_AVX2
  if (path == ScalingPath::Avx2) return ScaleAcrossAvx2(expanded, taps, groups, from, to, out);
#endif
  ScaleAcrossPlain(expanded, taps, from, to, out);
}

void BlendDown([[maybe_unused]] ScalingPath path, const std::uint32_t* upper, const std::uint32_t* lower,
               std::uint32_t weight, int count, std::uint32_t* out) {
#if DROMB_SCALING_AVX2
  if (path == ScalingPath::Avx2) return BlendDownAvx2(upper, lower, weight, count, out);
#endif
  BlendDownPlain(upper, lower, weight, count, out);
}

void CopyDown([[maybe_unused]] ScalingPath path, const std::uint32_t* line, int count, std::uint32_t* out) {
#if DROMB_SCALING_AVX2
  if (path == ScalingPath::Avx2) return CopyDownAvx2(line, count, out);
#endif
  std::memcpy(out, line, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
}

void FinishPlace([[maybe_unused]] ScalingPath path) {
#if DROMB_SCALING_AVX2
  if (path == ScalingPath::Avx2) _mm_sfence();
#endif
}

}  // namespace platform
