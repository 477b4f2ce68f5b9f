// Which way the window presents its frames: through a GPU renderer, or through the window's own
// pixel surface where the only accelerated renderer would rasterise on the CPU anyway.
#pragma once

#include <string_view>

namespace platform {

enum class RenderPath { Gpu, Surface };

// Does a renderer of this name (SDL's) and this GL_RENDERER string draw on the CPU? Mesa's
// llvmpipe and softpipe, SwiftShader and SDL's own software renderer do.
bool IsSoftwareRasterizer(std::string_view rendererName, std::string_view glRenderer);

// True when no renderer here can be a hardware one, known without loading any GL: software GL
// forced by the environment, or no GPU device at all.
bool NoHardwareRenderer();

}  // namespace platform
