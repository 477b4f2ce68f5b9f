// The fades sub-menu.
#pragma once

void FadesMenu();  // Draw, read a key, run its pattern, again; returns on Q
