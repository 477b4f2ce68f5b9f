// The fades sub-menu's entries and its loop. It draws at the justification the main menu set.
#include "shell/fades_menu.h"

#include <array>

#include "effects/fades/block_fades.h"
#include "effects/fades/circle_fades.h"
#include "effects/fades/pixel_fade.h"
#include "effects/fades/weird_wipe.h"
#include "effects/fades/wipe_fade.h"
#include "platform/console.h"
#include "shell/globals.h"
#include "shell/menu_screen.h"

namespace {

// Runs the sub-menu as a loop that draws the entries, reads a key, runs the chosen effect and
// draws again. The same table serves the drawing and the key lookup, so a new effect needs both a
// row here and a case in the switch; a row alone would only redraw the menu.
constexpr std::array<MenuEntry, 8> FadesEntries = {{
    {'A', "[A] : Color Fade", 41, 180},
    {'B', "[B] : Gray Fade", 40, 200},
    {'C', "[C] : Wipe Fade", 39, 220},
    {'D', "[D] : Weird Wipe", 38, 240},
    {'E', "[E] : Circle Fade", 37, 260},
    {'F', "[F] : B/W Circle Fade", 36, 280},
    {'G', "[G] : Pixel Fade", 35, 300},
    {'Q', "[Q] : Quit to Main", 34, 320},
}};

}  // namespace

void FadesMenu() {
  for (;;) {
    DrawMenuScreen(FadesEntries, 33, false);
    MenuKey = ReadKey();
    const MenuEntry* entry = ChosenEntry(FadesEntries, MenuKey);
    // A key that matches no entry just redraws the menu.
    if (!entry) continue;
    switch (entry->key) {
      case 'A': ColorFade(); break;
      case 'B': GrayFade(); break;
      case 'C': WipeFade(); break;
      case 'D': WeirdWipe(); break;
      case 'E': CircleFade(); break;
      case 'F': BwCircleFade(); break;
      case 'G': PixelFade(); break;
      case 'Q': return;
      default: break;
    }
  }
}
