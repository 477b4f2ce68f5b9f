// Collects the fastest repetition of each benchmark and prints the figures against their targets.
#include "figure_table.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>

namespace bench {
namespace {

constexpr const char* ItemsCounter = "items";

struct Measured {
  // Starting at infinity lets the first measured repetition replace it through std::min.
  double nanosPerItem = std::numeric_limits<double>::infinity();  // The fastest repetition.
  std::map<std::string, double> counters;                        // Of the last repetition.
};

// A local static is created on first use, so figures can be added without depending on the order
// in which globals are initialised.
std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

// Keyed by the name given to Register, which is also how a Figure refers to its benchmarks.
std::map<std::string, Measured>& Results() {
  static std::map<std::string, Measured> results;
  return results;
}

double NanosPerUnit(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1.0;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  return 1.0;
}

// Picks the largest of three units that keeps the number at 1 or more, with nanoseconds for
// anything smaller: 2,500 becomes "2.50 us" and 30e6 becomes "30.00 ms".
std::string FormatNanos(double nanos) {
  char text[32];
  if (nanos < 1e3) {
    std::snprintf(text, sizeof text, "%.2f ns", nanos);
  } else if (nanos < 1e6) {
    std::snprintf(text, sizeof text, "%.2f us", nanos / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f ms", nanos / 1e6);
  }
  return text;
}

std::string FormatTarget(const Target& target) {
  char text[48];
  switch (target.kind) {
    case Target::Kind::None: return "-";
    case Target::Kind::RatioAtMost:
      // A limit of one half or less is also shown as a speed-up: 0.25 prints as "<= 0.250 (4x
      // faster)", while 1.2 prints as "<= 1.20".
      if (target.limit <= 0.5) {
        std::snprintf(text, sizeof text, "<= %.3f (%.0fx faster)", target.limit, 1.0 / target.limit);
      } else {
        std::snprintf(text, sizeof text, "<= %.2f", target.limit);
      }
      return text;
    case Target::Kind::DifferenceAtMost: return "+<= " + FormatNanos(target.limit);
    case Target::Kind::AtMost: return "<= " + FormatNanos(target.limit);
  }
  return "?";
}

std::string Pad(const std::string& text, std::size_t width) {  // At least one space after.
  return text.size() >= width ? text + ' ' : text + std::string(width - text.size(), ' ');
}

}  // namespace

benchmark::internal::Benchmark* Register(const std::string& name, int items,
                                         std::function<void(benchmark::State&)> body) {
  return benchmark::RegisterBenchmark(name.c_str(), [items, body](benchmark::State& state) {
    body(state);
    // Checked after the body has run, so a count that the body set itself wins over the registered
    // one.
    if (!state.counters.contains(ItemsCounter)) state.counters[ItemsCounter] = items;
  });
}

benchmark::internal::Benchmark* RegisterManual(const std::string& name, int items,
                                               std::function<void(benchmark::State&)> body) {
  // Manual timing also fills in the run's time type, by which ReportRuns knows to read the real
  // time instead of the CPU time.
  return Register(name, items, std::move(body))->UseManualTime();
}

void AddFigure(Figure figure) { Figures().push_back(std::move(figure)); }

// Works as a filter in front of the console reporter: it chooses what is printed and merges every
// successful single run into Results. Because it merges by minimum, the runs of one benchmark may
// arrive in one call or several.
void FigureCollector::ReportRuns(const std::vector<Run>& runs) {
  std::vector<Run> shown;
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Aggregate) {
      // Of the aggregates, just the median and the variation reach the console, and none enters
      // the results, which are built from real repetitions.
      if (run.aggregate_name == "median" || run.aggregate_name == "cv") shown.push_back(run);
      continue;
    }
    // A repeated benchmark is represented on the console by its aggregates, so its single runs are
    // held back. This comes before the error test so that an unrepeated run that failed is still
    // shown.
    if (run.repetitions <= 1) shown.push_back(run);
    if (run.error_occurred) continue;
    const bool manual = !run.run_name.time_type.empty();
    // The adjusted times are per iteration but in the benchmark's own unit, so they are brought to
    // nanoseconds: 2.5 in milliseconds becomes 2.5e6.
    const double perIteration = (manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                                NanosPerUnit(run.time_unit);
    const auto items = run.counters.find(ItemsCounter);
    // A missing count means one item, and the floor of 1 rules out a division by zero. An
    // iteration of 920 ns with 46 items gives 20 ns per item.
    const double count = items == run.counters.end() ? 1.0 : std::max(items->second.value, 1.0);
    // The function name leaves out suffixes such as the one for manual time, so it equals the
    // registered name.
    Measured& measured = Results()[run.run_name.function_name];
    measured.nanosPerItem = std::min(measured.nanosPerItem, perIteration / count);
    for (const auto& [name, counter] : run.counters) measured.counters[name] = counter.value;
  }
  if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

int PrintFigureTable(std::ostream& out) {
  const std::map<std::string, Measured>& results = Results();
  // Looks up without inserting, so a benchmark that did not run gives null instead of an empty
  // entry with an infinite time.
  const auto find = [&](const std::string& name) -> const Measured* {
    const auto it = results.find(name);
    return it == results.end() ? nullptr : &it->second;
  };
  int missed = 0;
  out << "\nFigures: the fastest repetition of each, per item (a call, a line, a circle, a character, a frame, a run)\n";
  std::size_t labelWidth = 0;
  for (const Figure& figure : Figures()) labelWidth = std::max(labelWidth, figure.label.size() + 2);
  out << Pad("figure", labelWidth) << Pad("ours", 12) << Pad("reference", 12) << Pad("ratio", 8)
      << Pad("target", 24) << "met?\n";
  // The rule spans the five padded columns plus the four characters of "met?".
  out << std::string(labelWidth + 12 + 12 + 8 + 24 + 4, '-') << '\n';
  for (const Figure& figure : Figures()) {
    const Measured* ours = find(figure.ours);
    const Measured* reference = figure.reference.empty() ? nullptr : find(figure.reference);
    if (!ours || (!figure.reference.empty() && !reference)) continue;  // Filtered out of this run.
    std::string oursText, referenceText = "-", ratioText = "-";
    double value = ours->nanosPerItem;
    if (!figure.counter.empty()) {
      const auto it = ours->counters.find(figure.counter);
      value = it == ours->counters.end() ? 0.0 : it->second;
      char text[32];
      std::snprintf(text, sizeof text, "%.1f MiB", value / 1024.0);  // Counters are in KiB.
      oursText = text;
    } else {
      oursText = FormatNanos(value);
    }
    double ratio = 0.0;
    if (reference) {
      referenceText = FormatNanos(reference->nanosPerItem);
      // Below 1 means ours is faster: 70 ns against 100 ns gives 0.700.
      ratio = value / reference->nanosPerItem;
      char text[16];
      std::snprintf(text, sizeof text, "%.3f", ratio);
      ratioText = text;
    }
    bool met = true;
    switch (figure.target.kind) {
      case Target::Kind::None: break;
      case Target::Kind::RatioAtMost: met = ratio <= figure.target.limit; break;
      // A figure with this kind of target must name a reference, because the pointer is used here
      // without a test.
      case Target::Kind::DifferenceAtMost: met = value - reference->nanosPerItem <= figure.target.limit; break;
      case Target::Kind::AtMost: met = value <= figure.target.limit; break;
    }
    const bool hasTarget = figure.target.kind != Target::Kind::None;
    // Figures kept for the record are not counted, nor are rows skipped above, so the returned
    // number covers only targets that were actually measured.
    if (hasTarget && !met) ++missed;
    out << Pad(figure.label, labelWidth) << Pad(oursText, 12) << Pad(referenceText, 12) << Pad(ratioText, 8)
        << Pad(FormatTarget(figure.target), 24) << (hasTarget ? (met ? "yes" : "NO") : "") << '\n';
  }
  return missed;
}

}  // namespace bench
