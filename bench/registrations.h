// One registration routine per benchmark file; each also adds its rows to the figure table. The
// files whose references must light the pixels ours lights check that before anything is timed.
#pragma once

#include <string>

#include "platform/raster/surface.h"

namespace bench {

void RegisterApiBenchmarks();     // ClearViewPort, PutImage, PutPixel, GetPixel, OutTextXY
void RegisterLineBenchmarks();    // Line against the plain clip-then-walk loop, and SDL2_gfx
void RegisterCircleBenchmarks();  // Circle against the plain midpoint loop, and SDL2_gfx
void RegisterFrameBenchmarks();   // ExpandFrame against a memset of its output and the plain table loop
void RegisterPictureScalerBenchmarks();  // The window surface scaling against memcpy and ExpandFrame
void RegisterEffectBenchmarks();  // Whole effects at the max speed, and the start to the first menu
void RegisterTourBenchmarks();    // The real binary through every effect: CPU time and peak memory

// Each returns an empty string when every reference of its file lights exactly our pixels, else
// which one does not.
std::string CheckApiPeers();     // The inline sprite copy, the plain text loop
std::string CheckLinePeers();    // The plain clip-then-walk loop on every line set
std::string CheckCirclePeers();  // The plain midpoint loop at every radius
std::string CheckFramePeers();   // The plain table loop, and our portable path, on every frame kind

bool SameScreen(const platform::Surface& a, const platform::Surface& b);

}  // namespace bench
