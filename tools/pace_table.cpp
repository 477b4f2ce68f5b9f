// Each row of the pace table measured by scripted runs of the whole program.
#include "tools/pace_table.h"

#include <png.h>  // Required for: png_image

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/display/headless.h"
#include "platform/platform.h"
#include "platform/runtime_exit.h"
#include "shell/program.h"

namespace pace {
namespace {

using platform::NanosPerMilli;
using platform::VirtualNanos;

constexpr const char* MainMenu = "wait";
// Menu constants are script prefixes: they bring the program to a menu's key read, and a row's key
// is appended to them.
constexpr const char* FadesMenu = "wait d";
constexpr const char* NoEntry = "z";  // A key that neither menu takes: the menu draws itself again.
// The search doubles from 1 s, so the last time it tries is 256 s; the next, 512 s, is over this
// limit and throws.
constexpr VirtualNanos LongestCovering = 300'000 * NanosPerMilli;

double Seconds(VirtualNanos nanos) { return static_cast<double>(nanos) / 1e9; }

// The share of a PNG's pixels that are not black, read back with libpng.
double NotBlackShare(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    throw std::runtime_error("cannot read " + path.string() + ": " + image.message);
  }
  // Asking for RGB makes libpng convert whatever the file holds to three bytes a pixel. It must be
  // set before PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("cannot decode " + path.string() + ": " + image.message);
  }
  std::size_t notBlack = 0;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) notBlack += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
  return static_cast<double>(notBlack) / static_cast<double>(image.width * image.height);
}

std::string Then(const std::string& script, const std::string& more) { return script + " " + more; }

// How far from the menu's key read a row's effect has got when the run ends: the runs that end
// at the menu's next key read have one or two drawings of the menu to take off.
VirtualNanos EffectTime(PaceMeter& meter, const PaceRow& row) {
  const VirtualNanos start = meter.WhenScriptIsUsedUp(row.menu);
  // A key the menu does not take costs exactly one more drawing, so the difference between the two
  // runs is the time of that drawing.
  const VirtualNanos menuDrawing = meter.WhenScriptIsUsedUp(Then(row.menu, NoEntry)) - start;
  // With the menu read at 4 s, a drawing of 0.5 s and a run ending at 9 s, UpToKeyRead gives 5 s,
  // FixedCourse 4.5 s and OneRound 4 s.
  switch (row.kind) {
    case PaceRow::Kind::UpToKeyRead: return meter.WhenScriptIsUsedUp(Then(row.menu, row.key)) - start;
    case PaceRow::Kind::FixedCourse: return meter.WhenScriptIsUsedUp(Then(row.menu, row.key)) - start - menuDrawing;
    case PaceRow::Kind::OneRound:
      return meter.WhenScriptIsUsedUp(Then(Then(row.menu, row.key), NoEntry)) - start - 2 * menuDrawing;
    case PaceRow::Kind::Covering: break;
  }
  throw std::logic_error("a covering row has no single run to time");
}

// Each call runs the whole program again from its start, so the callers keep the number of probes
// low.
bool CoveredBy(PaceMeter& meter, const PaceRow& row, VirtualNanos after) {
  return meter.CoveredAfter(Then(row.menu, row.key), after) >= row.share;
}

// The first millisecond by which the fade has covered its share; the share only grows.
VirtualNanos CoveringTime(PaceMeter& meter, const PaceRow& row) {
  VirtualNanos low = 0;
  VirtualNanos high = 1000 * NanosPerMilli;
  // Doubles the upper bound until the share is covered, leaving low at the last time known to fall
  // short, or at 0.
  while (!CoveredBy(meter, row, high)) {
    low = high;
    high *= 2;
    if (high > LongestCovering) throw std::runtime_error(row.effect + ": not covered within 300 s");
  }
  // Halves the gap while low stays uncovered and high covered, down to 1 ms. A gap of 1000 ms
  // takes about ten runs.
  while (high - low > NanosPerMilli) {
    // Rounds the half down to whole milliseconds, the finest step a script can wait: between 5 and
    // 8 ms it tries 6. Both bounds stay whole milliseconds, so a gap still open is at least 2 ms
    // and the middle falls strictly inside it.
    const VirtualNanos middle = low + (high - low) / 2 / NanosPerMilli * NanosPerMilli;
    if (CoveredBy(meter, row, middle)) high = middle;
    else low = middle;
  }
  return high;
}

}  // namespace

PaceMeter::PaceMeter(std::filesystem::path driverDirectory) : driverDirectory_(std::move(driverDirectory)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dromb-pace-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  shotDirectory_ = pattern;
}

PaceMeter::~PaceMeter() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(shotDirectory_, ignored);
}

VirtualNanos PaceMeter::WhenScriptIsUsedUp(const std::string& script) {
  platform::PlatformOptions options;
  options.settings.frontEnd = platform::FrontEndChoice::Headless;
  options.settings.seed = 1;
  options.settings.script = script;
  options.frontEnd = std::make_unique<platform::HeadlessFrontEnd>();
  options.currentDirectory = driverDirectory_;
  std::ostringstream textScreen;
  std::ostringstream errors;
  options.textScreen = &textScreen;
  options.errors = &errors;
  options.trace = platform::Trace();
  platform::Platform platform(std::move(options));
  platform::ActivePlatformScope active(platform);
  std::optional<int> code;
  try {
    ProgramMain();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  // Exit code 2 with the used-up message is the end the runs are made for; anything else means
  // the script did not take the program where it meant to.
  if (code != 2 || errors.str().find("script is used up") == std::string::npos) {
    throw std::runtime_error("the script '" + script + "' ended the program with code " +
                             (code ? std::to_string(*code) : std::string("none")) + ": " + errors.str() + textScreen.str());
  }
  return platform.Clock().Now();
}

double PaceMeter::CoveredAfter(const std::string& script, VirtualNanos after) {
  // Each run overwrites the same picture, so it has to be measured before the next run.
  const std::filesystem::path shot = shotDirectory_ / "covered.png";
  // 1.5 s becomes "+1500", and any part of a millisecond is cut off. The shot is the script's last
  // word, so the run still ends by using up its script, as WhenScriptIsUsedUp requires.
  WhenScriptIsUsedUp(script + " +" + std::to_string(after / NanosPerMilli) + " shot:" + shot.string());
  return NotBlackShare(shot);
}

// The effect names double as keys: the tests look them up in the README's table, so a name changes
// in both places or in neither. The list is built once, and the reference stays valid for the rest
// of the run.
const std::vector<PaceRow>& PaceRows() {
  using Kind = PaceRow::Kind;
  static const std::vector<PaceRow> rows = {
      {"Tiny intro, up to its final key read", MainMenu, "a", Kind::UpToKeyRead},
      {"Text glow, one cycle", MainMenu, "c", Kind::OneRound},
      {"Sprite movement", MainMenu, "e", Kind::FixedCourse},
      {"Text movement, up to its key read", MainMenu, "f", Kind::UpToKeyRead},
      {"Colour fade, half the screen covered", FadesMenu, "a", Kind::Covering, 0.5},
      {"Wipe fade", FadesMenu, "c", Kind::FixedCourse},
      {"Weird wipe, one turn", FadesMenu, "d", Kind::OneRound},
      {"Circle fade, up to its key read", FadesMenu, "e", Kind::UpToKeyRead},
      {"B/W circle fade, up to its key read", FadesMenu, "f", Kind::UpToKeyRead},
      {"Pixel fade, half the screen covered", FadesMenu, "g", Kind::Covering, 0.5},
      {"Pixel fade, 95% of the screen covered", FadesMenu, "g", Kind::Covering, 0.95},
  };
  return rows;
}

double MeasureSeconds(PaceMeter& meter, const PaceRow& row) {
  return Seconds(row.kind == PaceRow::Kind::Covering ? CoveringTime(meter, row) : EffectTime(meter, row));
}

// A timed row is measured, and the tolerance is a share of the measured time. A covering row needs
// no search, only two runs around the claim: for 10 s and 0.02 the share must be missing at 9.8 s
// and reached at 10.2 s. That is enough because the covered share only grows.
bool Holds(PaceMeter& meter, const PaceRow& row, double claimedSeconds, double tolerance) {
  if (row.kind != PaceRow::Kind::Covering) {
    const double measured = MeasureSeconds(meter, row);
    return std::abs(measured - claimedSeconds) <= tolerance * measured;
  }
  const auto at = [](double seconds) { return static_cast<VirtualNanos>(seconds * 1e9); };
  return !CoveredBy(meter, row, at(claimedSeconds * (1 - tolerance))) &&
         CoveredBy(meter, row, at(claimedSeconds * (1 + tolerance)));
}

}  // namespace pace
