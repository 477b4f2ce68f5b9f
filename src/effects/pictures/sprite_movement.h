// The car and the tank moving across the screen.
#pragma once

void SpriteMovement();  // Main menu key E; 1,601 frames, no key read
