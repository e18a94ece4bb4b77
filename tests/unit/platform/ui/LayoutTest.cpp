/*
 * Tests the constraint layout engine end to end. A table of scenes checks the solved frames and
 * log lines for insets, offsets, priorities, natural sizes, multipliers, constraints across
 * containers, conflicts and missing constraints. The later tests check that constant changes,
 * remakes, moves, scrolling and subtrees joining or leaving are solved in place, with rebuildCount
 * unchanged, yet land where a forced fresh solve lands. Scene names views and adds them under a
 * 390×844 root or a given parent, SizedView supplies a natural size that can depend on width, and
 * expectFrame compares frames within 1e-6. Turning the root's
 * translatesAutoresizingMaskIntoConstraints off and back on is how these tests force the fresh
 * solve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

using namespace platform::ui;
using platform::foundation::LogCapture;

namespace {

// A view with a natural size; with `area` set its height follows its width (like wrapping text).
class SizedView : public View {
 public:
  SizedView(double w, double h) : natural_{w, h} {}
  // With area_ set, the height is the area divided by the offered width (capped at the natural
  // width), rounded up; the width reported stays the natural one. For example, area 20000 offered
  // 300 gives ceil(66.67) = 67.
  Size intrinsicContentSize(double widthLimit) const override {
    if (area_ > 0) {
      double w = std::min(natural_.width, widthLimit);
      return {natural_.width, std::ceil(area_ / w)};
    }
    return natural_;
  }
  void setNatural(Size s) {
    // Invalidating makes the next layout read the new size; the natural-size test depends on it.
    natural_ = s;
    invalidateIntrinsicContentSize();
  }
  // Points of text times line height. 0 means the natural size is fixed.
  double area_ = 0;

 private:
  Size natural_;
};

struct Scene {
  std::shared_ptr<View> root = View::make({0, 0, 390, 844});
  std::map<std::string, std::shared_ptr<View>> views;

  // Names the view (the name appears in log lines and in description), adds it under `parent` or
  // the root, and records it for lookup by name. A repeated name replaces the earlier map entry.
  std::shared_ptr<View> add(const std::string& name, std::shared_ptr<View> view,
                            View* parent = nullptr) {
    view->name = name;
    (parent ? *parent : *root).addSubview(view);
    views[name] = view;
    return view;
  }
  std::shared_ptr<View> add(const std::string& name, View* parent = nullptr) {
    return add(name, std::make_shared<View>(), parent);
  }
  // at() throws for a name never added.
  View& operator[](const std::string& name) { return *views.at(name); }
};

void expectFrame(const View& v, Rect expected) {
  Rect f = v.frame();
  // description() on each check shows which view failed, since one loop checks many views.
  EXPECT_NEAR(f.x(), expected.x(), 1e-6) << v.description();
  EXPECT_NEAR(f.y(), expected.y(), 1e-6) << v.description();
  EXPECT_NEAR(f.width(), expected.width(), 1e-6) << v.description();
  EXPECT_NEAR(f.height(), expected.height(), 1e-6) << v.description();
}

struct Case {
  const char* name;
  std::function<void(Scene&)> build;
  std::map<std::string, Rect> expected;  // frames in the superview
  // When set, the case expects exactly one log line and that line must contain this text. When
  // null, it expects no log lines at all.
  const char* logged = nullptr;          // a text some log line must contain
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::foundation::Simulation::reset(); }
};

const std::vector<Case>& cases() {
  // Built once and shared by every run of the table test.
  static const std::vector<Case> all = {
      {"edges inset from the sides",
       [](Scene& s) {
         // 16 in from every side of 390×844 gives 390 − 32 = 358 by 844 − 32 = 812.
         s.add("box")->makeConstraints(
             [](ConstraintMaker& m) { m.edges().equalToSuperview().inset(16); });
       },
       {{"box", {16, 16, 358, 812}}}},
      {"top 12 below the title, inset 16 from the sides, fixed height",
       [](Scene& s) {
         auto title = s.add("title");
         title->makeConstraints([](ConstraintMaker& m) {
           // The caption's top is the title's bottom, 47 + 30 = 77, plus 12, which is 89. An inset
           // of 16 on both sides makes it 358 wide.
           m.top().equalToSuperview().offset(47);
           m.left().right().equalToSuperview();
           m.height().equalTo(30);
         });
         s.add("caption")->makeConstraints([&](ConstraintMaker& m) {
           m.top().equalTo(title->bottomAnchor()).offset(12);
           m.left().right().equalToSuperview().inset(16);
           m.height().equalTo(20);
         });
       },
       {{"title", {0, 47, 390, 30}}, {"caption", {16, 89, 358, 20}}}},
      {"centre offsets and a size given once",
       [](Scene& s) {
         s.add("icon")->makeConstraints([](ConstraintMaker& m) {
           // Centre x 195 − 4 = 191, minus half of 48, gives x 167. Centre y 422 + 10 = 432, minus
           // 24, gives y 408.
           m.centerX().equalToSuperview().offset(-4);
           m.centerY().equalToSuperview().offset(10);
           m.size().equalTo(48);
         });
       },
       {{"icon", {167, 408, 48, 48}}}},
      {"a view given no size takes its natural size",
       [](Scene& s) {
         // Centred at (195, 422) with its natural 100×20, the label starts at (145, 412).
         s.add("label", std::make_shared<SizedView>(100, 20))
             ->makeConstraints([](ConstraintMaker& m) { m.center().equalToSuperview(); });
       },
       {{"label", {145, 412, 100, 20}}}},
      {"the lower compression resistance gives way in a row too narrow",
       [](Scene& s) {
         auto row = s.add("row");
         row->makeConstraints([](ConstraintMaker& m) {
           m.left().top().equalToSuperview();
           m.width().equalTo(200);
           m.height().equalTo(40);
         });
         auto a = s.add("a", std::make_shared<SizedView>(150, 20), row.get());
         auto b = s.add("b", std::make_shared<SizedView>(150, 20), row.get());
         // Two 150-wide views can't fit a 200-wide row. With b's horizontal resistance set to 700,
         // b is the one squeezed, to 200 − 150 = 50. Vertically each is centred: (40 − 20) / 2 =
         // 10.
         b->setContentCompressionResistancePriority(700, LayoutAxis::horizontal);
         a->makeConstraints([](ConstraintMaker& m) { m.left().centerY().equalToSuperview(); });
         b->makeConstraints([&](ConstraintMaker& m) {
           m.left().equalTo(a->rightAnchor());
           m.right().centerY().equalToSuperview();
         });
       },
       {{"a", {0, 10, 150, 20}}, {"b", {150, 10, 50, 20}}}},
      {"the lower hugging priority stretches in a row too wide",
       [](Scene& s) {
         auto a = s.add("a", std::make_shared<SizedView>(50, 20));
         auto b = s.add("b", std::make_shared<SizedView>(60, 20));
         // a's horizontal hugging is set to 251, and b, not raised, is the one that stretches. a
         // keeps 50, b starts at 50 + 10 = 60 and runs to 390, so it is 330 wide.
         a->setContentHuggingPriority(251, LayoutAxis::horizontal);
         a->makeConstraints([](ConstraintMaker& m) { m.left().top().equalToSuperview(); });
         b->makeConstraints([&](ConstraintMaker& m) {
           m.left().equalTo(a->rightAnchor()).offset(10);
           m.right().top().equalToSuperview();
         });
       },
       {{"a", {0, 0, 50, 20}}, {"b", {60, 0, 330, 20}}}},
      {"multiplier and an upper bound that beats a weaker wish",
       [](Scene& s) {
         s.add("half")->makeConstraints([](ConstraintMaker& m) {
           // Half of the superview's 390 is 195.
           m.width().equalToSuperview().multipliedBy(0.5);
           m.height().equalTo(10);
           m.left().top().equalToSuperview();
         });
         s.add("capped")->makeConstraints([](ConstraintMaker& m) {
           // The required cap of 200 beats the high-priority wish to match the 390-wide superview.
           // Pinned to the bottom, a 10-high view sits at y 844 − 10 = 834.
           m.width().lessThanOrEqualTo(200);
           m.width().equalToSuperview().priority(LayoutPriority::high);
           m.height().equalTo(10);
           m.left().bottom().equalToSuperview();
         });
       },
       {{"half", {0, 0, 195, 10}}, {"capped", {0, 834, 200, 10}}}},
      {"wrapping text gets the height for the width it is given",
       [](Scene& s) {
         auto text = std::make_shared<SizedView>(1000, 20);
         text->area_ = 1000 * 20;  // 1000 points of text, 20 high per line
         s.add("text", text)->makeConstraints([](ConstraintMaker& m) {
           // 390 − 2 × 45 = 300 wide, so the height is ceil(20000 / 300) = 67.
           m.left().right().equalToSuperview().inset(45);  // 300 wide
           m.top().equalToSuperview();
         });
       },
       {{"text", {45, 0, 300, 67}}}},
      {"views in different containers line up in window coordinates",
       [](Scene& s) {
         auto left = s.add("left");
         left->setFrame({0, 100, 100, 100});
         auto right = s.add("right");
         right->setFrame({200, 300, 100, 100});
         auto a = s.add("a", left.get());
         a->makeConstraints([](ConstraintMaker& m) {
           m.left().top().equalToSuperview().offset(10);
           m.size().equalTo(20);
         });
         s.add("b", right.get())->makeConstraints([&](ConstraintMaker& m) {
           // a is at window y 100 + 10 = 110, so its bottom is at window y 130. b's superview
           // starts at window y 300, giving b a y of 130 − 300 = −170 in its superview.
           m.top().equalTo(a->bottomAnchor());  // window y 130
           m.left().equalToSuperview();
           m.size().equalTo(20);
         });
       },
       {{"a", {10, 10, 20, 20}}, {"b", {0, -170, 20, 20}}}},
      {"a conflicting required constraint is left out with one line naming the view",
       [](Scene& s) {
         s.add("box")->makeConstraints([](ConstraintMaker& m) {
           m.left().top().equalToSuperview();
           m.height().equalTo(10);
           m.width().equalTo(100);
           // Two required widths contradict. The solve keeps the first, 100, leaves 200 out, and
           // logs a single line naming it.
           m.width().equalTo(200);
         });
       },
       {{"box", {0, 0, 100, 10}}},
       "Layout: unable to satisfy View 'box'.width == 200"},
      {"a view with no size is reported as missing constraints",
       [](Scene& s) {
         // With no width or height the view ends up 0×0 at (5, 5), and the engine logs a single
         // line listing both missing dimensions.
         s.add("loose")->makeConstraints(
             [](ConstraintMaker& m) { m.left().top().equalToSuperview().offset(5); });
       },
       {{"loose", {5, 5, 0, 0}}},
       "Layout: missing constraints for View 'loose' (width, height)"},
  };
  return all;
}

}  // namespace

TEST_F(LayoutTest, ConstraintSystemsGiveTheExpectedFrames) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case, so each case sees only its own log lines.
    LogCapture log;
    Scene scene;
    c.build(scene);
    scene.root->layoutIfNeeded();
    // Only the views listed in the case are checked.
    for (const auto& [name, frame] : c.expected) expectFrame(scene[name], frame);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
      EXPECT_EQ(log.lines().size(), 1u);
    } else {
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
  }
}

TEST_F(LayoutTest, ChangedConstantMovesTheViewWithoutRebuilding) {
  Scene s;
  std::shared_ptr<LayoutConstraint> left;
  s.add("track")->makeConstraints([](ConstraintMaker& m) {
    m.left().right().equalToSuperview().inset(18);
    m.top().equalToSuperview();
    m.height().equalTo(72);
  });
  s.add("thumb", &s["track"])->makeConstraints([&](ConstraintMaker& m) {
    // constraint() keeps a handle on the left constraint so its constant can be changed after
    // layout.
    left = m.left().equalToSuperview().constraint();
    m.top().bottom().equalToSuperview();
    m.width().equalTo(145);
  });
  s.root->layoutIfNeeded();
  expectFrame(s["thumb"], {0, 0, 145, 72});
  // Taken before the change. Equality afterwards shows the new constant was applied to the
  // existing solve without a rebuild.
  auto rebuilds = s.root->layoutEngine()->rebuildCount();

  left->setConstant(209);
  s.root->layoutIfNeeded();
  // 209 from the track's left edge. The track itself stays at x 18, 390 − 36 = 354 wide.
  expectFrame(s["thumb"], {209, 0, 145, 72});
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);
  expectFrame(s["track"], {18, 0, 354, 72});
}

// Incremental constant changes must land where a fresh solve of the same system lands.
TEST_F(LayoutTest, IncrementalChangesMatchSolvingFromScratch) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-40, 200);
  Scene s;
  std::vector<std::shared_ptr<LayoutConstraint>> adjustable;
  std::shared_ptr<View> previous;
  for (int i = 0; i < 12; ++i) {
    // Views with natural sizes (40 + i)×(10 + i), each stacked 4 below the one before.
    auto v = s.add("v" + std::to_string(i), std::make_shared<SizedView>(40 + i, 10 + i));
    v->makeConstraints([&](ConstraintMaker& m) {
      if (previous)
        adjustable.push_back(m.top().equalTo(previous->bottomAnchor()).offset(4).constraint());
      else
        adjustable.push_back(m.top().equalToSuperview().offset(10).constraint());
      adjustable.push_back(m.left().greaterThanOrEqualToSuperview().offset(8).constraint());
      // The third of each view's four recorded constraints (top, left, centring, width cap), which
      // the index arithmetic at the toggle relies on.
      adjustable.push_back(
          m.centerX().equalToSuperview().offset(0).priority(LayoutPriority::low).constraint());
      adjustable.push_back(m.width().lessThanOrEqualTo(300).constraint());
      // A weaker left wish that isn't recorded, so it is never changed or toggled.
      m.left().equalToSuperview().offset(20).priority(200);
    });
    previous = v;
  }
  s.root->layoutIfNeeded();
  for (int step = 0; step < 60; ++step) {
    // Any recorded constraint gets a random constant in [−40, 200).
    auto& c = adjustable[random() % adjustable.size()];
    c->setConstant(value(random));
    // Every third step also takes a soft centring out or puts it back (added and removed in
    // place).
    if (step % 3 == 0) {
      // (random() % 12) × 4 + 2 picks the soft centring of one of the 12 views, given four
      // recorded constraints per view in that order.
      auto& centring = adjustable[(random() % 12) * 4 + 2];
      centring->setActive(!centring->isActive());
    }
    auto rebuilds = s.root->layoutEngine()->rebuildCount();
    s.root->layoutIfNeeded();
    // Both constant changes and toggling a constraint's active state must be handled without a
    // rebuild.
    EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);
    // Only on steps 9, 19, 29 … is the incremental result compared with a fresh solve.
    if (step % 10 != 9) continue;
    // Solve the same system from scratch: a new root with the views moved over.
    std::map<std::string, Rect> incremental;
    for (auto& [name, v] : s.views) incremental[name] = v->frame();
    s.root->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->setTranslatesAutoresizingMaskIntoConstraints(true);  // forces a rebuild
    s.root->layoutIfNeeded();
    for (auto& [name, v] : s.views) expectFrame(*v, incremental[name]);
  }
}

TEST_F(LayoutTest, RemakeReplacesUpdateChangesAndRemovalDropsCrossConstraints) {
  Scene s;
  auto a = s.add("a");
  auto b = s.add("b");
  a->makeConstraints([](ConstraintMaker& m) {
    m.left().top().equalToSuperview().offset(10);
    m.size().equalTo(50);
  });
  b->makeConstraints([&](ConstraintMaker& m) {
    m.left().equalTo(a->rightAnchor()).offset(5);
    // Equal to a itself on the top attribute, so b's top is a's, 10.
    m.top().equalTo(*a);
    m.size().equalTo(30);
  });
  s.root->layoutIfNeeded();
  // b's left is a's right plus 5: 10 + 50 + 5 = 65.
  expectFrame(*b, {65, 10, 30, 30});

  // updateConstraints changes the existing size constant, so a grows to 70 and b moves to 10 + 70
  // + 5 = 85.
  a->updateConstraints([](ConstraintMaker& m) { m.size().equalTo(70); });
  s.root->layoutIfNeeded();
  expectFrame(*a, {10, 10, 70, 70});
  expectFrame(*b, {85, 10, 30, 30});

  auto rebuilds = s.root->layoutEngine()->rebuildCount();
  // remake drops a's old constraints and installs new ones. a goes to (390 − 20, 844 − 20) = (370,
  // 824). b keeps following a's right edge, 390 + 5 = 395, and a's top, 824.
  a->remakeConstraints([](ConstraintMaker& m) {
    m.right().bottom().equalToSuperview();
    m.size().equalTo(20);
  });
  s.root->layoutIfNeeded();
  expectFrame(*a, {370, 824, 20, 20});
  expectFrame(*b, {395, 824, 30, 30});
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);  // replaced in place

  // A view without constraints coming and going changes nothing in the solver.
  auto overlay = View::make({0, 0, 50, 50});
  // A frame-only view with no constraints, added and removed between layouts.
  s.root->addSubview(overlay);
  s.root->layoutIfNeeded();
  overlay->removeFromSuperview();
  s.root->layoutIfNeeded();
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);

  LogCapture log;
  // Removing a takes away b's left and top constraints to it, leaving only b's width and height. b
  // then has no position, which is logged.
  a->removeFromSuperview();
  EXPECT_EQ(b->constraintsAffecting().size(), 2u);  // only its own size constraints remain
  s.root->layoutIfNeeded();
  EXPECT_TRUE(log.contains("Layout: missing constraints for View 'b'"));
}

TEST_F(LayoutTest, NaturalSizeChangeAndRootResizeRelayout) {
  Scene s;
  auto label = std::make_shared<SizedView>(100, 20);
  s.add("label", label)->makeConstraints([](ConstraintMaker& m) {
    // Inset 10 from the right and bottom with a natural 100×20 gives x 390 − 10 − 100 = 280 and y
    // 844 − 10 − 20 = 814.
    m.right().bottom().equalToSuperview().inset(10);
  });
  s.root->layoutIfNeeded();
  expectFrame(*label, {280, 814, 100, 20});
  label->setNatural({50, 40});
  s.root->layoutIfNeeded();
  // The new 50×40 natural size gives 390 − 60 = 330 and 844 − 50 = 794.
  expectFrame(*label, {330, 794, 50, 40});
  s.root->setFrame({0, 0, 375, 667});
  s.root->layoutIfNeeded();
  // A 375×667 root gives 375 − 60 = 315 and 667 − 50 = 617.
  expectFrame(*label, {315, 617, 50, 40});
}

// Controller root views are frame-based and follow their container by autoresizing, while the
// views inside them use constraints.
TEST_F(LayoutTest, AutoresizingBesideConstraints) {
  Scene s;
  auto container = s.add("container");
  container->setFrame({0, 0, 390, 744});
  auto screen = s.add("screen", container.get());
  screen->setFrame(container->bounds());
  // The screen follows its container by autoresizing, while the footer inside it is pinned by
  // constraints: y 744 − 67 = 677, and 1100 − 67 = 1033 after the container grows to 820×1100.
  screen->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  auto footer = s.add("footer", screen.get());
  footer->makeConstraints([](ConstraintMaker& m) {
    m.left().right().bottom().equalToSuperview();
    m.height().equalTo(67);
  });
  s.root->layoutIfNeeded();
  expectFrame(*footer, {0, 677, 390, 67});

  container->setFrame({0, 0, 820, 1100});
  s.root->layoutIfNeeded();
  expectFrame(*screen, {0, 0, 820, 1100});
  expectFrame(*footer, {0, 1033, 820, 67});
}

TEST_F(LayoutTest, LayoutSubviewsRunsOnlyWhenNeeded) {
  struct Counting : View {
    int runs = 0;
    void layoutSubviews() override {
      View::layoutSubviews();
      ++runs;
    }
  };
  // The new view is laid out once. Repeating layoutIfNeeded, or setting the same frame, flags
  // nothing; a width change or setNeedsLayout flags it again.
  auto root = std::make_shared<Counting>();
  root->setFrame({0, 0, 100, 100});
  root->layoutIfNeeded();
  EXPECT_EQ(root->runs, 1);
  root->layoutIfNeeded();
  EXPECT_EQ(root->runs, 1);
  root->setFrame({0, 0, 100, 100});  // same size: nothing to do
  root->layoutIfNeeded();
  EXPECT_EQ(root->runs, 1);
  root->setFrame({0, 0, 120, 100});
  root->layoutIfNeeded();
  EXPECT_EQ(root->runs, 2);
  root->setNeedsLayout();
  root->layoutIfNeeded();
  EXPECT_EQ(root->runs, 3);
}

// A constant change that makes required constraints contradict each other falls back to a full
// solve that leaves the offending constraint out and says so; changing it back heals the layout.
TEST_F(LayoutTest, ConstantChangeIntoAConflictIsReportedAndRecovers) {
  Scene s;
  std::shared_ptr<LayoutConstraint> cap;
  s.add("box")->makeConstraints([&](ConstraintMaker& m) {
    m.left().top().equalToSuperview();
    m.height().equalTo(10);
    m.width().greaterThanOrEqualTo(50);
    cap = m.width().lessThanOrEqualTo(80).constraint();
    // The low-priority wish for 500 is held down by the required cap of 80.
    m.width().equalTo(500).priority(LayoutPriority::low);
  });
  s.root->layoutIfNeeded();
  expectFrame(s["box"], {0, 0, 80, 10});

  LogCapture log;
  // A cap of 20 contradicts the required minimum of 50. The cap is left out, so the low wish for
  // 500 takes over.
  cap->setConstant(20);
  s.root->layoutIfNeeded();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Layout: unable to satisfy View 'box'.width <= 20"));
  expectFrame(s["box"], {0, 0, 500, 10});

  // Told once while it lasts, even when the tree is solved again.
  s.root->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The forced fresh solve meets the same conflict but does not log it a second time.
  s.root->setTranslatesAutoresizingMaskIntoConstraints(true);
  s.root->layoutIfNeeded();
  EXPECT_EQ(log.lines().size(), 1u);

  // 120 is compatible with the minimum again. The width is capped at 120 under the wish for 500,
  // and nothing new is logged.
  cap->setConstant(120);
  s.root->layoutIfNeeded();
  expectFrame(s["box"], {0, 0, 120, 10});
  EXPECT_EQ(log.lines().size(), 1u);
}

// Screens build their views with constraints before they are shown: the constraints of a tree
// built apart are solved once it is added to a window, and again on its own when taken out.
TEST_F(LayoutTest, TreesBuiltApartKeepTheirConstraintsWhenMoved) {
  auto screen = View::make({0, 0, 300, 300});
  auto badge = View::make();
  screen->addSubview(badge);
  badge->makeConstraints([](ConstraintMaker& m) {
    m.right().bottom().equalToSuperview().inset(10);
    m.size().equalTo(20);
  });
  auto window = View::make({0, 0, 390, 844});
  window->addSubview(screen);
  window->layoutIfNeeded();
  // 300 − 10 − 20 = 270 on both axes.
  expectFrame(*badge, {270, 270, 20, 20});

  screen->removeFromSuperview();
  screen->setFrame({0, 0, 100, 100});
  screen->layoutIfNeeded();
  // Out of the window, the screen's own layout solves it at its new 100×100: 100 − 30 = 70.
  expectFrame(*badge, {70, 70, 20, 20});
}

// Cells come and go while a list scrolls: a subtree with constraints joins and leaves a laid-out
// window in place, with the frames a full solve gives.
TEST_F(LayoutTest, SubtreesWithConstraintsJoinAndLeaveInPlace) {
  Scene s;
  s.add("header")->makeConstraints([](ConstraintMaker& m) {
    m.top().left().right().equalToSuperview();
    m.height().equalTo(100);
  });
  s.root->layoutIfNeeded();
  auto rebuilds = s.root->layoutEngine()->rebuildCount();

  auto makeCell = [&](double y) {
    // Cells are placed by frame. The title inside each is constrained, centred vertically: (60 −
    // 20) / 2 = 20.
    auto cell = View::make({0, y, 390, 60});
    auto title = std::make_shared<SizedView>(120, 20);
    cell->addSubview(title);
    title->makeConstraints([](ConstraintMaker& m) {
      m.left().equalToSuperview().offset(16);
      m.centerY().equalToSuperview();
    });
    return std::make_pair(cell, title);
  };
  auto [first, firstTitle] = makeCell(100);
  auto [second, secondTitle] = makeCell(160);
  s.root->addSubview(first);
  s.root->addSubview(second);
  // A constraint into the header from a cell's content, added while the cell is in the window.
  auto badge = View::make();
  second->addSubview(badge);
  badge->makeConstraints([&](ConstraintMaker& m) {
    // The header's right is at window x 390, so the badge's right is at 382 and its x is 372 in a
    // cell at x 0. Vertically it is (60 − 10) / 2 = 25.
    m.right().equalTo(s["header"].rightAnchor()).offset(-8);
    m.centerY().equalToSuperview();
    m.size().equalTo(10);
  });
  s.root->layoutIfNeeded();
  expectFrame(*firstTitle, {16, 20, 120, 20});
  expectFrame(*secondTitle, {16, 20, 120, 20});
  expectFrame(*badge, {372, 25, 10, 10});

  // With the first cell gone and the second moved up, frames inside the second cell stay relative
  // to it, and rebuildCount shows no rebuild.
  first->removeFromSuperview();
  second->setFrame({0, 100, 390, 60});
  s.root->layoutIfNeeded();
  expectFrame(*secondTitle, {16, 20, 120, 20});
  expectFrame(*badge, {372, 25, 10, 10});
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);

  // The same frames from scratch.
  s.root->setTranslatesAutoresizingMaskIntoConstraints(false);
  s.root->setTranslatesAutoresizingMaskIntoConstraints(true);
  s.root->layoutIfNeeded();
  // The forced fresh solve shows up as a rebuild, and it still yields the same frames.
  EXPECT_GT(s.root->layoutEngine()->rebuildCount(), rebuilds);
  expectFrame(*secondTitle, {16, 20, 120, 20});
  expectFrame(*badge, {372, 25, 10, 10});
}

// Random structural edits (views moved between containers, taken out and put back, constraints
// remade) solved in place must land where a full solve of the same tree lands.
TEST_F(LayoutTest, RandomStructuralEditsMatchSolvingFromScratch) {
  std::mt19937 random(11);
  Scene s;
  auto left = s.add("left");
  auto right = s.add("right");
  left->makeConstraints([](ConstraintMaker& m) {
    m.top().left().bottom().equalToSuperview();
    // The left column is 0.4 × 390 = 156 wide; the right column starts 10 after it, at 166.
    m.width().equalToSuperview().multipliedBy(0.4);
  });
  right->makeConstraints([&](ConstraintMaker& m) {
    m.top().right().bottom().equalToSuperview();
    m.left().equalTo(left->rightAnchor()).offset(10);
  });
  std::vector<std::shared_ptr<SizedView>> items;
  for (int i = 0; i < 8; ++i) {
    // Items with natural sizes (30 + 5i)×(12 + i), alternating between the two columns.
    auto item = std::make_shared<SizedView>(30 + 5 * i, 12 + i);
    item->name = "item" + std::to_string(i);
    (i % 2 ? right : left)->addSubview(item);
    item->makeConstraints([&](ConstraintMaker& m) {
      m.top().equalToSuperview().offset(20 + 30 * i);
      m.centerX().equalToSuperview().offset(i);
    });
    items.push_back(item);
  }
  s.root->layoutIfNeeded();
  auto rebuilds = s.root->layoutEngine()->rebuildCount();
  LogCapture log;
  for (int step = 0; step < 80; ++step) {
    auto& item = items[random() % items.size()];
    switch (random() % 4) {
      case 0:  // move to the other container with new constraints
        (item->superview() == left.get() ? right : left)->addSubview(item);
        [[fallthrough]];
      case 1:  // remake in place
        item->remakeConstraints([&](ConstraintMaker& m) {
          m.top().equalToSuperview().offset(static_cast<double>(random() % 700));
          m.left().equalToSuperview().offset(static_cast<double>(random() % 50));
        });
        break;
      case 2: {  // out (laid out without it) and back in with new constraints
        View* parent = item->superview();
        item->removeFromSuperview();
        // Lays the tree out with the item out of it before putting it back.
        s.root->layoutIfNeeded();
        parent->addSubview(item);
        item->remakeConstraints([&](ConstraintMaker& m) {
          m.bottom().equalToSuperview().offset(-static_cast<double>(random() % 300));
          m.right().equalToSuperview();
        });
        break;
      }
      case 3:  // a preferred width added, or its constant changed
        item->updateConstraints([&](ConstraintMaker& m) {
          // The first update adds a priority-500 width wish; later updates change its constant.
          m.width().equalTo(static_cast<double>(20 + random() % 40)).priority(500);
        });
        break;
    }
    s.root->layoutIfNeeded();
    std::map<std::string, Rect> incremental;
    for (auto& i : items) incremental[i->name] = i->frame();
    incremental["right"] = right->frame();
    // One forced rebuild per step, so 80 steps add exactly 80 rebuilds. The check after the loop
    // expects those and no more.
    s.root->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->setTranslatesAutoresizingMaskIntoConstraints(true);
    s.root->layoutIfNeeded();
    for (auto& i : items) expectFrame(*i, incremental[i->name]);
    expectFrame(*right, incremental["right"]);
  }
  // Moves and remakes were solved in place (the only rebuilds are the forced ones).
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds + 80);
  // Each remake sets both a horizontal and a vertical position, and sizes come from the natural
  // size, so no step should log a conflict or missing constraints.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Content constrained to a scroll view keeps its frame in the content while the scroll view
// scrolls: on screen it moves with the scrolling, and no new solve is needed.
TEST_F(LayoutTest, ScrollingMovesConstrainedContentWithoutSolving) {
  Scene s;
  auto scroller = s.add("scroller");
  scroller->makeConstraints([](ConstraintMaker& m) {
    m.edges().equalToSuperview().insets({100, 0, 0, 0});
  });
  auto row = s.add("row", scroller.get());
  row->makeConstraints([](ConstraintMaker& m) {
    m.top().equalToSuperview().offset(10);
    m.left().right().equalToSuperview();
    m.height().equalTo(50);
  });
  s.root->layoutIfNeeded();
  expectFrame(*row, {0, 10, 390, 50});
  auto rebuilds = s.root->layoutEngine()->rebuildCount();

  // Scrolling by 40 moves only the scroller's bounds origin, so the engine isn't made dirty and
  // the row keeps its frame of y 10. On screen it sits at 100 + 10 − 40 = 70.
  scroller->setBounds({{0, 40}, scroller->bounds().size});
  EXPECT_FALSE(s.root->layoutEngine()->isDirty());
  s.root->layoutIfNeeded();
  expectFrame(*row, {0, 10, 390, 50});
  Point onScreen = row->convert(Point{0, 0}, nullptr);
  EXPECT_DOUBLE_EQ(onScreen.y, 100 + 10 - 40);
  EXPECT_EQ(s.root->layoutEngine()->rebuildCount(), rebuilds);
}
