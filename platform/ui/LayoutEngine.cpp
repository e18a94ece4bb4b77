/*
 * Maintains a constraint-solver model of the views that take part in constraints and turns its
 * solution into frames. Each involved view gets four solver variables for its left edge, top edge,
 * width and height in the root's coordinates. The root and frame-based views are tied to their
 * frames, other views get hugging and compression-resistance rows from their natural size, and
 * each placed LayoutConstraint becomes one solver row. Notifications from views and constraints
 * either queue incremental edits or set structureDirty_. update then rebuilds everything or
 * applies the queue, settles width-dependent heights and reads new frames. A fitting engine pulls
 * its root towards a target size at low priority instead of pinning the root's bounds.
 */
#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_set>

#include "platform/foundation/Log.h"
#include "platform/ui/ConstraintSolver.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace fd = platform::foundation;
using Relation = ConstraintSolver::Relation;
using Term = ConstraintSolver::Term;

namespace {
// Soft priorities become weights: each 250 steps of priority weigh a hundred times more, so a
// high (750) constraint outweighs ten thousand low (250) ones.
double strengthFor(float priority) {
  // Example: priority 250 weighs 1, 500 weighs 100, 750 weighs 10,000, and 50 about 0.025.
  return std::pow(100.0, (static_cast<double>(priority) - 250.0) / 250.0);
}

double clean(double v) {
  // Rounding to millionths makes solver noise such as 9.9999997 read as 10; the comparison also
  // turns -0 into 0.
  double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0 : r;
}

// Rounds of re-solving for views whose natural height depends on the width they get.
constexpr int kNaturalSizeRounds = 3;
}  // namespace

struct LayoutEngine::ViewVars {
  // Solver variable ids of the view's left edge, top edge, width and height, all in root
  // coordinates.
  int x = 0, y = 0, w = 0, h = 0;
  bool frameBased = false;
  bool isRoot = false;
  // Ties of a frame-based view (or the root) to its frame: x, y, w, h.
  ConstraintSolver::ConstraintId ties[4] = {0, 0, 0, 0};
  // Natural size constraints: hugging and compression resistance, per axis.
  Size natural{View::noIntrinsicMetric, View::noIntrinsicMetric};
  // Index 0 is the horizontal axis and 1 the vertical, matching the axes array in
  // refreshNaturalSize.
  std::optional<ConstraintSolver::ConstraintId> hug[2], resist[2];
  // The frame relative to the superview from the last read of results; empty until that read.
  std::optional<Rect> solved;
};

struct LayoutEngine::Placed {
  // The solver row of a placed user constraint and the constant last given to the solver, which
  // lets applyEdits skip constants that did not change.
  ConstraintSolver::ConstraintId id = 0;
  double constant = 0;
};

namespace {
template <class F>
void eachView(const View& view, F&& f) {
  // Visits a view before its subviews, depth first.
  f(view);
  for (auto& sub : view.subviews()) eachView(*sub, f);
}

// Whether both views of the constraint lie in `root`'s subtree.
bool within(const LayoutConstraint& c, const View& root) {
  // A constant-only constraint has a null second item, and a null item passes.
  for (const View* item : {c.firstItem(), c.secondItem()})
    if (item && !item->isDescendantOf(&root)) return false;
  return true;
}

int depthOf(const View* v) {
  int depth = 0;
  // The top of a chain counts as depth 1, so a superview always sorts before its subviews.
  for (; v; v = v->superview()) ++depth;
  return depth;
}
}  // namespace

LayoutEngine::LayoutEngine(View& root) : root_(root) {}
// A target size makes this a fitting engine, which changes the root's ties, skips constraints
// reaching outside the root and reports no ambiguity.
LayoutEngine::LayoutEngine(View& root, Size target) : root_(root) { fitting_ = target; }

Size LayoutEngine::fittingSize() const {
  auto it = vars_.find(&root_);
  // With no constraints nothing was solved, so the root's current size is returned.
  if (it == vars_.end()) return root_.bounds().size;
  return {clean(solver_->value(it->second->w)), clean(solver_->value(it->second->h))};
}
LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::structureChanged() { structureDirty_ = true; }

void LayoutEngine::constraintAdded(const std::shared_ptr<LayoutConstraint>& constraint) {
  // A pending rebuild will find the constraint on its holder anyway.
  if (structureDirty_) return;
  std::vector<const View*> items;
  for (const View* item : {constraint->firstItem(), constraint->secondItem()})
    if (item) items.push_back(item);
  // The constraint's views need variables before the constraint can become a row; if they cannot
  // join, a full rebuild is the fallback.
  if (!join(items)) {
    structureDirty_ = true;
    return;
  }
  pendingAdds_.push_back(constraint);
  editsDirty_ = true;
}

void LayoutEngine::constraintRemoved(const LayoutConstraint& constraint) {
  // A constraint removed before it was ever added only has to leave the queue.
  for (auto it = pendingAdds_.begin(); it != pendingAdds_.end(); ++it) {
    if (it->get() == &constraint) {
      pendingAdds_.erase(it);
      return;
    }
  }
  if (structureDirty_) return;
  auto placed = placed_.find(&constraint);
  if (placed == placed_.end()) return;  // left out as conflicting: nothing changes
  pendingRemoves_.push_back(placed->second->id);
  placed_.erase(placed);
  editsDirty_ = true;
  // Removing a row can leave a view's position or size free, so ambiguity is checked again.
  checkAmbiguity_ = true;
}

namespace {
bool anyTakesPart(const View& view, const std::function<bool(const View&)>& takesPart) {
  if (takesPart(view)) return true;
  for (auto& sub : view.subviews())
    if (anyTakesPart(*sub, takesPart)) return true;
  return false;
}
}  // namespace

// Gives variables to the views (and their ancestors) that do not take part yet, parents first.
// False when there is no laid-out tree to join (the caller rebuilds instead).
bool LayoutEngine::join(const std::vector<const View*>& views) {
  // An empty model means nothing has been laid out yet.
  if (vars_.empty()) return false;
  std::unordered_set<const View*> joining;
  for (const View* item : views)
    for (const View* a = item; a && !vars_.count(a) && !joining.count(a); a = a->superview())
      joining.insert(a);
  std::vector<const View*> added(joining.begin(), joining.end());
  // Sorting by depth gives each superview its variables before its subviews, which
  // addViewConstraints needs; pointer order only breaks ties.
  std::sort(added.begin(), added.end(), [](const View* a, const View* b) {
    int da = depthOf(a), db = depthOf(b);
    return da != db ? da < db : a < b;
  });
  for (const View* v : added) {
    // The root, or a view whose superview is not in the model, cannot join, so the caller
    // rebuilds.
    if (v == &root_ || !vars_.count(v->superview())) return false;  // not in this tree
    addViewVars(*v);
    order_.push_back(v);
  }
  // Newly joined views may be underconstrained, so ambiguity is checked again.
  if (!added.empty()) checkAmbiguity_ = true;
  return true;
}

// A subtree with constraints joins: its views get their variables now, its constraints are
// added with the next update.
void LayoutEngine::subtreeAttached(const View& view) {
  // Only a current model is extended here; a pending rebuild gathers the subtree's constraints on
  // its own.
  if (structureDirty_ || !holdsConstraints(view)) return;
  std::vector<std::shared_ptr<LayoutConstraint>> held;
  std::vector<const View*> items;
  // Collects every constraint held in the subtree and every view those constraints name, which may
  // include views outside the subtree.
  eachView(view, [&](const View& v) {
    for (auto& c : v.constraints()) {
      held.push_back(c);
      for (const View* item : {c->firstItem(), c->secondItem()})
        if (item) items.push_back(item);
    }
  });
  if (!join(items)) {
    structureDirty_ = true;
    return;
  }
  for (auto& c : held) pendingAdds_.push_back(c);
  editsDirty_ = true;
}

void LayoutEngine::translatesChanged(const View& view) {
  // Switching between frame ties and natural-size rows changes a view's rows, so the model is
  // rebuilt; views outside the model are unaffected.
  if (vars_.count(&view)) structureDirty_ = true;
}

// A subtree leaves: its constraints and its views' variables go at once (the views may be gone by
// the next update).
void LayoutEngine::subtreeDetached(const View& view) {
  if (structureDirty_) return;
  // Constraints of the subtree still waiting to be added are dropped with it.
  pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                                    [&](const auto& c) {
                                      // Pending constraints held inside the leaving subtree are
                                      // dropped; a holder that is null fails the test and the
                                      // constraint is kept.
                                      return c->holder() && c->holder()->isDescendantOf(&view);
                                    }),
                     pendingAdds_.end());
  // If no view in the subtree has variables, nothing else needs to change.
  if (!anyTakesPart(view, [&](const View& v) { return vars_.count(&v) != 0; })) return;
  std::unordered_set<const View*> leaving;
  // Rows of constraints held in the subtree go first, then the ties and natural-size rows of each
  // leaving view.
  eachView(view, [&](const View& v) {
    for (auto& c : v.constraints()) {
      auto placed = placed_.find(c.get());
      if (placed == placed_.end()) continue;
      solver_->remove(placed->second->id);
      placed_.erase(placed);
    }
  });
  eachView(view, [&](const View& v) {
    if (!vars_.count(&v)) return;
    removeViewVars(v);
    leaving.insert(&v);
  });
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [&](const View* v) { return leaving.count(v) != 0; }),
               order_.end());
  editsDirty_ = true;
  checkAmbiguity_ = true;
}

void LayoutEngine::constantChanged(const LayoutConstraint& constraint) {
  // Queued even while a rebuild is pending; the rebuild clears the queue because it reads every
  // constant afresh.
  pendingConstants_.push_back(&constraint);
}

void LayoutEngine::intrinsicSizeChanged(const View& view) {
  if (vars_.count(&view)) {
    pendingNatural_.insert(&view);
    editsDirty_ = true;
  }
}

void LayoutEngine::frameChanged(const View& view) {
  auto it = vars_.find(&view);
  // Only the root and frame-based views are tied to their frames; other frames come out of the
  // solver and must not be fed back in.
  if (it != vars_.end() && (it->second->frameBased || it->second->isRoot)) {
    pendingFrames_.insert(&view);
    editsDirty_ = true;
  }
}

// The model keys on raw view pointers, so any destroyed view forces a rebuild.
void LayoutEngine::viewDestroyed(const View&) { structureDirty_ = true; }

std::optional<Rect> LayoutEngine::frameFor(const View& view) const {
  auto it = vars_.find(&view);
  if (it == vars_.end()) return std::nullopt;
  // Empty for views outside the model and, until results are first read, for views inside it.
  return it->second->solved;
}

namespace {
// The frame a frame-based view has in its superview, ignoring its transform.
Rect untransformedFrame(const View& v) {
  Rect b = v.bounds();
  Point c = v.center();
  // Example: centre (50, 40) with bounds 20 by 10 gives the frame (40, 35, 20, 10).
  return {c.x - b.width() / 2, c.y - b.height() / 2, b.width(), b.height()};
}
}  // namespace

void LayoutEngine::rebuild() {
  // Constraints the solver refused are kept across passes, so every later pass leaves them out.
  std::unordered_set<const LayoutConstraint*> refused;
  for (;;) {
    ++rebuilds_;
    // Each pass starts from an empty solver, so a refused constraint leaves no trace.
    solver_ = std::make_unique<ConstraintSolver>();
    vars_.clear();
    placed_.clear();
    order_.clear();

    // Every active constraint of the tree, and the views they involve with their ancestors.
    std::vector<std::shared_ptr<LayoutConstraint>> all;
    std::unordered_set<const View*> involved;
    std::function<void(const View&)> collect = [&](const View& v) {
      for (auto& c : v.constraints()) {
        if (refused.count(c.get())) continue;
        // A fitting engine sizes only its own tree and leaves out constraints that reach outside
        // the root.
        if (fitting_ && !within(*c, root_)) continue;
        all.push_back(c);
        for (const View* item : {c->firstItem(), c->secondItem()})
          for (const View* a = item; a && !involved.count(a); a = a->superview())
            involved.insert(a);
      }
      for (auto& s : v.subviews()) collect(*s);
    };
    collect(root_);
    // No constraints leaves an empty model, and update then stops before reading frames.
    if (all.empty()) break;
    // Pre-order over the involved views, so parents get their variables before their subviews.
    std::function<void(const View&)> order = [&](const View& v) {
      if (!involved.count(&v)) return;
      order_.push_back(&v);
      for (auto& s : v.subviews()) order(*s);
    };
    order(root_);

    for (const View* v : order_) addViewVars(*v);
    // The first refused constraint is recorded and the whole pass restarts, so each refused
    // constraint costs one extra pass.
    const LayoutConstraint* failed = nullptr;
    for (auto& c : all) {
      addUserConstraint(c);
      if (!placed_.count(c.get())) {
        failed = c.get();
        break;
      }
    }
    if (!failed) break;
    refused.insert(failed);
  }
  // Each conflict is told once while it lasts.
  std::set<std::string> conflicts;
  for (const LayoutConstraint* c : refused) {
    std::string text = c->description();
    conflicts.insert(text);
    // Only conflicts not logged by the previous rebuild are logged; replacing the set afterwards
    // means a conflict that goes away and returns is logged again.
    if (!reportedConflicts_.count(text))
      fd::log("Layout: unable to satisfy " + text +
              "; it conflicts with other required constraints and is ignored");
  }
  reportedConflicts_ = std::move(conflicts);
  // A rebuild reads every constraint, constant, frame and natural size afresh, so all queued edits
  // are dropped.
  pendingConstants_.clear();
  pendingFrames_.clear();
  pendingNatural_.clear();
  pendingAdds_.clear();
  pendingRemoves_.clear();
  structureDirty_ = false;
  editsDirty_ = false;
  checkAmbiguity_ = false;
  reportAmbiguity();
}

void LayoutEngine::addViewVars(const View& view) {
  auto vars = std::make_unique<ViewVars>();
  vars->x = solver_->newVariable();
  vars->y = solver_->newVariable();
  vars->w = solver_->newVariable();
  vars->h = solver_->newVariable();
  vars->isRoot = &view == &root_;
  // The root is never treated as frame-based, whatever its flag says.
  vars->frameBased = !vars->isRoot && view.translatesAutoresizingMaskIntoConstraints();
  // The reference stays valid after the move because the unique_ptr owns a heap object that does
  // not move.
  ViewVars& ref = *vars;
  vars_[&view] = std::move(vars);
  addViewConstraints(view, ref);
}

void LayoutEngine::removeViewVars(const View& view) {
  auto it = vars_.find(&view);
  if (it == vars_.end()) return;
  ViewVars& v = *it->second;
  for (auto id : v.ties)
    if (id) solver_->remove(id);
  for (int i = 0; i < 2; ++i) {
    if (v.hug[i]) solver_->remove(*v.hug[i]);
    if (v.resist[i]) solver_->remove(*v.resist[i]);
  }
  vars_.erase(it);
}

void LayoutEngine::addViewConstraints(const View& view, ViewVars& v) {
  // Each tie is a required equality var - parentVar = value, passed as terms with the constant
  // -value; every row in this file reads sum of terms + constant (relation) 0.
  auto tie = [&](int var, const ViewVars* parent, int parentVar, double value) {
    std::vector<Term> terms{{var, 1}};
    if (parent) terms.push_back({parentVar, -1});
    return *solver_->add(terms, -value, Relation::equal, true, 0);
  };
  // The fitting root sits at the origin, but its size is only pulled towards the target at
  // priority 50, so stronger constraints on the content win. A required width of at least 400
  // against a target of 320 gives 400.
  if (v.isRoot && fitting_) {
    v.ties[0] = tie(v.x, nullptr, 0, 0);
    v.ties[1] = tie(v.y, nullptr, 0, 0);
    constexpr float kFittingPriority = 50;
    v.ties[2] = *solver_->add({{v.w, 1}}, -fitting_->width, Relation::equal, false,
                              strengthFor(kFittingPriority));
    v.ties[3] = *solver_->add({{v.h, 1}}, -fitting_->height, Relation::equal, false,
                              strengthFor(kFittingPriority));
    return;
  }
  // The normal root is pinned at the origin with its bounds size, which sets the coordinate space
  // of every variable.
  if (v.isRoot) {
    Rect b = view.bounds();
    v.ties[0] = tie(v.x, nullptr, 0, 0);
    v.ties[1] = tie(v.y, nullptr, 0, 0);
    v.ties[2] = tie(v.w, nullptr, 0, b.width());
    v.ties[3] = tie(v.h, nullptr, 0, b.height());
    return;
  }
  const ViewVars& p = *vars_.at(view.superview());
  // A frame-based view is offset from its superview's variables by its frame origin and has a
  // fixed width and height.
  if (v.frameBased) {
    Rect f = untransformedFrame(view);
    v.ties[0] = tie(v.x, &p, p.x, f.x());
    v.ties[1] = tie(v.y, &p, p.y, f.y());
    v.ties[2] = tie(v.w, nullptr, 0, f.width());
    v.ties[3] = tie(v.h, nullptr, 0, f.height());
    return;
  }
  // A constraint-based view starts with its natural size at unlimited width; update asks again
  // once its width is known.
  refreshNaturalSize(view, v, std::numeric_limits<double>::infinity());
}

// Adds or updates the hugging and compression-resistance constraints of a constraint-based view
// for its natural size at `widthLimit`.
void LayoutEngine::refreshNaturalSize(const View& view, ViewVars& v, double widthLimit) {
  Size natural = view.intrinsicContentSize(widthLimit);
  double values[2] = {natural.width, natural.height};
  int vars[2] = {v.w, v.h};
  LayoutAxis axes[2] = {LayoutAxis::horizontal, LayoutAxis::vertical};
  for (int i = 0; i < 2; ++i) {
    double value = values[i];
    bool has = value >= 0;
    // When rows already exist on this axis only their constants move, which avoids adding new
    // rows.
    if (has && v.hug[i] && v.resist[i]) {
      solver_->changeConstant(*v.hug[i], -value);
      solver_->changeConstant(*v.resist[i], -value);
      continue;
    }
    // Otherwise any old rows go, and new ones are added at the view's current priorities if there
    // is a natural size.
    if (v.hug[i]) solver_->remove(*v.hug[i]);
    if (v.resist[i]) solver_->remove(*v.resist[i]);
    v.hug[i].reset();
    v.resist[i].reset();
    if (!has) continue;
    float hug = view.contentHuggingPriority(axes[i]);
    float resist = view.contentCompressionResistancePriority(axes[i]);
    // Hugging keeps the dimension at most the natural value and resistance keeps it at least that
    // value. A natural width of 120 with hugging 250 and resistance 750 weighs stretching past 120
    // at 1 and squeezing below it at 10,000.
    v.hug[i] = solver_->add({{vars[i], 1}}, -value, Relation::lessOrEqual,
                            hug >= LayoutPriority::required, strengthFor(hug));
    v.resist[i] = solver_->add({{vars[i], 1}}, -value, Relation::greaterOrEqual,
                               resist >= LayoutPriority::required, strengthFor(resist));
  }
  v.natural = natural;
}

void LayoutEngine::addUserConstraint(const std::shared_ptr<LayoutConstraint>& c) {
  std::vector<Term> terms;
  // Each attribute becomes a sum of variables: right is x + w, bottom is y + h, and a centre adds
  // half the size.
  auto addAttribute = [&](const View* view, LayoutAttribute a, double factor) {
    const ViewVars& v = *vars_.at(view);
    switch (a) {
      case LayoutAttribute::left:
        terms.push_back({v.x, factor});
        break;
      case LayoutAttribute::right:
        terms.push_back({v.x, factor});
        terms.push_back({v.w, factor});
        break;
      case LayoutAttribute::top:
        terms.push_back({v.y, factor});
        break;
      case LayoutAttribute::bottom:
        terms.push_back({v.y, factor});
        terms.push_back({v.h, factor});
        break;
      case LayoutAttribute::width:
        terms.push_back({v.w, factor});
        break;
      case LayoutAttribute::height:
        terms.push_back({v.h, factor});
        break;
      case LayoutAttribute::centerX:
        terms.push_back({v.x, factor});
        terms.push_back({v.w, factor / 2});
        break;
      case LayoutAttribute::centerY:
        terms.push_back({v.y, factor});
        terms.push_back({v.h, factor / 2});
        break;
    }
  };
  addAttribute(c->firstItem(), c->firstAttribute(), 1);
  // The second item enters with factor -multiplier, giving first - multiplier * second - constant
  // (relation) 0. For title.top == header.bottom + 12 this is title.y - header.y - header.h - 12 =
  // 0.
  if (c->secondItem()) addAttribute(c->secondItem(), c->secondAttribute(), -c->multiplier());
  Relation relation = c->relation() == LayoutRelation::equal             ? Relation::equal
                      : c->relation() == LayoutRelation::lessThanOrEqual ? Relation::lessOrEqual
                                                                         : Relation::greaterOrEqual;
  auto id =
      solver_->add(terms, -c->constant(), relation, c->isRequired(), strengthFor(c->priority()));
  // No id means the solver refused the row; callers detect that through placed_.
  if (id) placed_[c.get()] = std::make_unique<Placed>(Placed{*id, c->constant()});
}

void LayoutEngine::applyEdits() {
  bool ok = true;
  // Removals run before additions, so a new constraint is never checked against one that is
  // already gone.
  for (auto id : pendingRemoves_) solver_->remove(id);
  pendingRemoves_.clear();
  for (auto& c : pendingAdds_) {
    if (!ok) break;
    if (!c->isActive()) continue;
    addUserConstraint(c);
    ok = placed_.count(c.get()) != 0;  // a conflict: solve from scratch to report it
  }
  pendingAdds_.clear();
  for (const LayoutConstraint* c : pendingConstants_) {
    auto it = placed_.find(c);
    // A constraint that was never placed, or was deactivated since, cannot be edited in place, so
    // the model is rebuilt.
    if (it == placed_.end() || !c->isActive()) {
      ok = false;
      break;
    }
    // Placed.constant spares the solver edits that would change nothing.
    if (it->second->constant == c->constant()) continue;
    it->second->constant = c->constant();
    if (!solver_->changeConstant(it->second->id, -c->constant())) {
      ok = false;
      break;
    }
  }
  for (const View* view : pendingFrames_) {
    if (!ok) break;
    auto it = vars_.find(view);
    if (it == vars_.end()) continue;
    ViewVars& v = *it->second;
    // The root is tied at the origin with its bounds size, and other tied views use their
    // untransformed frame in the superview.
    Rect f = v.isRoot ? Rect{{0, 0}, view->bounds().size} : untransformedFrame(*view);
    double values[4] = {f.x(), f.y(), f.width(), f.height()};
    for (int i = 0; i < 4 && ok; ++i) ok = solver_->changeConstant(v.ties[i], -values[i]);
  }
  for (const View* view : pendingNatural_) {
    if (!ok) break;
    auto it = vars_.find(view);
    if (it == vars_.end() || it->second->frameBased || it->second->isRoot) continue;
    // The natural size is asked for at the last solved width, or at unlimited width before any
    // solve.
    double width =
        it->second->solved ? it->second->solved->width() : std::numeric_limits<double>::infinity();
    refreshNaturalSize(*view, *it->second, width);
  }
  pendingConstants_.clear();
  pendingFrames_.clear();
  pendingNatural_.clear();
  editsDirty_ = false;
  // Any failed edit falls back to a full rebuild, which also finds and reports the conflict.
  if (!ok) rebuild();
}

void LayoutEngine::update() {
  // A structural change wins over queued edits, because the rebuild drops them.
  if (structureDirty_)
    rebuild();
  else if (!pendingConstants_.empty() || editsDirty_)
    applyEdits();
  if (checkAmbiguity_) {
    checkAmbiguity_ = false;
    reportAmbiguity();
  }
  if (vars_.empty()) return;
  // Views whose natural height follows their width (wrapping text) are asked again for the
  // width they got, until the heights agree.
  for (int round = 0; round < kNaturalSizeRounds; ++round) {
    bool changed = false;
    for (const View* view : order_) {
      ViewVars& v = *vars_.at(view);
      // Only constraint-based views with a natural height are asked again.
      if (v.frameBased || v.isRoot || v.natural.height < 0) continue;
      double width = solver_->value(v.w);
      Size now = view->intrinsicContentSize(width);
      // Example: a label 20 high at unlimited width gets 100 wide, wraps to 60 high, and its rows
      // are rewritten for 60. At most three rounds run, so a height that keeps changing stays as
      // the last round left it.
      if (std::fabs(now.height - v.natural.height) > 1e-9) {
        refreshNaturalSize(*view, v, width);
        changed = true;
      }
    }
    if (!changed) break;
  }
  readResults();
}

void LayoutEngine::readResults() {
  for (const View* view : order_) {
    ViewVars& v = *vars_.at(view);
    if (v.frameBased || v.isRoot) continue;
    const ViewVars& p = *vars_.at(view->superview());
    // Variables are in root coordinates, so subtracting the superview's position gives the frame
    // within the superview.
    Rect f{clean(solver_->value(v.x) - solver_->value(p.x)),
           clean(solver_->value(v.y) - solver_->value(p.y)), clean(solver_->value(v.w)),
           clean(solver_->value(v.h))};
    if (fitting_) {
      // A fitting engine only records frames and never touches the views.
      v.solved = f;
      continue;
    }
    // The superview is asked for layout when the solved frame changed or when the view's actual
    // frame no longer matches it.
    if (!v.solved || !(*v.solved == f) || !(view->frame() == f)) {
      v.solved = f;
      // order_ holds const pointers, so a cast is needed to reach setNeedsLayout.
      const_cast<View*>(view->superview())->setNeedsLayout();
    }
  }
}

void LayoutEngine::reportAmbiguity() {
  if (fitting_) return;  // sizing alone: positions are free on purpose
  std::string line;
  std::set<std::string> now;
  for (const View* view : order_) {
    const ViewVars& v = *vars_.at(view);
    if (v.frameBased || v.isRoot) continue;
    std::string what;
    auto note = [&](int var, const char* name) {
      // The solver decides which variables are ambiguous, and each one is named in the view's
      // entry.
      if (!solver_->isAmbiguous(var)) return;
      if (!what.empty()) what += ", ";
      what += name;
    };
    note(v.x, "horizontal position");
    note(v.w, "width");
    note(v.y, "vertical position");
    note(v.h, "height");
    if (what.empty()) continue;
    std::string entry = view->description() + " (" + what + ")";
    now.insert(entry);
    // Entries already logged stay silent; replacing the set afterwards means an entry that clears
    // and comes back is logged again.
    if (reportedAmbiguity_.count(entry)) continue;
    if (!line.empty()) line += "; ";
    line += entry;
  }
  reportedAmbiguity_ = now;
  // All new entries go into a single log line.
  if (!line.empty()) fd::log("Layout: missing constraints for " + line);
}

}  // namespace platform::ui
