#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/ui/View.h"

using namespace platform::ui;

// The layout pass passes over subtrees in which no view is flagged. These tests hold it to the
// walk it replaces, which visited every view of the tree: the same layoutSubviews calls in the
// same order, whatever the overrides flag, add or remove while the pass runs.

namespace {

struct World;

// A view that writes its name into its world's log when laid out, and may run a change once.
class Node : public View {
 public:
  Node(World& world, std::string label) : world_(world) { name = std::move(label); }
  void layoutSubviews() override;
  std::function<void()> onLayout;

 private:
  World& world_;
};

// One tree and the log of its layoutSubviews calls. Two worlds built by the same steps stay
// alike, view for view, so that one can be laid out by the pass and the other by the full walk.
struct World {
  std::vector<std::string> log;
  std::vector<std::shared_ptr<Node>> nodes;  // every node ever made, by number
  std::shared_ptr<Node> root;

  World() { root = make(); }
  std::shared_ptr<Node> make() {
    auto node = std::make_shared<Node>(*this, "n" + std::to_string(nodes.size()));
    nodes.push_back(node);
    return node;
  }
  // A chain of `depth` new views under `parent`; the deepest is returned.
  Node& chain(Node& parent, int depth) {
    Node* at = &parent;
    for (int i = 0; i < depth; ++i) {
      auto next = make();
      at->addSubview(next);
      at = next.get();
    }
    return *at;
  }
};

void Node::layoutSubviews() {
  View::layoutSubviews();
  world_.log.push_back(name);
  if (onLayout) std::exchange(onLayout, nullptr)();
}

// The walk the pass replaces: every view of the subtree, parents first, flagged ones laid out.
bool fullWalk(View& view) {
  bool ran = false;
  if (view.needsLayout()) {
    view.layoutSubviews();
    ran = true;
  }
  auto subs = view.subviews();
  for (auto& s : subs)
    if (s->superview() == &view) ran = fullWalk(*s) || ran;
  return ran;
}

// layoutIfNeeded's rounds with the full walk (the trees here hold no constraints to solve).
void layoutByFullWalk(View& root) {
  for (int round = 0; round < 10; ++round)
    if (!fullWalk(root)) return;
}

// A change made to a world: a step of a test, or what an override does while laid out.
using Change = std::function<void(World&)>;

// Runs `steps` on two worlds, laying out one with layoutIfNeeded and the other with the full
// walk after each step, and expects the same calls after each. Returns the pass's log.
std::vector<std::string> expectSameCalls(const std::vector<Change>& steps) {
  World pass, walk;
  std::vector<std::string> all;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i](pass);
    steps[i](walk);
    pass.root->layoutIfNeeded();
    layoutByFullWalk(*walk.root);
    EXPECT_EQ(pass.log, walk.log) << "after step " << i;
    all.insert(all.end(), pass.log.begin(), pass.log.end());
    pass.log.clear();
    walk.log.clear();
  }
  return all;
}

class LayoutPassTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::foundation::Simulation::reset(); }
};

using Log = std::vector<std::string>;

TEST_F(LayoutPassTest, FlagsDeepInACleanTreeAndChangesDuringThePass) {
  // n1..n4 a chain under the root, n5..n6 a second one, n7 a leaf beside them.
  auto build = [](World& w) {
    w.chain(*w.root, 4);
    w.chain(*w.root, 2);
    w.chain(*w.root, 1);
  };
  struct Case {
    const char* name;
    Change change;
    Log calls;  // after the tree was laid out once
  };
  const Case cases[] = {
      {"nothing flagged", [](World&) {}, {}},
      {"the deepest view of a chain", [](World& w) { w.nodes[4]->setNeedsLayout(); }, {"n4"}},
      {"two views in two chains",
       [](World& w) {
         w.nodes[6]->setNeedsLayout();
         w.nodes[2]->setNeedsLayout();
       },
       {"n2", "n6"}},
      {"a view and its ancestor",
       [](World& w) {
         w.nodes[4]->setNeedsLayout();
         w.nodes[1]->setNeedsLayout();
       },
       {"n1", "n4"}},
      {"a view added to a clean subtree",
       [](World& w) { w.nodes[5]->addSubview(w.make()); },
       {"n5", "n8"}},
      {"a flagged subtree moved under a clean view",
       [](World& w) {
         w.nodes[4]->setNeedsLayout();
         w.nodes[7]->addSubview(w.nodes[3]);
       },
       {"n2", "n7", "n3", "n4"}},
      {"an override that flags a later sibling's descendant",
       [](World& w) {
         w.nodes[1]->onLayout = [&w] { w.nodes[6]->setNeedsLayout(); };
         w.nodes[1]->setNeedsLayout();
       },
       {"n1", "n6"}},
      {"an override that flags an earlier sibling's descendant (laid out in the next round)",
       [](World& w) {
         w.nodes[6]->onLayout = [&w] { w.nodes[3]->setNeedsLayout(); };
         w.nodes[6]->setNeedsLayout();
       },
       {"n6", "n3"}},
      {"an override that flags its ancestor",
       [](World& w) {
         w.nodes[4]->onLayout = [&w] { w.nodes[2]->setNeedsLayout(); };
         w.nodes[4]->setNeedsLayout();
       },
       {"n4", "n2"}},
      {"an override that adds a subview to itself and one to a clean view",
       [](World& w) {
         w.nodes[2]->onLayout = [&w] {
           w.nodes[2]->addSubview(w.make());
           w.nodes[7]->addSubview(w.make());
         };
         w.nodes[2]->setNeedsLayout();
       },
       {"n2", "n8", "n7", "n9", "n2"}},
      {"an override that removes a flagged later sibling",
       [](World& w) {
         w.nodes[1]->onLayout = [&w] { w.nodes[5]->removeFromSuperview(); };
         w.nodes[6]->setNeedsLayout();
         w.nodes[1]->setNeedsLayout();
       },
       {"n1", "n0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Laid out once (every view is new), then with nothing changed, then after the change.
    Log calls{"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(expectSameCalls({build, [](World&) {}, c.change}), calls);
  }
}

TEST_F(LayoutPassTest, LayoutIfNeededOnASubtreeLeavesTheRestForTheRootsPass) {
  auto build = [](World& w) {
    w.chain(*w.root, 3);
    w.chain(*w.root, 2);
  };
  const Log calls = expectSameCalls({
      build,
      [](World& w) {
        w.nodes[3]->setNeedsLayout();
        w.nodes[5]->setNeedsLayout();
        w.nodes[1]->layoutIfNeeded();  // lays out n3 alone; n5 waits for the root's pass
      },
      [](World& w) {
        w.nodes[3]->setNeedsLayout();
        w.nodes[2]->layoutIfNeeded();
      },
  });
  EXPECT_EQ(calls, (Log{"n0", "n1", "n2", "n3", "n4", "n5", "n3", "n5", "n3"}));
}

// Random trees and random changes, the overrides included, laid out both ways.
TEST_F(LayoutPassTest, RandomChangesGiveTheCallsOfTheFullWalk) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::vector<Change> steps;
    std::size_t made = 1;
    // A random change among the views made so far. Both worlds number their views alike; a
    // view an override was to make may not exist yet (its override has not run), and a change
    // that names it does nothing.
    auto randomChange = [&]() -> Change {
      const std::size_t a = pick(made), b = pick(made);
      switch (pick(4)) {
        case 0:
          return [a](World& w) {
            if (a < w.nodes.size()) w.nodes[a]->setNeedsLayout();
          };
        case 1:
          ++made;
          return [a](World& w) {
            if (a < w.nodes.size()) w.nodes[a]->addSubview(w.make());
          };
        case 2:
          return [a, b](World& w) {
            if (a != 0 && a < w.nodes.size() && b < w.nodes.size() &&
                !w.nodes[b]->isDescendantOf(w.nodes[a].get()))
              w.nodes[b]->addSubview(w.nodes[a]);
          };
        default:
          return [a](World& w) {
            if (a != 0 && a < w.nodes.size()) w.nodes[a]->removeFromSuperview();
          };
      }
    };
    for (int i = 0; i < 12; ++i) {
      ++made;
      const std::size_t parent = pick(made - 1);
      steps.push_back([parent](World& w) { w.nodes[parent]->addSubview(w.make()); });
    }
    for (int round = 0; round < 30; ++round) {
      std::vector<Change> changes;
      for (std::size_t n = 1 + pick(3); n > 0; --n) changes.push_back(randomChange());
      // Some changes happen inside an override, during the pass.
      const std::size_t host = pick(made);
      const bool duringPass = pick(2) == 0;
      Change inner = duringPass ? randomChange() : Change{};
      steps.push_back([changes, host, inner](World& w) {
        for (auto& c : changes) c(w);
        if (inner && host < w.nodes.size()) {
          w.nodes[host]->onLayout = [&w, inner] { inner(w); };
          w.nodes[host]->setNeedsLayout();
        }
      });
    }
    expectSameCalls(steps);
    if (HasFailure()) return;
  }
}

}  // namespace
