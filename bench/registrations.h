// One registration routine per benchmark file; each also adds its rows to the figure table.
#pragma once

namespace bench {

void RegisterApiBenchmarks();     // ClearViewPort, PutImage, PutPixel, GetPixel, OutTextXY
void RegisterLineBenchmarks();    // Line against SDL2_gfx and the plain Bresenham
void RegisterCircleBenchmarks();  // Circle against SDL2_gfx and the plain midpoint loop
void RegisterFrameBenchmarks();   // ExpandFrame against the plain table loop
void RegisterPictureScalerBenchmarks();  // The window surface scaling against memcpy and ExpandFrame
void RegisterEffectBenchmarks();  // Whole effects at the max speed, and the start to the first menu
void RegisterTourBenchmarks();    // The real binary through every effect: CPU time and peak memory

}  // namespace bench
