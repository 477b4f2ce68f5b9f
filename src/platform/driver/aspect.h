// The driver's aspect figure: how much taller than wide a pixel of its mode is.
#pragma once

namespace platform {

// The vertical radius of a circle is radius * x / y. Square pixels are 1:1.
struct Aspect {
  int x = 1;
  int y = 1;
};

}  // namespace platform
