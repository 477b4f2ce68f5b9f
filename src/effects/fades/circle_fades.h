// The circle fades: concentric rings from radius 500 inwards through a colour ramp and back.
#pragma once

#include <cstdint>

void CircleRipple(std::int16_t firstColor, std::int16_t lastColor, std::int16_t startRadius);  // The rings, no key
void CircleFade();    // Fades menu key E: hues 32..65, then one key
void BwCircleFade();  // Fades menu key F: greys 16..31, then one key
