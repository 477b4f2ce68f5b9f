// Plain loops for every raster primitive, in arithmetic wide enough for any int argument: what
// the optimised primitives must match pixel for pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/raster/circle.h"
#include "platform/raster/drawing_state.h"
#include "platform/raster/image.h"
#include "platform/raster/surface.h"

namespace testing_support {

// Each returns the pixels it set; the loops take as many steps as their arguments ask for.
int ReferenceLine(platform::Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);
int ReferenceCircle(platform::Surface& surface, int centerX, int centerY, int radius, std::uint8_t color,
                    platform::Aspect aspect);
int ReferenceText(platform::Surface& surface, const platform::DrawingState& state, int x, int y,
                  std::string_view text);
int ReferenceImage(platform::Surface& surface, int x, int y, std::span<const std::uint8_t> record,
                   platform::PutMode mode);

}  // namespace testing_support
