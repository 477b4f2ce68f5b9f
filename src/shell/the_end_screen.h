// The closing screen.
#pragma once

void TheEndScreen();  // "The End" at size 2 for 250 ms, in the colour the main menu left
