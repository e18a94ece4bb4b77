#pragma once
// Figures that need a fresh process each round (nothing loaded, nothing cached, as a person meets
// the program after a launch): the benchmark program starts itself again as
// `<program> --bench-child NAME FILE`; the function registered under NAME runs alone in that
// process and its figures are written to FILE, one "name value" a line, for the parent to read.
//
//   const BenchChild alarm("alarm-first-frame", [] { return Figures{{"cold_ms", ...}}; });
//   Figures figures = runBenchChild("alarm-first-frame");

#include <functional>
#include <map>
#include <string>
#include <vector>

using Figures = std::map<std::string, double>;

struct BenchChild {
  BenchChild(const std::string& name, std::function<Figures()> body);
};

// Runs the child NAME in a fresh process of this program; its figures. Stops the program when the
// child fails.
Figures runBenchChild(const std::string& name);

// Runs a program (args[0], a path) with its output thrown away and waits for it: its exit status,
// 128 + the signal that ended it, or -1 when it could not be started. With `cpuMs`, the processor
// time (user and system) the program used is stored there.
int runQuietly(const std::vector<std::string>& args, double* cpuMs = nullptr);
