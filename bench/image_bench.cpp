// The first raster of each resource picture at scale 2, as a screen meets it in a fresh process:
// the file read and parsed, then drawn at its natural size into pixels, nothing cached. The slowest
// picture (named in the label) against the goal of 5 ms, and the median picture beside it. Rounds
// go through every picture in turn, since the machine is shared; each picture's figure is the
// median of its rounds.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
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

// Loads the picture afresh and draws it once at scale 2; the wall time in ms.
double coldRasterMillis(const std::filesystem::path& file) {
  return nanosPerCall(1,
                      [&] {
                        const auto image = gfx::Image::fromFile(file);
                        if (!image) std::abort();
                        const int w = static_cast<int>(std::ceil(image->size().width * kScale));
                        const int h = static_cast<int>(std::ceil(image->size().height * kScale));
                        gfx::Bitmap bitmap(w, h);
                        cairo_t* cr = cairo_create(bitmap.surface());
                        cairo_scale(cr, kScale, kScale);
                        gfx::Context context(cr, kScale);
                        image->draw(context, {{0, 0}, image->size()});
                        cairo_destroy(cr);
                      }) /
         1e6;
}

void BM_ColdRasterOfEachPicture(benchmark::State& state) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(gfx::resourcesRoot() / "images"))
    if (entry.path().extension() == ".svg" || entry.path().extension() == ".png")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) std::abort();
  constexpr int kRounds = 7;
  std::vector<std::vector<double>> times(files.size());
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t i = 0; i < files.size(); ++i) times[i].push_back(coldRasterMillis(files[i]));
  }
  std::vector<double> medians;
  for (const auto& t : times) medians.push_back(medianOf(t));
  const auto slowest = std::max_element(medians.begin(), medians.end()) - medians.begin();
  state.SetLabel("slowest " + files[slowest].filename().string());
  state.counters["slowest_cold_raster_ms"] = medians[slowest];
  state.counters["slowest_to_goal_5ms"] = medians[slowest] / kGoalMillis;
  state.counters["median_cold_raster_ms"] = medianOf(medians);
}
BENCHMARK(BM_ColdRasterOfEachPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
