// The block fades: solid blocks scattered while the colour climbs a ramp and falls back.
#pragma once

void PlotRandomBlock();  // One block in colour ColorCounter at a random point
void ColorFade();        // Fades menu key A: the hue ramp 32..60; returns when a key is waiting
void GrayFade();         // Fades menu key B: the grey ramp 16..31; returns when a key is waiting
