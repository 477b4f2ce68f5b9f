// The cost of a row is the last frames' bytes over the screen rows they covered, smoothed: one
// cheap frame (the menu after a fade) soon makes the bands wider again.
#include "platform/display/terminal/waiting_rows.h"

#include <algorithm>

namespace platform {
namespace {

constexpr double NewSampleWeight = 0.7;

}  // namespace

void WaitingRows::Mark(const ScreenBox& box) {
  if (box.Empty()) return;
  for (int y = box.top; y < box.top + box.height; ++y) {
    rows_[y].left = std::min(rows_[y].left, box.left);
    rows_[y].right = std::max(rows_[y].right, box.left + box.width);
  }
  top_ = std::min(top_, box.top);
  bottom_ = std::max(bottom_, box.top + box.height);
}

void WaitingRows::Clear() {
  rows_.fill(Span{});
  top_ = ScreenHeight;
  bottom_ = 0;
}

ScreenBox WaitingRows::Box() const {
  int left = ScreenWidth, right = 0;
  for (int y = top_; y < bottom_; ++y) {
    left = std::min(left, rows_[y].left);
    right = std::max(right, rows_[y].right);
  }
  return right <= left ? ScreenBox{} : ScreenBox{left, top_, right - left, bottom_ - top_};
}

ScreenBox WaitingRows::Unmark(int top, int bottom) {
  int left = ScreenWidth, right = 0, first = bottom, last = top;
  for (int y = top; y < bottom; ++y) {
    if (rows_[y].right <= rows_[y].left) continue;
    left = std::min(left, rows_[y].left);
    right = std::max(right, rows_[y].right);
    first = std::min(first, y);
    last = std::max(last, y + 1);
    rows_[y] = Span{};
  }
  // The waiting rows shrink to those still marked.
  while (top_ < bottom_ && rows_[top_].right <= rows_[top_].left) ++top_;
  while (bottom_ > top_ && rows_[bottom_ - 1].right <= rows_[bottom_ - 1].left) --bottom_;
  if (top_ >= bottom_) Clear();
  return right <= left ? ScreenBox{} : ScreenBox{left, first, right - left, last - first};
}

ScreenBox WaitingRows::Take(double budgetBytes) {
  if (Empty()) return {};
  const int rows = budgetBytes > 0 && bytesPerRow_ > 0
                       ? std::max(MinimumRows, static_cast<int>(budgetBytes / bytesPerRow_))
                       : ScreenHeight;
  if (rows >= bottom_ - top_) return Unmark(top_, bottom_);
  int start = nextRow_ > top_ && nextRow_ < bottom_ ? nextRow_ : top_;
  while (rows_[start].right <= rows_[start].left) ++start;  // Some row at or below it waits.
  const int end = std::min(start + rows, bottom_);
  nextRow_ = end;
  return Unmark(start, end);
}

void WaitingRows::Sent(const ScreenBox& box, std::size_t bytes) {
  if (box.Empty()) return;
  const double sample = static_cast<double>(bytes) / box.height;
  bytesPerRow_ = bytesPerRow_ <= 0 ? sample : (1 - NewSampleWeight) * bytesPerRow_ + NewSampleWeight * sample;
}

}  // namespace platform
