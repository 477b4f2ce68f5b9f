// The entry's steps in order: open graphics, run the main menu once, close graphics, exit 0.
#include "shell/program.h"

#include "platform/graph.h"
#include "platform/runtime.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/start_graphics.h"

void ProgramMain() {
  ResetProgramGlobals();
  StartGraphics();
  MainMenu();
  CloseGraph();
  Halt(0);
}
