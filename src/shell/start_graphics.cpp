// Start-up: nothing is tested here; a failed InitGraph ends the program at the first drawing call.
#include "shell/start_graphics.h"

#include "platform/graph.h"
#include "platform/runtime.h"
#include "shell/globals.h"

void StartGraphics() {
  GraphDriver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
  GraphMode = 3;
  InitGraph(GraphDriver, GraphMode, "");
  SetColor(15);
  Randomize();
}
