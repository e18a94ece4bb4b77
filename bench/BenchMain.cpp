// Runs the benchmarks of one program and prints, after Google Benchmark's own table, one line
// per user counter as "benchmark/counter: value" so figures can be compared between versions.
// Started as `--bench-child NAME FILE`, it runs that one child instead (BenchChild.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchChild.h"

// The process environment, passed to posix_spawn so the child inherits it.
extern char** environ;

namespace {

std::map<std::string, std::function<Figures()>>& children() {
  // A function-local static is built on first use, so BenchChild objects constructed during static
  // initialization in other files can register before main in any order. It is never freed, so it
  // outlives static destruction.
  static auto* registered = new std::map<std::string, std::function<Figures()>>();
  return *registered;
}

// Exit codes: 2 for an unknown name, 1 when writing the file fails, and 0 otherwise. runBenchChild
// treats anything but 0 as failure.
int runChild(const std::string& name, const std::string& file) {
  const auto it = children().find(name);
  if (it == children().end()) {
    std::fprintf(stderr, "no benchmark child %s\n", name.c_str());
    return 2;
  }
  const Figures figures = it->second();
  std::ofstream out(file);
  // One "key value" pair per line. Keys must hold no whitespace, because the parent reads them
  // back with operator>>.
  for (const auto& [key, value] : figures) out << key << ' ' << value << '\n';
  return out.good() ? 0 : 1;
}

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Google Benchmark's table is printed first, and the extra lines are queued until Finalize.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // Aggregate rows (mean, median and the like from repetitions) are skipped, so each run
      // appears once.
      if (run.run_type == Run::RT_Aggregate) continue;
      std::string name = run.benchmark_name();
      lines_.push_back(name + "/real_time_ns: " + std::to_string(run.GetAdjustedRealTime()));
      for (const auto& [key, counter] : run.counters) {
        // A line looks like "BM_X/ratio: 1.500000", as std::to_string prints six decimals.
        lines_.push_back(name + "/" + key + ": " + std::to_string(counter.value));
      }
    }
  }
  // The queued lines are printed after the table is complete, so they follow it.
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& line : lines_) std::printf("%s\n", line.c_str());
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace

int runQuietly(const std::vector<std::string>& args, double* cpuMs) {
  // The strings are copied because posix_spawn takes non-const char pointers. The argv array must
  // end with nullptr.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error go to /dev/null; standard input is inherited.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int status = 0;
  rusage usage{};
  // wait4 runs only if the spawn succeeded. It collects the exit status and the child's resource
  // usage, and a failure of either step gives -1.
  const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   ::wait4(pid, &status, 0, &usage) == pid;
  posix_spawn_file_actions_destroy(&actions);
  if (!ran) return -1;
  if (cpuMs) {
    // Seconds and microseconds become milliseconds: 1 s and 250000 µs give 1250 ms.
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    *cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  }
  // A child killed by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

BenchChild::BenchChild(const std::string& name, std::function<Figures()> body) {
  children().emplace(name, std::move(body));
}

Figures runBenchChild(const std::string& name) {
  // mkstemp replaces the XXXXXX with unique characters and creates the file. The file is closed at
  // once, so the child can open it by name.
  std::string file = (std::filesystem::temp_directory_path() / "sentrova-bench-child-XXXXXX");
  const int fd = ::mkstemp(file.data());
  if (fd < 0) std::abort();
  ::close(fd);
  // /proc/self/exe starts this same binary again. Any status but 0, including -1 for a failed
  // start, aborts the parent.
  if (runQuietly({"/proc/self/exe", "--bench-child", name, file}) != 0) {
    std::fprintf(stderr, "benchmark child %s failed\n", name.c_str());
    std::abort();
  }
  Figures figures;
  std::ifstream in(file);
  std::string key;
  double value = 0;
  while (in >> key >> value) figures[key] = value;
  std::filesystem::remove(file);
  return figures;
}

int main(int argc, char** argv) {
  // This is checked before benchmark::Initialize, so the child's arguments are never taken for
  // benchmark flags.
  if (argc == 4 && std::string(argv[1]) == "--bench-child") return runChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  // Leftover arguments that Google Benchmark does not recognize end the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
