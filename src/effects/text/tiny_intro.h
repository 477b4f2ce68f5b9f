// The logo intro: flashing, shrinking and sprayed signature.
#pragma once

void TinyIntro();  // Main menu key A; returns after one key has been read
