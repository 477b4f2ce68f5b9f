// The layout both menus share: two frames, a title, the entries and the signature.
#pragma once

#include <span>

struct MenuEntry {
  unsigned char key;  // The upper-case letter that chooses it.
  const char* text;
  int color;
  int y;
};

// Clears the screen and draws a menu; the main menu also sets centre/centre justification.
void DrawMenuScreen(std::span<const MenuEntry> entries, int signatureColor, bool setJustification);

// The entry a code chooses, upper or lower case alike; null when it chooses nothing.
const MenuEntry* ChosenEntry(std::span<const MenuEntry> entries, unsigned char code);
