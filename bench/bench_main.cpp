// Registers every benchmark, runs the ones the command line selects, then prints the figure table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

#include "figure_table.h"
#include "registrations.h"

namespace bench {

bool SameScreen(const platform::Surface& a, const platform::Surface& b) {
  return std::memcmp(a.Data(), b.Data(), a.Size()) == 0;
}

}  // namespace bench

int main(int argc, char** argv) {
  // A reference that drifted into another job would make its ratio meaningless: none is timed then.
  for (const std::string& failure : {bench::CheckApiPeers(), bench::CheckLinePeers(), bench::CheckCirclePeers(),
                                      bench::CheckFramePeers()}) {
    if (failure.empty()) continue;
    std::cerr << "dromb-bench: " << failure << "\n";
    return 1;
  }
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
