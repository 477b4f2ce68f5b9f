// The main menu's entries and its loop.
#include "shell/main_menu.h"

#include <array>

#include "effects/pictures/color_chart.h"
#include "effects/pictures/sprite_movement.h"
#include "effects/text/text_glow.h"
#include "effects/text/text_movement.h"
#include "effects/text/tiny_intro.h"
#include "platform/console.h"
#include "shell/fades_menu.h"
#include "shell/globals.h"
#include "shell/menu_screen.h"
#include "shell/the_end_screen.h"

namespace {

// The row colours fall by one from 41 to 35, and the signature's 34 carries the run on; y moves
// down 20 at a time. Each key needs its own case in MainMenu, since an entry without one reaches
// the default and merely redraws the menu.
constexpr std::array<MenuEntry, 7> MainEntries = {{
    {'A', "[A] : Tiny Intro", 41, 180},
    {'B', "[B] : Svga Colorchart", 40, 200},
    {'C', "[C] : Text Glow", 39, 220},
    {'D', "[D] : Fades", 38, 240},
    {'E', "[E] : Sprite Movement", 37, 260},
    {'F', "[F] : Text Movement", 36, 280},
    {'Q', "[Q] : Quit", 35, 300},
}};

}  // namespace

void MainMenu() {
  for (;;) {
    DrawMenuScreen(MainEntries, 34, true);
    MenuKey = ReadKey();
    const MenuEntry* entry = ChosenEntry(MainEntries, MenuKey);
    // A code that chooses nothing still stays in MenuKey; the loop then redraws everything and
    // reads again.
    if (!entry) continue;
    // Switching on the entry's key instead of MenuKey lets 'a' and 'A' both reach case 'A',
    // because the table holds capitals only.
    switch (entry->key) {
      case 'A': TinyIntro(); break;
      case 'B': ColorChart(); break;
      case 'C': TextGlow(); break;
      case 'D': FadesMenu(); break;
      case 'E': SpriteMovement(); break;
      case 'F': TextMovement(); break;
      case 'Q': TheEndScreen(); return;
      default: break;
    }
  }
}
