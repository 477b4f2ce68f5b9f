// What the terminal front end costs while the demo plays: per output mode and per scene, the
// bytes a second it writes, the frames a second it sends and could send, and the share of a core
// it spends, at 160x50 cells of 8x17 pixels. Each scene is the demo's own run, recorded headless
// on its virtual clock at 30 frames a second, then replayed through the picture writer as the
// front end does: the changed box of each frame, then only what changed (kitty on this machine also
// through its frame file, whose bytes never pass the terminal). The floor beside them is
// the plain half-block writer drawing every frame whole, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/display/terminal/picture_writer.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/raster/changed_area.h"
#include "support/gif_reader.h"
#include "support/test_platform.h"

namespace {

using namespace platform;

constexpr double FramesPerSecond = 30.0;
constexpr TerminalSize BenchTerminal{160, 50, 160 * 8, 50 * 17};

struct Scene {
  const char* name;
  const char* script;  // Keys from the main menu into the scene and out of the program.
};

// Each script runs one scene for a few seconds of the demo's time; the menus around it pass at
// once, so the recording is the scene. The menu scene is the main menu left waiting.
const std::vector<Scene> Scenes = {
    {"menu", "+3000 q"},
    {"glow", "c +3000 x q"},
    {"color_fade", "d a +3000 q q"},
    {"pixel_fade", "d g +3000 q q"},
    {"circle_fade", "d e wait x q q"},
    {"sprites", "e q"},
};

struct Mode {
  const char* name;
  OutputMode mode;
  bool whole = false;  // Every frame drawn whole, nothing remembered: the floor.
  bool frameFile = false;  // Kitty on this machine, reading the frames from a file in memory.
};

const std::vector<Mode> Modes = {
    {"kitty", {PictureKind::Kitty, ColorDepth::Truecolor}},
    {"kitty_frame_file", {PictureKind::Kitty, ColorDepth::Truecolor}, false, true},
    {"sixel", {PictureKind::Sixel, ColorDepth::Truecolor}},
    {"sixel_overlays", {PictureKind::Sixel, ColorDepth::Truecolor, true}},  // As in xterm.
    {"halfblocks_truecolor", {PictureKind::HalfBlocks, ColorDepth::Truecolor}},
    {"halfblocks_256", {PictureKind::HalfBlocks, ColorDepth::Indexed256}},
    {"halfblocks_16", {PictureKind::HalfBlocks, ColorDepth::Indexed16}},
    {"symbols_truecolor", {PictureKind::Symbols, ColorDepth::Truecolor}},
    {"floor_halfblocks_256_whole", {PictureKind::HalfBlocks, ColorDepth::Indexed256}, true},
};

// The scene's frames, one per display period, as the front end would be given them.
const std::vector<Surface>& FramesOf(const Scene& scene) {
  static std::map<std::string, std::vector<Surface>> made;
  if (auto found = made.find(scene.name); found != made.end()) return found->second;
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::filesystem::copy_file(DROMB_DRIVER_FILE, directory / "SVGA256.BGI");
  const std::string command = "cd '" + directory.string() +
                              "' && DROMB_VIDEO=headless DROMB_SEED=1 DROMB_RECORD=scene.gif DROMB_SCRIPT='" + scene.script +
                              "' '" + DROMB_DEMO_BINARY + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) std::cerr << "terminal bench: the run of " << scene.name << " failed\n";
  const testing_support::AnimatedGif gif = testing_support::ReadAnimatedGif(directory / "scene.gif");
  std::filesystem::remove_all(directory);
  std::vector<Surface> frames;
  for (const testing_support::GifFrame& frame : gif.frames) {
    Surface surface;
    std::copy(frame.canvas.begin(), frame.canvas.end(), surface.Row(0));
    // A frame that stays up for n display periods is given to the front end n times.
    const int periods = std::max(1, static_cast<int>(frame.delayCentis * FramesPerSecond / 100.0 + 0.5));
    for (int i = 0; i < periods; ++i) frames.push_back(surface);
  }
  return made.emplace(scene.name, std::move(frames)).first->second;
}

struct Result {
  double seconds = 0;       // The scene's length on the demo's clock.
  double bytes = 0;         // Written over the scene.
  double framesSent = 0;    // Frames that wrote anything.
  double cpuPerPass = 0;    // Filled in by the reporter.
};

std::map<std::string, Result> results;

void ReplayScene(benchmark::State& state, const Scene& scene, const Mode& mode, const std::string& key) {
  const std::vector<Surface>& frames = FramesOf(scene);
  char term[] = "TERM=xterm-256color";
  char locale[] = "LANG=C.UTF-8";
  char* environment[] = {term, locale, nullptr};
  std::string out;
  double bytes = 0, sent = 0;
  for (auto _ : state) {
    const std::unique_ptr<PictureWriter> writer =
        MakePictureWriter(mode.mode, environment, mode.frameFile ? KittyFrameFile::Create(environment) : nullptr);
    const PictureLayout layout = FitPictureLayout(mode.mode, BenchTerminal);
    writer->SetLayout(layout);
    bytes = sent = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      out.clear();
      if (mode.whole) {
        writer->SetLayout(layout);
        writer->Write(frames[i], DefaultPalette(), WholeScreen, out);
      } else {
        const ScreenBox changed = i == 0 ? WholeScreen : ChangedArea(frames[i - 1], frames[i]);
        writer->Write(frames[i], DefaultPalette(), changed, out);
      }
      benchmark::DoNotOptimize(out.data());
      writer->FrameDrawn();  // The terminal answers each frame before the next.
      bytes += static_cast<double>(out.size());
      sent += out.empty() ? 0 : 1;
    }
  }
  Result& result = results[key];
  result.seconds = static_cast<double>(frames.size()) / FramesPerSecond;
  result.bytes = bytes;
  result.framesSent = sent;
  state.counters["MB_per_s"] = bytes / result.seconds / 1e6;
}

class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      // "terminal/MODE/SCENE/process_time"
      std::string key = run.benchmark_name().substr(std::string("terminal/").size());
      key = key.substr(0, key.rfind("/process_time"));
      auto& cpu = results[key].cpuPerPass;
      const double seconds = run.GetAdjustedCPUTime() / 1e3;  // The benchmarks report milliseconds.
      if (cpu == 0 || seconds < cpu) cpu = seconds;
    }
  }
};

void PrintTable() {
  std::cout << "\nTerminal front end at 160x50 cells of 8x17 px, 30 frames a second offered\n"
            << "| mode | scene | MB/s | frames/s sent | frames/s possible | cores at 30 fps |\n"
            << "|---|---|---:|---:|---:|---:|\n";
  for (const Mode& mode : Modes) {
    for (const Scene& scene : Scenes) {
      const std::string key = std::string(mode.name) + "/" + scene.name;
      const Result& r = results[key];
      if (r.seconds == 0) continue;
      const double frames = r.seconds * FramesPerSecond;
      std::cout << std::fixed << "| " << mode.name << " | " << scene.name << " | " << std::setprecision(3)
                << r.bytes / r.seconds / 1e6 << " | " << std::setprecision(1) << r.framesSent / r.seconds << " | "
                << std::setprecision(0) << (r.cpuPerPass > 0 ? frames / r.cpuPerPass : 0.0) << " | "
                << std::setprecision(3) << r.cpuPerPass / r.seconds << " |\n";
    }
  }
  // The richer character art holds a display's 60 frames a second in every scene, at well under
  // half a core at the demo's 30.
  constexpr double LeastPossible = 60, MostCores = 0.4;
  std::cout << std::defaultfloat << "\nTargets: symbols_truecolor, every scene >= " << LeastPossible
            << " frames/s possible and <= " << MostCores << " cores at 30 fps\n| scene | frames/s possible | cores at 30 fps | met? |\n|---|---:|---:|---|\n";
  int missed = 0;
  for (const Scene& scene : Scenes) {
    const Result& r = results[std::string("symbols_truecolor/") + scene.name];
    if (r.seconds == 0) continue;
    const double possible = r.cpuPerPass > 0 ? r.seconds * FramesPerSecond / r.cpuPerPass : 0, cores = r.cpuPerPass / r.seconds;
    const bool met = possible >= LeastPossible && cores <= MostCores;
    missed += met ? 0 : 1;
    std::cout << std::fixed << "| " << scene.name << " | " << std::setprecision(0) << possible << " | " << std::setprecision(3)
              << cores << " | " << (met ? "yes" : "NO") << " |\n";
  }
  std::cout << (missed == 0 ? "Every target met.\n" : std::to_string(missed) + " target(s) missed.\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (const Mode& mode : Modes) {
    for (const Scene& scene : Scenes) {
      const std::string key = std::string(mode.name) + "/" + scene.name;
      benchmark::RegisterBenchmark(("terminal/" + key).c_str(), ReplayScene, scene, mode, key)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
