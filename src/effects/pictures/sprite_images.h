// The two 32x32 sprite images as image records: header 31, 31, then 1,024 pixel bytes.
#pragma once

#include <array>
#include <cstdint>

using SpriteRecord = std::array<std::uint8_t, 4 + 32 * 32>;

extern const SpriteRecord SpriteA;  // The car
extern const SpriteRecord SpriteB;  // The tank
