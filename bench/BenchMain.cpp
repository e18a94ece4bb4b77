// Runs the benchmarks of one program and prints, after Google Benchmark's own table, one line
// per user counter as "benchmark/counter: value" so figures can be compared between versions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate) continue;
      std::string name = run.benchmark_name();
      lines_.push_back(name + "/real_time_ns: " + std::to_string(run.GetAdjustedRealTime()));
      for (const auto& [key, counter] : run.counters) {
        lines_.push_back(name + "/" + key + ": " + std::to_string(counter.value));
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& line : lines_) std::printf("%s\n", line.c_str());
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
