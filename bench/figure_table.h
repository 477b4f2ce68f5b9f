// The report after the benchmarks: each figure beside its reference, the ratio and the target.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// What a figure is held to.
struct Target {
  enum class Kind {
    None,              // a figure for the record only
    RatioAtMost,       // ours / reference <= limit
    DifferenceAtMost,  // ours - reference <= limit, in nanoseconds per item
    AtMost,            // ours <= limit, in nanoseconds per item
  };
  Kind kind = Kind::None;
  double limit = 0.0;
};

struct Figure {
  std::string label;      // What is measured, e.g. "Line, fan vs SDL2_gfx".
  std::string ours;       // Benchmark names.
  std::string reference;  // Empty for a figure without a reference.
  Target target;
  std::string counter;    // Set: the figure is this counter of `ours` (e.g. peak memory), not its time.
};

// Registers a benchmark whose one iteration does `items` units of work (lines, calls, frames;
// a body that counts them itself sets state.counters["items"]),
// measured in CPU time, repeated by the command line's repetitions; the table takes the fastest
// repetition, the one least disturbed by the rest of the machine.
benchmark::internal::Benchmark* Register(const std::string& name, int items,
                                         std::function<void(benchmark::State&)> body);

// A benchmark that reports the time it sets with SetIterationTime (a child process's CPU time).
benchmark::internal::Benchmark* RegisterManual(const std::string& name, int items,
                                               std::function<void(benchmark::State&)> body);

void AddFigure(Figure figure);  // Appends a row to the table, in the order rows are added.

// Passes the runs on to the console and keeps the fastest repetition of each benchmark.
class FigureCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
};

// Prints the table of every figure added; returns how many targets were missed.
int PrintFigureTable(std::ostream& out);

}  // namespace bench
