// The pixel fade: single random pixels until a key is waiting.
#pragma once

void PixelFade();  // Fades menu key G; returns when a key is waiting, leaving it unread
