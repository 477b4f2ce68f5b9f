// Whether the machine offers what a front end needs, asked before any front end is tried, so that
// `auto` tries only those that can be there.
#pragma once

namespace platform {

bool DesktopAvailable();   // A desktop to open a window on.
bool TerminalAvailable();  // A terminal on standard input and output that the terminal front end can drive.

}  // namespace platform
