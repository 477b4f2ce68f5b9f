// The console services: the keyboard and millisecond delays.
#pragma once

unsigned char ReadKey();  // Wait for a key and take one code; a two-code key gives 0, then its scan code
bool KeyPressed();        // Is a code waiting? Takes nothing
void Delay(int milliseconds);  // Wait that long; 0 returns at once
