// The script that visits every entry of both menus once and then quits: the headless tour.
#pragma once

namespace bench {

// Each effect that waits for a key, or runs until one is waiting, gets one as soon as it asks:
// the looping effects run a single cycle (the weird wipe a single turn).
inline constexpr const char* TourScript =
    "a wait x b wait x c wait x "                                            // intro, chart, glow
    "d a wait x b wait x c wait d wait x e wait x f wait x g wait x q wait "  // every fade
    "e wait f wait x q";                                                     // sprites, text, the end

}  // namespace bench
