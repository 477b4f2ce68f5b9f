// The main menu.
#pragma once

void MainMenu();  // Draw, read a key, run its entry, again; returns after Q and the closing screen
