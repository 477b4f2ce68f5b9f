// The cost of a row is the last frames' bytes over the screen rows they covered, smoothed: one
// cheap frame (the menu after a fade) soon makes the bands wider again.
#include "platform/display/terminal/frame_budget.h"

#include <algorithm>

namespace platform {
namespace {

constexpr double NewSampleWeight = 0.5;

}  // namespace

ScreenBox FrameBudget::Choose(const ScreenBox& changed, double budgetBytes) const {
  if (changed.Empty() || budgetBytes <= 0 || bytesPerRow_ <= 0) return changed;
  const int rows = std::max(MinimumRows, static_cast<int>(budgetBytes / bytesPerRow_));
  if (rows >= changed.height) return changed;
  const int bottom = changed.top + changed.height;
  const int top = nextRow_ > changed.top && nextRow_ < bottom ? nextRow_ : changed.top;
  return {changed.left, top, changed.width, std::min(rows, bottom - top)};
}

void FrameBudget::Sent(const ScreenBox& band, std::size_t bytes) {
  if (band.Empty()) return;
  const double sample = static_cast<double>(bytes) / band.height;
  bytesPerRow_ = bytesPerRow_ <= 0 ? sample : (1 - NewSampleWeight) * bytesPerRow_ + NewSampleWeight * sample;
  nextRow_ = band.top + band.height;
}

}  // namespace platform
