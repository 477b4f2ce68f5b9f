// Fixed pseudo-random line sets, made once, so every run draws the same lines.
#include "line_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

namespace bench {
namespace {

constexpr int SetSize = 1024;

std::vector<LineCase> MakeShort() {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(20, 779), y(20, 579), d(-16, 16);
  std::vector<LineCase> lines;
  while (lines.size() < SetSize) {
    const int x1 = x(random), y1 = y(random), dx = d(random), dy = d(random);
    if (std::max(std::abs(dx), std::abs(dy)) < 4) continue;
    lines.push_back({x1, y1, x1 + dx, y1 + dy});
  }
  return lines;
}

std::vector<LineCase> MakeLong() {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> near(0, 40), alongX(0, 799), alongY(0, 599), pick(0, 1);
  std::vector<LineCase> lines;
  for (int i = 0; i < SetSize; ++i) {
    if (pick(random) == 0) {  // Left edge to right edge.
      lines.push_back({near(random), alongY(random), 799 - near(random), alongY(random)});
    } else {  // Top edge to bottom edge.
      lines.push_back({alongX(random), near(random), alongX(random), 599 - near(random)});
    }
    if (pick(random) == 0) std::swap(lines.back().x1, lines.back().x2), std::swap(lines.back().y1, lines.back().y2);
  }
  return lines;
}

// Through a random point on the screen, in a random direction, ends 2,000 to 8,000 pixels out:
// most of each line lies off the screen.
std::vector<LineCase> MakeClipped() {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> x(0, 799), y(0, 599);
  std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), reach(2000.0, 8000.0);
  std::vector<LineCase> lines;
  for (int i = 0; i < SetSize; ++i) {
    const int cx = x(random), cy = y(random);
    const double a = angle(random), r1 = reach(random), r2 = reach(random);
    lines.push_back({cx + static_cast<int>(r1 * std::cos(a)), cy + static_cast<int>(r1 * std::sin(a)),
                     cx - static_cast<int>(r2 * std::cos(a)), cy - static_cast<int>(r2 * std::sin(a))});
  }
  return lines;
}

// The path the weird wipe walks: left side down, bottom rightwards, right side up, top leftwards.
std::vector<LineCase> MakeFan() {
  std::vector<LineCase> lines;
  for (int step = 0; step < 2400; ++step) {
    const int along = step % 600 + 1;
    switch (step / 600) {
      case 0: lines.push_back({400, 300, 100, along}); break;
      case 1: lines.push_back({400, 300, 100 + along, 600}); break;
      case 2: lines.push_back({400, 300, 700, 600 - along}); break;
      default: lines.push_back({400, 300, 700 - along, 0}); break;
    }
  }
  return lines;
}

// A steep line writes one pixel a row, so every pixel lands on a cache line of its own; the same
// is true of these, which need no arithmetic at all: they show what the memory alone costs.
std::vector<LineCase> MakeVertical() {
  std::mt19937 random(6);
  std::uniform_int_distribution<int> near(0, 40), column(0, 799);
  std::vector<LineCase> lines;
  for (int i = 0; i < SetSize; ++i) {
    const int x = column(random);
    lines.push_back({x, near(random), x, 599 - near(random)});
  }
  return lines;
}

}  // namespace

std::span<const LineCase> LinesOf(LineSet set) {
  static const std::vector<LineCase> shortLines = MakeShort();
  static const std::vector<LineCase> longLines = MakeLong();
  static const std::vector<LineCase> clippedLines = MakeClipped();
  static const std::vector<LineCase> fanLines = MakeFan();
  static const std::vector<LineCase> verticalLines = MakeVertical();
  switch (set) {
    case LineSet::Short: return shortLines;
    case LineSet::Long: return longLines;
    case LineSet::Clipped: return clippedLines;
    case LineSet::Fan: return fanLines;
    case LineSet::Vertical: return verticalLines;
  }
  return {};
}

const char* NameOf(LineSet set) {
  switch (set) {
    case LineSet::Short: return "short";
    case LineSet::Long: return "long";
    case LineSet::Clipped: return "clipped";
    case LineSet::Fan: return "fan";
    case LineSet::Vertical: return "vertical";
  }
  return "?";
}

}  // namespace bench
