// Layout of a busy screen of about 50 views (a header with a slider, ten rows of icon, title,
// detail and toggle), described by constraints the way screens are:
// - from scratch: the solver builds its tableau for the whole screen and solves it;
// - after one constant changed (a thumb sliding, a progress bar growing): the incremental path.
// The figure is the ratio of the second to the first, measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// Builds the screen once; `views` counts every view made through `add`, the root excepted: a
// header, title, track and thumb (4), then ten rows of row, icon and name (30), with a detail and
// toggle on all rows but the last (18), which makes 52.
struct Screen {
  std::shared_ptr<ui::View> root = ui::View::make({0, 0, 390, 844});
  // The thumb's left edge against its track; changing its constant moves the thumb, and that is
  // the one change timed on the incremental path.
  std::shared_ptr<ui::LayoutConstraint> slider;
  int views = 0;

  // Every view goes through here, so `views` stays in step with what is on screen.
  template <class T>
  std::shared_ptr<T> add(ui::View& parent) {
    auto v = std::make_shared<T>();
    parent.addSubview(v);
    ++views;
    return v;
  }

  std::shared_ptr<ui::Label> label(ui::View& parent, const std::string& text, double size) {
    auto l = add<ui::Label>(parent);
    l->setFont(gfx::Font::named("Onest-Medium", size));
    l->setText(text);
    return l;
  }

  Screen() {
    auto header = add<ui::View>(*root);
    header->makeConstraints([](ui::ConstraintMaker& m) {
      m.top().left().right().equalToSuperview();
      m.height().equalTo(47 + 90);
    });
    auto title = label(*header, "Alarm", 34);
    title->makeConstraints([](ui::ConstraintMaker& m) {
      m.left().equalToSuperview().offset(17);
      m.bottom().equalToSuperview().inset(10);
    });
    auto track = add<ui::View>(*header);
    track->makeConstraints([&](ui::ConstraintMaker& m) {
      m.right().equalToSuperview().inset(18);
      m.centerY().equalTo(title->centerYAnchor());
      m.width().equalTo(120);
      m.height().equalTo(32);
    });
    auto thumb = add<ui::View>(*track);
    thumb->makeConstraints([&](ui::ConstraintMaker& m) {
      // Kept before the other thumb constraints are made, so the benchmark holds the exact
      // constraint whose constant it changes.
      slider = m.left().equalToSuperview().constraint();
      m.top().bottom().equalToSuperview();
      m.width().equalTo(40);
    });
    // Each row's top is pinned 8 points below the previous row (the header for the first), so the
    // rows form one chain down the screen.
    std::shared_ptr<ui::View> previous = header;
    for (int i = 0; i < 10; ++i) {
      auto row = add<ui::View>(*root);
      row->makeConstraints([&](ui::ConstraintMaker& m) {
        m.top().equalTo(previous->bottomAnchor()).offset(8);
        m.left().right().equalToSuperview().inset(16);
        m.height().equalTo(56);
      });
      auto icon = add<ui::View>(*row);
      icon->makeConstraints([](ui::ConstraintMaker& m) {
        m.left().equalToSuperview().offset(12);
        m.centerY().equalToSuperview();
        m.size().equalTo(40);
      });
      auto name = label(*row, "Sound " + std::to_string(i), 17);
      name->makeConstraints([&](ui::ConstraintMaker& m) {
        m.left().equalTo(icon->rightAnchor()).offset(12);
        m.top().equalToSuperview().offset(8);
      });
      // The tenth row stops after its name: the loop leaves before the detail and toggle are
      // added.
      if (i == 9) {
        previous = row;
        break;
      }
      auto detail = label(*row, "Plays until you stop it", 13);
      detail->makeConstraints([&](ui::ConstraintMaker& m) {
        m.left().equalTo(name->leftAnchor());
        m.top().equalTo(name->bottomAnchor()).offset(2);
        m.right().lessThanOrEqualToSuperview().inset(60);
      });
      auto toggle = add<ui::View>(*row);
      toggle->makeConstraints([](ui::ConstraintMaker& m) {
        m.right().equalToSuperview().inset(12);
        m.centerY().equalToSuperview();
        m.width().equalTo(31);
        m.height().equalTo(16);
      });
      previous = row;
    }
    // Laid out once here, so the timed rounds start from a solved screen.
    root->layoutIfNeeded();
  }

  // Two calls in a row leave the root's setting at true; this pair, followed by `layoutIfNeeded`,
  // is what the benchmark times as layout from scratch.
  void forceRebuild() {
    root->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->setTranslatesAutoresizingMaskIntoConstraints(true);
  }
};

// Each iteration times 200 calls of each kind, and only the last iteration's figures are reported,
// since every iteration overwrites `scratch` and `changed`.
void BM_LayoutBusyScreen(benchmark::State& state) {
  Screen screen;
  constexpr int kCalls = 200;
  double scratch = 0, changed = 0;
  int step = 0;
  for (auto _ : state) {
    scratch = nanosPerCall(kCalls, [&] {
      screen.forceRebuild();
      screen.root->layoutIfNeeded();
    });
    changed = nanosPerCall(kCalls, [&] {
      // `step` is incremented first, so the constant goes 80, 0, 80, …: every call changes it, so
      // no call finds nothing to do.
      screen.slider->setConstant((++step % 2) ? 80 : 0);
      screen.root->layoutIfNeeded();
    });
  }
  state.counters["views"] = screen.views;
  state.counters["from_scratch_us"] = scratch / 1000;
  state.counters["one_constant_us"] = changed / 1000;
  // Below 1 when one changed constant costs less than a rebuild; for example 20 µs against 200 µs
  // gives 0.1.
  state.counters["ratio"] = changed / scratch;
}
BENCHMARK(BM_LayoutBusyScreen)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
