// Sets no colour and no justification: it draws in what the main menu's signature left, 34.
#include "shell/the_end_screen.h"

#include "platform/console.h"
#include "platform/graph.h"

void TheEndScreen() {
  ClearViewPort();
  SetTextStyle(0, 0, 2);
  OutTextXY(400, 300, "The End");
  Delay(250);
}
