// The wipe fade: a clockwise fan of lines in one random colour.
#pragma once

void WipeFade();  // Fades menu key C; a fixed run of 2,804 lines, no key read
