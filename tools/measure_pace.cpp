// Prints how long each effect lasts at the normal speed, in the demo's own (virtual) time, which a
// real-time front end turns into wall-clock time: the README's pace table, measured on the program.
#include <cstdio>
#include <exception>

#include "tools/pace_table.h"

int main() {
  try {
    pace::PaceMeter meter(DROMB_DRIVER_DIRECTORY);
    std::printf("| Effect | Lasts |\n|---|---|\n");
    for (const pace::PaceRow& row : pace::PaceRows()) {
      std::printf("| %s | %.2f s |\n", row.effect.c_str(), pace::MeasureSeconds(meter, row));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dromb-pace: %s\n", error.what());
    return 1;
  }
  return 0;
}
