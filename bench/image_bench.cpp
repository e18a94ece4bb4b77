// The first raster of each resource picture at scale 2, as a screen meets it in a fresh process:
// the file read and parsed, then drawn at its natural size into pixels, nothing cached. The pixels
// it is drawn into stand for the window's, which exist before the picture: they are made and
// touched before the clock starts. The slowest picture against the goal of 5 ms, and the median
// picture beside it; the label names the three slowest. With SENTROVA_BENCH_LIST_PICTURES=1 every
// picture's figure goes to standard error.
// Rounds go through every picture in turn, since the machine is shared; each picture's figure is
// the median of its rounds. A first round is not counted: it meets what every later one finds
// ready whatever the pictures (the files' pages, the allocator's and the machine's first touch of
// fresh memory, which on a virtual machine idle for a while costs some pictures twice their time).
// Beside the wall times, the slowest picture's processor time (the wall time less the waits for a
// processor on a shared machine).

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Resources.h"

namespace gfx = platform::gfx;

namespace {

constexpr double kScale = 2;
constexpr double kGoalMillis = 5;

// The picture's size in pixels at scale 2.
std::pair<int, int> pixelSize(const std::filesystem::path& file) {
  const auto image = gfx::Image::fromFile(file);
  if (!image) std::abort();
  return {static_cast<int>(std::ceil(image->size().width * kScale)),
          static_cast<int>(std::ceil(image->size().height * kScale))};
}

// Loads the picture afresh and draws it once at scale 2 into `destination`; the wall and processor
// times in ms. The picture is let go after the clock stops: a screen keeps what it shows.
Took coldRaster(const std::filesystem::path& file, gfx::Bitmap& destination) {
  std::shared_ptr<const gfx::Image> kept;
  return timeOnce([&] {
    const auto image = gfx::Image::fromFile(file);
    if (!image) std::abort();
    kept = image;
    cairo_t* cr = cairo_create(destination.surface());
    cairo_scale(cr, kScale, kScale);
    gfx::Context context(cr, kScale);
    image->draw(context, {{0, 0}, image->size()});
    cairo_destroy(cr);
  });
}

void BM_ColdRasterOfEachPicture(benchmark::State& state) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(gfx::resourcesRoot() / "images"))
    if (entry.path().extension() == ".svg" || entry.path().extension() == ".png")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) std::abort();
  std::vector<std::pair<int, int>> sizes;
  for (const auto& file : files) sizes.push_back(pixelSize(file));
  constexpr int kRounds = 7;
  std::vector<std::vector<double>> times(files.size()), cpuTimes(files.size());
  for (auto _ : state) {
    for (int round = -1; round < kRounds; ++round)
      for (std::size_t i = 0; i < files.size(); ++i) {
        // Pixels every page of which is already touched, as a window's are.
        gfx::Bitmap destination(sizes[i].first, sizes[i].second);
        destination.clear();
        const Took took = coldRaster(files[i], destination);
        if (round < 0) continue;
        times[i].push_back(took.wallMs);
        cpuTimes[i].push_back(took.cpuMs);
      }
  }
  std::vector<double> medians, cpuMedians;
  for (const auto& t : times) medians.push_back(medianOf(t));
  for (const auto& t : cpuTimes) cpuMedians.push_back(medianOf(t));
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return medians[a] > medians[b]; });
  std::string label = "slowest:";
  for (std::size_t i = 0; i < std::min<std::size_t>(3, order.size()); ++i) {
    char ms[32];
    std::snprintf(ms, sizeof ms, " %.1f ms", medians[order[i]]);
    label += (i ? ", " : " ") + files[order[i]].filename().string() + ms;
  }
  state.SetLabel(label);
  state.counters["slowest_cold_raster_ms"] = medians[order[0]];
  state.counters["slowest_cold_raster_cpu_ms"] =
      *std::max_element(cpuMedians.begin(), cpuMedians.end());
  state.counters["slowest_to_goal_5ms"] = medians[order[0]] / kGoalMillis;
  state.counters["median_cold_raster_ms"] = medianOf(medians);
  state.counters["pictures_over_goal"] = static_cast<double>(
      std::count_if(medians.begin(), medians.end(), [](double ms) { return ms > kGoalMillis; }));
  if (const char* list = std::getenv("SENTROVA_BENCH_LIST_PICTURES"); list && *list)
    for (auto i : order)
      std::fprintf(stderr, "%8.2f ms  %s\n", medians[i], files[i].filename().c_str());
}
BENCHMARK(BM_ColdRasterOfEachPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
