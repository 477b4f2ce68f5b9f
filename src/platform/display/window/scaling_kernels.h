// The inner loops of the window surface's scaling: a screen row looked up in the palette, a row
// scaled across by its column taps, two scaled rows blended down. Each has a plain form and, on
// x86-64 processors with AVX2, a vector form that gives the same pixels.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using PackedColors = std::array<std::uint32_t, 256>;  // A palette as 0x00RRGGBB pixels.

// One output coordinate: the screen coordinate it shows, and the weight (0..255) of the next
// screen coordinate blended into it.
struct ScaleTap {
  std::int32_t first;
  std::int32_t weight;
};

// Eight output columns from 8k on, for the vector form: lane i shows screen column base +
// offsets[i] blended with the next one by weights[i]. `fits` says every screen column the eight
// read lies in base..base + 7 (false where the picture is shrunk), `blends` that a weight is not 0.
struct ColumnGroup {
  std::int32_t base = 0;
  std::array<std::uint8_t, 8> offsets{};
  std::array<std::uint8_t, 8> weights{};
  bool fits = false;
  bool blends = false;
};

inline constexpr int GroupWidth = 8;

// The ways the loops can run: Plain everywhere, Avx2 where this build and processor have it.
enum class ScalingPath { Plain, Avx2 };

bool ScalingPathAvailable(ScalingPath path);
ScalingPath FastestScalingPath();

// (256 - weight) parts of `near` and `weight` parts of `far`, each channel rounded down: the rule
// every path follows exactly.
constexpr std::uint32_t Blend(std::uint32_t near, std::uint32_t far, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t redBlue = ((near & 0xFF00FF) * keep + (far & 0xFF00FF) * weight) >> 8;
  const std::uint32_t green = ((near & 0xFF00) * keep + (far & 0xFF00) * weight) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0xFF00);
}

// out[x] = colors[indices[x]] for x in [0, count).
void ExpandSpan(ScalingPath path, const std::uint8_t* indices, const PackedColors& colors, int count,
                std::uint32_t* out);

// Output columns [from, to) of a row whose pixels are `expanded` (indexed by screen column, with
// GroupWidth readable entries past the last one used), written to out[0 .. to - from).
void ScaleAcross(ScalingPath path, const std::uint32_t* expanded, const ScaleTap* taps, const ColumnGroup* groups,
                 int from, int to, std::uint32_t* out);

// The two that write the place itself, whose rows go to the window and are not read again here:
// out[x] = Blend(upper[x], lower[x], weight), and out[x] = line[x], for x in [0, count). The
// vector path stores past the caches; FinishPlace makes those stores visible to whoever reads
// the place next.
void BlendDown(ScalingPath path, const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight,
               int count, std::uint32_t* out);
void CopyDown(ScalingPath path, const std::uint32_t* line, int count, std::uint32_t* out);
void FinishPlace(ScalingPath path);

}  // namespace platform
