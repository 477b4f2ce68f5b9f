// For the image protocols' partial updates: the pixels of an update that change nothing, made
// transparent, where that makes the update cost less.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/terminal/picture_scale.h"

namespace platform {

// `pixels` holds the new pixels of `box` (box.width per row); `shown` the whole picture as the
// terminal holds it (`pictureWidth` per row), brought up to date here. When the box has fewer runs
// of equal pixels along its rows with the unchanged ones transparent than without, and some index
// is used by none of the changed pixels, the unchanged ones are set to that index and it is
// returned; otherwise `pixels` is left alone and -1 returned.
int MarkUnchanged(std::uint8_t* pixels, const PixelBox& box, std::vector<std::uint8_t>& shown, int pictureWidth);

}  // namespace platform
