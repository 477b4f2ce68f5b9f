// Draws a menu screen in the order the menus always draw it.
#include "shell/menu_screen.h"

#include "platform/graph.h"

namespace {

unsigned char UpperCase(unsigned char code) {  // ASCII letters only: other codes are left alone.
  return code >= 'a' && code <= 'z' ? static_cast<unsigned char>(code - ('a' - 'A')) : code;
}

}  // namespace

void DrawMenuScreen(std::span<const MenuEntry> entries, int signatureColor, bool setJustification) {
  ClearViewPort();
  if (setJustification) SetTextJustify(1, 1);
  SetColor(38);
  Rectangle(97, 97, 703, 503);
  SetColor(36);
  Rectangle(100, 100, 700, 500);
  SetColor(42);
  OutTextXY(400, 140, "Choose:");
  for (const MenuEntry& entry : entries) {
    SetColor(entry.color);
    OutTextXY(400, entry.y, entry.text);
  }
  SetColor(signatureColor);
  OutTextXY(620, 490, "Dromb Productions");
}

const MenuEntry* ChosenEntry(std::span<const MenuEntry> entries, unsigned char code) {
  for (const MenuEntry& entry : entries) {
    if (entry.key == UpperCase(code)) return &entry;
  }
  return nullptr;
}
