// Scrolling a long table (5000 rows of 44 points) a few points at a time, as a finger does:
// - the table: only the visible rows have cells; each step finds the rows now in sight and moves
//   the cells that left at the top to the rows that came in at the bottom;
// - the baseline: the simplest way to show the same list, a scroll view holding a view for every
//   row, made once, scrolled by the same steps.
// The figure is the ratio of the table's time per step to the baseline's, in the same run, with
// the number of cells the table made.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace ui = platform::ui;

namespace {

constexpr int kRows = 5000;
constexpr double kRowHeight = 44;
constexpr double kStep = 7;

class Rows : public ui::TableViewDataSource {
 public:
  int numberOfRows(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override {
    auto cell = table.dequeueReusableCell("Row", ip);
    cell->tag = ip.row;
    return cell;
  }
};

void BM_ScrollLongTable(benchmark::State& state) {
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>();
  table->setFrame({0, 0, 390, 844});
  table->rowHeight = kRowHeight;
  table->registerCell("Row", [] { return std::make_shared<ui::TableViewCell>("Row"); });
  table->dataSource = rows;
  table->layoutIfNeeded();

  auto plain = std::make_shared<ui::ScrollView>();
  plain->setFrame({0, 0, 390, 844});
  for (int i = 0; i < kRows; ++i)
    plain->addSubview(ui::View::make({0, i * kRowHeight, 390, kRowHeight}));
  plain->setContentSize({390, kRows * kRowHeight});
  plain->layoutIfNeeded();

  constexpr int kCalls = 2000;
  double tableStep = 0, plainStep = 0;
  double y = 0, py = 0;
  for (auto _ : state) {
    tableStep = nanosPerCall(kCalls, [&] {
      y = y + kStep > kRows * kRowHeight - 844 ? 0 : y + kStep;
      table->setContentOffset({0, y});
      table->layoutIfNeeded();
    });
    plainStep = nanosPerCall(kCalls, [&] {
      py = py + kStep > kRows * kRowHeight - 844 ? 0 : py + kStep;
      plain->setContentOffset({0, py});
      plain->layoutIfNeeded();
    });
  }
  state.counters["cells_made"] = table->cellsMade();
  state.counters["table_step_us"] = tableStep / 1000;
  state.counters["all_views_step_us"] = plainStep / 1000;
  state.counters["ratio"] = tableStep / plainStep;
}
BENCHMARK(BM_ScrollLongTable)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
