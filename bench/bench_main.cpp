// Registers every benchmark, runs the ones the command line selects, then prints the figure table.
#include <benchmark/benchmark.h>

#include <iostream>

#include "figure_table.h"
#include "registrations.h"

int main(int argc, char** argv) {
  bench::RegisterApiBenchmarks();
  bench::RegisterLineBenchmarks();
  bench::RegisterCircleBenchmarks();
  bench::RegisterFrameBenchmarks();
  bench::RegisterPictureScalerBenchmarks();
  bench::RegisterEffectBenchmarks();
  bench::RegisterTourBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::FigureCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const int missed = bench::PrintFigureTable(std::cout);
  std::cout << (missed == 0 ? "Every target met.\n" : std::to_string(missed) + " target(s) missed.\n");
  benchmark::Shutdown();
  return 0;
}
