// Front-end selection: headless is the only front end built so far, so `auto` picks it.
#include "platform/display/display_factory.h"

#include "platform/display/headless.h"

namespace platform {

std::unique_ptr<Display> MakeDisplay(const Settings&) { return std::make_unique<HeadlessDisplay>(); }

}  // namespace platform
