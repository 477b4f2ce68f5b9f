// The graphics calls: trace, guard, draw into the surface, charge virtual time.
#include "platform/graph.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/raster/circle.h"
#include "platform/raster/image.h"
#include "platform/raster/line.h"
#include "platform/raster/text.h"
#include "platform/traced.h"

using platform::ActivePlatform;
using platform::GraphStatus;
using platform::Operation;
using platform::Platform;
using platform::TraceLine;
using platform::Traced;

namespace {

// The calls whose arguments are all integers, some made in the effects' tightest loops: traced as
// `Name a b c`, then Body(p, a, b, c) runs. Traced, the call jumps to a separate cold function;
// untraced, it keeps its arguments in registers and sets up no frame.
template <auto Body, typename... Ints>
[[gnu::noinline, gnu::cold]] void TraceThenRun(Platform& p, const char* name, Ints... values) {
  TraceLine line(name);
  (line.Int(values), ...);
  // The trace goes out before Body runs, because Body's guard may end the program and the call
  // should still appear.
  p.TraceCall(std::move(line));
  Body(p, values...);
}

// Body is a template argument, so it is called directly rather than through a pointer. Line(0, 0,
// 9, 0) ends up as LineOn(p, 0, 0, 9, 0), with or without a trace line.
template <auto Body, typename... Ints>
void RunCall(const char* name, Ints... values) {
  Platform& p = ActivePlatform();
  if (p.Tracing()) [[unlikely]] return TraceThenRun<Body>(p, name, values...);
  Body(p, values...);
}

// Drawing calls: the guard first, then the pixels, then their cost.
void FinishDrawing(Platform& p, Operation op, int painted) {
  // A drawing that falls wholly outside the screen leaves the frame unmarked, yet the call is
  // still charged, with a count of 0.
  if (painted > 0) p.MarkDrawn();
  p.Spend(op, painted);
}

// The bodies of the integer calls, run by RunCall.

void SetColorOn(Platform& p, int color) {
  p.RequireGraphics();
  // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
  p.State().color = static_cast<std::uint8_t>(color & 0xFF);
  p.Spend(Operation::SetState, 0);
}

void SetBkColorOn(Platform& p, int color) {
  p.RequireGraphics();
  // A colour outside 0 to 15 is ignored without setting a status, and the call is charged all the
  // same.
  if (color >= 0 && color <= 15) p.State().bkColor = static_cast<std::uint8_t>(color);
  p.Spend(Operation::SetState, 0);
}

void SetTextJustifyOn(Platform& p, int horizontal, int vertical) {
  p.RequireGraphics();
  // Both values are checked before either is stored, so a bad one leaves the pair unchanged. The
  // check also keeps the casts below within 0 to 2.
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
    p.SetStatus(GraphStatus::Error);
  } else {
    p.State().horizontal = static_cast<platform::HorizontalJustify>(horizontal);
    p.State().vertical = static_cast<platform::VerticalJustify>(vertical);
  }
  p.Spend(Operation::SetState, 0);
}

void SetTextStyleOn(Platform& p, int font, int direction, int charSize) {
  p.RequireGraphics();
  // Only the built-in font, drawn horizontally, exists; other requests keep it and report why.
  if (font != platform::DefaultFont) p.SetStatus(GraphStatus::FontNotFound);
  if (direction != platform::HorizontalDirection) p.SetStatus(GraphStatus::Error);
  // A negative size keeps the old one and reports an error; one above MaxCharSize is lowered to it
  // without a report. This happens even when the font or direction was refused.
  if (charSize < 0) {
    p.SetStatus(GraphStatus::Error);
  } else {
    p.State().charSize = std::min(charSize, platform::MaxCharSize);
  }
  p.Spend(Operation::SetState, 0);
}

void LineOn(Platform& p, int x1, int y1, int x2, int y2) {
  p.RequireGraphics();
  // The line is drawn while the arguments are evaluated, so its pixel count is known by the time
  // FinishDrawing marks and charges.
  FinishDrawing(p, Operation::Line, platform::DrawLine(p.Screen(), x1, y1, x2, y2, p.State().color));
}

void RectangleOn(Platform& p, int left, int top, int right, int bottom) {
  p.RequireGraphics();
  FinishDrawing(p, Operation::Rectangle,
                platform::DrawRectangle(p.Screen(), left, top, right, bottom, p.State().color));
}

void CircleOn(Platform& p, int x, int y, int radius) {
  p.RequireGraphics();
  FinishDrawing(p, Operation::Circle,
                platform::DrawCircle(p.Screen(), x, y, radius, p.State().color, p.DriverAspect()));
}

void PutPixelOn(Platform& p, int x, int y, int color) {
  p.RequireGraphics();
  int painted = 0;
  // Set is reached only for a point on the surface; elsewhere painted stays 0.
  if (platform::Surface::Contains(x, y)) {
    p.Screen().Set(x, y, static_cast<std::uint8_t>(color & 0xFF));
    painted = 1;
  }
  FinishDrawing(p, Operation::PutPixel, painted);
}

}  // namespace

int InstallUserDriver(std::string_view name, DetectRoutine) {
  Platform& p = ActivePlatform();
  const int number = p.InstallDriver(name);
  Traced(p, [&] { return TraceLine("InstallUserDriver").Text(name).Result(number); });
  // InstallDriver answers with either a driver number or a negative status code, so a negative
  // answer is also stored as the status.
  if (number < 0) p.SetStatus(static_cast<GraphStatus>(number));
  return number;
}

void InitGraph(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver) {
  Platform& p = ActivePlatform();
  // OpenGraphics takes both by reference and may overwrite them, so the values asked for are
  // copied first for the trace.
  const std::int16_t driverAsked = graphDriver;
  const std::int16_t modeAsked = graphMode;
  p.OpenGraphics(graphDriver, graphMode, pathToDriver);
  Traced(p, [&] {
    // Traced after the attempt, since the result depends on it: 0 when graphics opened, otherwise
    // whatever OpenGraphics left in graphDriver.
    return TraceLine("InitGraph").Int(driverAsked).Int(modeAsked).Text(pathToDriver).Result(p.GraphicsOpen() ? 0 : graphDriver);
  });
}

void CloseGraph() {
  Platform& p = ActivePlatform();
  Traced(p, [&] { return TraceLine("CloseGraph"); });
  p.CloseGraphics();
}

int GraphResult() {
  Platform& p = ActivePlatform();
  // Taken once, outside the trace, so that the trace and the caller get the same value.
  const int status = static_cast<int>(p.TakeStatus());
  Traced(p, [&] { return TraceLine("GraphResult").Result(status); });
  return status;
}

void ClearViewPort() {
  Platform& p = ActivePlatform();
  Traced(p, [=] { return TraceLine("ClearViewPort"); });
  p.RequireGraphics();
  // Fills the whole surface with the background colour, then puts the current position back at 0,
  // 0. Every pixel counts as painted below, even those that already had that colour.
  p.Screen().Fill(p.State().bkColor);
  p.State().currentX = 0;
  p.State().currentY = 0;
  FinishDrawing(p, Operation::Clear, static_cast<int>(p.Screen().Size()));
}

void SetColor(int color) { RunCall<SetColorOn>("SetColor", color); }

void SetBkColor(int color) { RunCall<SetBkColorOn>("SetBkColor", color); }

void SetTextJustify(int horizontal, int vertical) { RunCall<SetTextJustifyOn>("SetTextJustify", horizontal, vertical); }

void SetTextStyle(int font, int direction, int charSize) { RunCall<SetTextStyleOn>("SetTextStyle", font, direction, charSize); }

void OutTextXY(int x, int y, std::string_view text) {
  Platform& p = ActivePlatform();
  // The text argument keeps this call out of RunCall, which passes integers, so it follows the
  // same order by hand: trace, guard, draw, charge.
  Traced(p, [=] { return TraceLine("OutTextXY").Int(x).Int(y).Text(text); });
  p.RequireGraphics();
  FinishDrawing(p, Operation::Text, platform::DrawText(p.Screen(), p.State(), x, y, text));
}

void Line(int x1, int y1, int x2, int y2) { RunCall<LineOn>("Line", x1, y1, x2, y2); }

void Rectangle(int left, int top, int right, int bottom) { RunCall<RectangleOn>("Rectangle", left, top, right, bottom); }

void Circle(int x, int y, int radius) { RunCall<CircleOn>("Circle", x, y, radius); }

void PutPixel(int x, int y, int color) { RunCall<PutPixelOn>("PutPixel", x, y, color); }

int GetPixel(int x, int y) {
  Platform& p = ActivePlatform();
  if (!p.GraphicsOpen()) {
    // The guard ends the program before there is a result: the call is traced without one, as
    // every call that the guard stops is.
    Traced(p, [=] { return TraceLine("GetPixel").Int(x).Int(y); });
    p.RequireGraphics();
  }
  // A point off the screen reads as 0, which cannot be told apart from a pixel of colour 0.
  const int color = platform::Surface::Contains(x, y) ? p.Screen().At(x, y) : 0;
  Traced(p, [=] { return TraceLine("GetPixel").Int(x).Int(y).Result(color); });
  // Reading paints nothing, so this charges directly instead of going through FinishDrawing.
  p.Spend(Operation::GetPixel, 0);
  return color;
}

void PutImage(int x, int y, std::span<const std::uint8_t> bitMap, int op) {
  Platform& p = ActivePlatform();
  Traced(p, [=] {
    // The size is read from the bitmap itself and traced as one word, such as 16x8, or as
    // "invalid" when no size can be read.
    const auto size = platform::ReadImageSize(bitMap);
    const std::string shape = size ? std::to_string(size->width) + "x" + std::to_string(size->height) : "invalid";
    return TraceLine("PutImage").Int(x).Int(y).Word(shape).Int(op);
  });
  p.RequireGraphics();
  int painted = 0;
  // The range is checked before the cast, so DrawImage gets an operation between CopyPut and
  // NotPut. Any other value sets the error status and draws nothing, but the call is still
  // charged.
  if (op < CopyPut || op > NotPut) {
    p.SetStatus(GraphStatus::Error);
  } else {
    painted = platform::DrawImage(p.Screen(), x, y, bitMap, static_cast<platform::PutMode>(op));
  }
  FinishDrawing(p, Operation::PutImage, painted);
}
