// Opening graphics mode on the SVGA256 driver.
#pragma once

void StartGraphics();  // Install the driver, open mode 3, colour 15, seed the generator
