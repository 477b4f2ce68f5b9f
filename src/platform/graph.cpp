// The graphics calls: one test for the careful way (trace, guard), the drawing into the surface,
// then the charge of virtual time and its one test for a checkpoint.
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

// What a call's work leaves to charge: its operation and the pixels it painted.
struct Work {
  Operation op;
  int painted;
};

// The careful way of an integer call, while tracing or with graphics closed: traced as
// `Name a b c`, the guard, then the work. Out of line and cold: the common way keeps its arguments
// in registers and sets up no frame.
template <auto Body, typename... Ints>
[[gnu::noinline, gnu::cold]] void RunCarefully(Platform& p, const char* name, Ints... values) {
  if (p.Tracing()) {
    TraceLine line(name);
    (line.Int(values), ...);
    p.TraceCall(std::move(line));
  }
  p.RequireGraphics();
  const Work work = Body(p, values...);
  p.Spend(work.op, work.painted);
}

// The calls whose arguments are all integers, some made in the effects' tightest loops: a test
// for the careful way, the work, and the charge's test.
template <auto Body, typename... Ints>
void RunCall(const char* name, Ints... values) {
  Platform& p = ActivePlatform();
  if (p.Careful()) [[unlikely]] return RunCarefully<Body>(p, name, values...);
  const Work work = Body(p, values...);
  p.Spend(work.op, work.painted);
}

// The careful way's start for the other calls: the trace line, then the guard.
template <typename MakeLine>
void StartCarefully(Platform& p, MakeLine makeLine) {
  if (p.Careful()) [[unlikely]] {
    Traced(p, makeLine);
    p.RequireGraphics();
  }
}

// What a drawing leaves: the mark that the screen changed, and the charge.
Work Drew(Platform& p, Operation op, int painted) {
  if (painted > 0) p.MarkDrawn();
  return {op, painted};
}

// The bodies of the integer calls, run by RunCall.

Work SetColorOn(Platform& p, int color) {
  p.State().color = static_cast<std::uint8_t>(color & 0xFF);
  return {Operation::SetState, 0};
}

Work SetBkColorOn(Platform& p, int color) {
  if (color >= 0 && color <= 15) p.State().bkColor = static_cast<std::uint8_t>(color);
  return {Operation::SetState, 0};
}

Work SetTextJustifyOn(Platform& p, int horizontal, int vertical) {
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
    p.SetStatus(GraphStatus::Error);
  } else {
    p.State().horizontal = static_cast<platform::HorizontalJustify>(horizontal);
    p.State().vertical = static_cast<platform::VerticalJustify>(vertical);
  }
  return {Operation::SetState, 0};
}

Work SetTextStyleOn(Platform& p, int font, int direction, int charSize) {
  // Only the built-in font, drawn horizontally, exists; other requests keep it and report why.
  if (font != platform::DefaultFont) p.SetStatus(GraphStatus::FontNotFound);
  if (direction != platform::HorizontalDirection) p.SetStatus(GraphStatus::Error);
  if (charSize < 0) {
    p.SetStatus(GraphStatus::Error);
  } else {
    p.State().charSize = std::min(charSize, platform::MaxCharSize);
  }
  return {Operation::SetState, 0};
}

Work LineOn(Platform& p, int x1, int y1, int x2, int y2) {
  return Drew(p, Operation::Line, platform::DrawLine(p.Screen(), x1, y1, x2, y2, p.State().color));
}

Work RectangleOn(Platform& p, int left, int top, int right, int bottom) {
  return Drew(p, Operation::Rectangle, platform::DrawRectangle(p.Screen(), left, top, right, bottom, p.State().color));
}

Work CircleOn(Platform& p, int x, int y, int radius) {
  return Drew(p, Operation::Circle, platform::DrawCircle(p.Screen(), x, y, radius, p.State().color, p.DriverAspect()));
}

Work PutPixelOn(Platform& p, int x, int y, int color) {
  if (!platform::Surface::Contains(x, y)) return {Operation::PutPixel, 0};
  p.Screen().Set(x, y, static_cast<std::uint8_t>(color & 0xFF));
  p.MarkDrawn();
  return {Operation::PutPixel, 1};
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
  StartCarefully(p, [] { return TraceLine("ClearViewPort"); });
  p.Screen().Fill(p.State().bkColor);
  p.State().currentX = 0;
  p.State().currentY = 0;
  const Work work = Drew(p, Operation::Clear, static_cast<int>(p.Screen().Size()));
  p.Spend(work.op, work.painted);
}

void SetColor(int color) { RunCall<SetColorOn>("SetColor", color); }

void SetBkColor(int color) { RunCall<SetBkColorOn>("SetBkColor", color); }

void SetTextJustify(int horizontal, int vertical) { RunCall<SetTextJustifyOn>("SetTextJustify", horizontal, vertical); }

void SetTextStyle(int font, int direction, int charSize) { RunCall<SetTextStyleOn>("SetTextStyle", font, direction, charSize); }

void OutTextXY(int x, int y, std::string_view text) {
  Platform& p = ActivePlatform();
  StartCarefully(p, [=] { return TraceLine("OutTextXY").Int(x).Int(y).Text(text); });
  const Work work = Drew(p, Operation::Text, platform::DrawText(p.Screen(), p.State(), x, y, text));
  p.Spend(work.op, work.painted);
}

void Line(int x1, int y1, int x2, int y2) { RunCall<LineOn>("Line", x1, y1, x2, y2); }

void Rectangle(int left, int top, int right, int bottom) { RunCall<RectangleOn>("Rectangle", left, top, right, bottom); }

void Circle(int x, int y, int radius) { RunCall<CircleOn>("Circle", x, y, radius); }

void PutPixel(int x, int y, int color) { RunCall<PutPixelOn>("PutPixel", x, y, color); }

int GetPixel(int x, int y) {
  Platform& p = ActivePlatform();
  // The guard ends the program before there is a result: the call is traced without one, as
  // every call that the guard stops is.
  if (p.Careful() && !p.GraphicsOpen()) [[unlikely]] StartCarefully(p, [=] { return TraceLine("GetPixel").Int(x).Int(y); });
  const int color = platform::Surface::Contains(x, y) ? p.Screen().At(x, y) : 0;
  if (p.Careful()) [[unlikely]] Traced(p, [=] { return TraceLine("GetPixel").Int(x).Int(y).Result(color); });
  p.Spend(Operation::GetPixel, 0);
  return color;
}

void PutImage(int x, int y, std::span<const std::uint8_t> bitMap, int op) {
  Platform& p = ActivePlatform();
  StartCarefully(p, [=] {
    const auto size = platform::ReadImageSize(bitMap);
    const std::string shape = size ? std::to_string(size->width) + "x" + std::to_string(size->height) : "invalid";
    return TraceLine("PutImage").Int(x).Int(y).Word(shape).Int(op);
  });
  int painted = 0;
  if (op < CopyPut || op > NotPut) {
    p.SetStatus(GraphStatus::Error);
  } else {
    painted = platform::DrawImage(p.Screen(), x, y, bitMap, static_cast<platform::PutMode>(op));
  }
  const Work work = Drew(p, Operation::PutImage, painted);
  p.Spend(work.op, work.painted);
}
