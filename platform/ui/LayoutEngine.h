#pragma once
// The constraint solver of one view tree, owned by its root view. It turns the active
// constraints, natural sizes and the frames of frame-based views into the frames of
// constraint-based views.
//
// Each view taking part has four variables (left, top, width, height) in the window's layout
// space: window coordinates as if nothing were scrolled. A view's edges, for its subviews, are
// those of its content, so scrolling (a bounds origin) moves constrained content without a new
// solve; a constraint between scrolled content and a view outside the scroll view does not follow
// the scrolling.
// The root is fixed at its own size; a frame-based view is tied to its superview by its frame; a
// constraint-based view is placed by its constraints, plus, when it has a natural size, a
// hugging constraint (size <= natural, at its hugging priority) and a compression-resistance
// constraint (size >= natural, at its resistance priority).
//
// Changes are applied incrementally: a changed constant, natural size or frame edits the
// existing tableau instead of solving from scratch; adding or removing constraints or views
// rebuilds it. A required constraint that cannot hold is left out with one log line naming the
// views; a view whose position or size is not fixed by its constraints is reported once, also
// in one line.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class LayoutConstraint;
class ConstraintSolver;
class View;

// Whether the view or one below it holds a constraint.
bool holdsConstraints(const View& view);

class LayoutEngine {
 public:
  explicit LayoutEngine(View& root);
  // An engine that sizes `root` by its own constraints only: its width and height are pulled
  // towards `target` at the fitting priority (50), so anything stronger inside wins. Constraints
  // to views outside `root` are left out, and frames of the real tree are not touched.
  LayoutEngine(View& root, Size target);
  ~LayoutEngine();
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

  void structureChanged();
  // Constraints between views that already take part are added and removed in place; others
  // (and views joining or leaving) make the tableau be built again.
  void constraintAdded(const std::shared_ptr<LayoutConstraint>& constraint);
  void constraintRemoved(const LayoutConstraint& constraint);
  void subtreeAttached(const View& view);
  void subtreeDetached(const View& view);
  void translatesChanged(const View& view);
  void constantChanged(const LayoutConstraint& constraint);
  void intrinsicSizeChanged(const View& view);
  void frameChanged(const View& view);
  void viewDestroyed(const View& view);

  bool isDirty() const { return structureDirty_ || !pendingConstants_.empty() || editsDirty_; }
  // Solves what changed; flags for layout the superviews of views whose solved frame moved.
  void update();
  // The solved frame of a constraint-based view, in its superview's coordinates.
  std::optional<Rect> frameFor(const View& view) const;

  // With a fitting target: the size the root gets (after `update`).
  Size fittingSize() const;

  // How many times the tableau was built from scratch (for tests and benchmarks).
  std::uint64_t rebuildCount() const { return rebuilds_; }

 private:
  struct ViewVars;
  std::optional<Size> fitting_;
  void rebuild();
  void applyEdits();
  void readResults();
  bool join(const std::vector<const View*>& views);
  void addViewVars(const View& view);
  void removeViewVars(const View& view);
  void addViewConstraints(const View& view, ViewVars& vars);
  void addUserConstraint(const std::shared_ptr<LayoutConstraint>& c);
  void reportAmbiguity();
  void refreshNaturalSize(const View& view, ViewVars& vars, double widthLimit);

  View& root_;
  std::unique_ptr<ConstraintSolver> solver_;
  std::unordered_map<const View*, std::unique_ptr<ViewVars>> vars_;
  std::vector<const View*> order_;  // views taking part, parents before children
  struct Placed;
  std::unordered_map<const LayoutConstraint*, std::unique_ptr<Placed>> placed_;
  std::vector<const LayoutConstraint*> pendingConstants_;
  std::vector<std::shared_ptr<LayoutConstraint>> pendingAdds_;
  std::vector<std::uint64_t> pendingRemoves_;
  std::set<const View*> pendingFrames_;
  std::set<const View*> pendingNatural_;
  bool structureDirty_ = true;
  bool editsDirty_ = false;
  bool checkAmbiguity_ = false;
  std::uint64_t rebuilds_ = 0;
  std::set<std::string> reportedAmbiguity_;
  std::set<std::string> reportedConflicts_;
};

}  // namespace platform::ui
