/*
 * Implements the view tree on top of layers. Each view's geometry lives in its Layer, and each
 * tree change keeps subviews, sublayers and the root's LayoutEngine in step. Only a root view owns
 * an engine; every view reaches it through rootView, and moving a subtree in or out merges or
 * splits engines. Layout is flagged through needsLayout_ and layoutBelow_; layoutIfNeeded solves
 * constraints and then runs layoutSubviews from the top down. Points pass through window (root)
 * coordinates, hit testing walks front to back, and animation blocks run inside an
 * AnimationTransaction.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "platform/foundation/Check.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TypeName.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// Fails the check unless the view is already owned by a std::shared_ptr; otherwise returns a new
// owning pointer to it.
std::shared_ptr<View> detail::owning(View& view, const char* use) {
  auto owner = view.weak_from_this().lock();
  SENTROVA_CHECK(owner, std::string(use) + ": the view " + view.className() +
                            " must already live in a std::shared_ptr");
  return owner;
}

namespace {
// Ids start at 1 and each view takes the next one; description uses them when a view has no name.
std::atomic<std::uint64_t> nextViewId{1};

// Layout passes in one layoutIfNeeded before giving up (layoutSubviews overrides that keep
// changing constraints would otherwise loop forever).
constexpr int kMaxLayoutRounds = 10;
}  // namespace

View::View() : layer_(Layer::make()), id_(nextViewId++) {
  foundation::assertMainThread();
  // With the view as the layer's delegate, the layer's drawing comes back to drawLayer.
  layer_->setDelegate(this);
}

View::View(Rect frame) : View() { setFrame(frame); }

View::~View() {
  // The back pointers of constraints, recognisers and subviews are cleared, so none of them points
  // at the destroyed view.
  engine_.reset();
  for (auto& c : constraints_) c->holder_ = nullptr;
  for (auto& g : gestureRecognizers_) g->view_ = nullptr;
  for (auto& s : subviews_) s->superview_ = nullptr;
  layer_->setDelegate(nullptr);
}

std::shared_ptr<View> View::make(Rect frame) { return std::make_shared<View>(frame); }

std::string View::className() const { return foundation::unqualifiedTypeName(typeid(*this)); }

std::string View::description() const {
  if (!name.empty()) return className() + " '" + name + "'";
  return className() + "#" + std::to_string(id_);
}

// --- Geometry ------------------------------------------------------------------------------

Rect View::frame() const { return layer_->frame(); }

// The frame is stored as the bounds size, with the bounds origin kept, plus a position at its
// centre. Example: frame {10, 20, 100, 50} gives a size of 100×50 and a position of (60, 45).
void View::setFrame(Rect frame) {
  foundation::assertMainThread();
  Size old = bounds().size;
  layer_->setBounds({layer_->bounds().origin, frame.size});
  layer_->setPosition(frame.center());
  if (!(old == frame.size)) boundsSizeChanged(old);
  layoutChanged();
}

Rect View::bounds() const { return layer_->bounds(); }

void View::setBounds(Rect bounds) {
  foundation::assertMainThread();
  Size old = this->bounds().size;
  layer_->setBounds(bounds);
  if (!(old == bounds.size)) {
    boundsSizeChanged(old);
    layoutChanged();  // the origin (scrolling) does not concern the solver
  }
}

Point View::center() const { return layer_->position(); }

void View::setCenter(Point center) {
  foundation::assertMainThread();
  layer_->setPosition(center);
  layoutChanged();
}

AffineTransform View::transform() const { return layer_->transform(); }
void View::setTransform(const AffineTransform& transform) {
  foundation::assertMainThread();
  layer_->setTransform(transform);
}

double View::alpha() const { return layer_->opacity(); }
void View::setAlpha(double alpha) {
  foundation::assertMainThread();
  layer_->setOpacity(alpha);
}
bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool hidden) {
  foundation::assertMainThread();
  layer_->setHidden(hidden);
}

void View::setBackgroundColor(std::optional<Color> color) {
  foundation::assertMainThread();
  backgroundColor_ = color;
  layer_->setBackgroundColor(color.value_or(Color::clear()));
}

bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

void View::setContentMode(ContentMode mode) {
  if (contentMode_ == mode) return;
  contentMode_ = mode;
  setNeedsDisplay();
}

// A size change flags layout, moves autoresizing subviews at once and marks the drawn content
// stale.
void View::boundsSizeChanged(Size oldSize) {
  setNeedsLayout();
  resizeSubviews(oldSize);
  setNeedsDisplay();  // content drawn for the old size is stale
}

void View::layoutChanged() {
  // Only views that the solver reads as inputs report frame changes to the root's engine.
  if (!translatesMask_ && superview_) return;  // placed by the solver, not a source for it
  View* root = rootView();
  if (root->engine_) root->engine_->frameChanged(*this);
}

void View::resizeSubviews(Size oldSize) {
  Size now = bounds().size;
  double dw = now.width - oldSize.width, dh = now.height - oldSize.height;
  for (auto& sub : subviews_) {
    unsigned m = sub->autoresizingMask_;
    // Subviews with no mask, or placed by constraints, keep their frames.
    if (m == AutoresizingMask::none || !sub->translatesMask_) continue;
    Rect f = sub->frame();
    auto share = [](double delta, std::initializer_list<std::pair<bool, double>> parts, double& a,
                    double& b, double& c) {
      // Split `delta` between the flexible parts in proportion to their current lengths
      // (evenly when they are all zero).
      double total = 0;
      int count = 0;
      for (auto& [flexible, length] : parts)
        if (flexible) {
          total += length;
          ++count;
        }
      // No flexible part on this axis leaves margins and length as they are.
      if (count == 0) return;
      double* out[3] = {&a, &b, &c};
      int i = 0;
      for (auto& [flexible, length] : parts) {
        // Example: when both margins are flexible and both are 0, each takes half the delta.
        if (flexible) *out[i] += total > 0 ? delta * length / total : delta / count;
        ++i;
      }
    };
    // Example: old width 300, subview x 50 width 100 (right margin 150), mask
    // flexibleWidth|flexibleRightMargin. At new width 400, dw = 100 and total = 250, so width
    // grows by 40 to 140 and the right margin by 60. The frame becomes x 50, width 140.
    double left = f.minX(), width = f.width(), right = oldSize.width - f.maxX();
    share(dw,
          {{(m & AutoresizingMask::flexibleLeftMargin) != 0, left},
           {(m & AutoresizingMask::flexibleWidth) != 0, width},
           {(m & AutoresizingMask::flexibleRightMargin) != 0, right}},
          left, width, right);
    double top = f.minY(), height = f.height(), bottom = oldSize.height - f.maxY();
    share(dh,
          {{(m & AutoresizingMask::flexibleTopMargin) != 0, top},
           {(m & AutoresizingMask::flexibleHeight) != 0, height},
           {(m & AutoresizingMask::flexibleBottomMargin) != 0, bottom}},
          top, height, bottom);
    // Shrinking can drive a length negative, so it is clamped to 0. The new right and bottom
    // margins are only what the frame implies.
    sub->setFrame({left, top, std::max(0.0, width), std::max(0.0, height)});
  }
}

// --- Tree ----------------------------------------------------------------------------------

namespace {
// A tree counts as in a window when its root is a Window.
bool inWindow(const View* root) { return dynamic_cast<const Window*>(root) != nullptr; }

void tellMovedToWindow(View& view) {
  view.didMoveToWindow();
  // A copy: a hook may change the tree.
  auto subviews = view.subviews();
  for (auto& sub : subviews) tellMovedToWindow(*sub);
}
}  // namespace

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// A view counts as its own descendant.
bool View::isDescendantOf(const View* view) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == view) return true;
  return false;
}

View* View::rootView() {
  View* v = this;
  while (v->superview_) v = v->superview_;
  return v;
}

const View* View::rootView() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return v;
}

LayoutEngine* View::engine() {
  View* root = rootView();
  // The engine is created on the root on first use.
  if (!root->engine_) root->engine_ = std::make_unique<LayoutEngine>(*root);
  return root->engine_.get();
}

bool holdsConstraints(const View& view) {
  if (!view.constraints().empty()) return true;
  for (auto& sub : view.subviews())
    if (holdsConstraints(*sub)) return true;
  return false;
}

void View::detachFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // Constraints held outside this subtree that refer into it go away with the move.
  for (View* holder = parent; holder; holder = holder->superview_) {
    std::vector<std::shared_ptr<LayoutConstraint>> gone;
    for (auto& c : holder->constraints_)
      if ((c->first_ && c->first_->isDescendantOf(this)) ||
          (c->second_ && c->second_->isDescendantOf(this)))
        gone.push_back(c);
    if (!gone.empty()) holder->removeConstraints(gone);
  }
  View* root = parent->rootView();
  // The engine drops the subtree while it is still attached.
  if (root->engine_) root->engine_->subtreeDetached(*this);
  parent->willRemoveSubview(this);
  // The parent's vector may hold the last reference, and this keeps the view alive through the
  // erase.
  auto self = shared_from_this();
  auto& subs = parent->subviews_;
  subs.erase(std::remove(subs.begin(), subs.end(), self), subs.end());
  layer_->removeFromSuperlayer();
  superview_ = nullptr;
  // Standing alone now, the subtree solves its own constraints.
  if (holdsConstraints(*this)) engine_ = std::make_unique<LayoutEngine>(*this);
  parent->setNeedsLayout();
}

void View::attachSubview(std::shared_ptr<View> view, std::size_t index) {
  // Null, the view itself and any ancestor are refused; an ancestor would make a cycle.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // The old root is kept to tell superviewChanged and to compare whether the tree was in a window.
  const View* oldRoot = view->rootView();
  view->willMoveToSuperview(this);
  // Detaching here skips removeFromSuperview's own hooks, so the view only sees
  // willMoveToSuperview(this).
  if (view->superview_) view->detachFromSuperview();
  // An index past the end appends.
  index = std::min(index, subviews_.size());
  // The layer goes just below the layer of the subview it is inserted before (other sublayers,
  // a gradient say, keep their places), or on top.
  const Layer* before = index < subviews_.size() ? subviews_[index]->layer_.get() : nullptr;
  if (before)
    layer_->insertSublayerBelow(view->layer_, before);
  else
    layer_->addSublayer(view->layer_);
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  // The added tree's solver (if any) is merged into this tree's: its constraints are solved with
  // the rest from now on.
  bool bringsConstraints = view->engine_ != nullptr;
  view->engine_.reset();
  View* root = rootView();
  if (bringsConstraints && !root->engine_) root->engine_ = std::make_unique<LayoutEngine>(*root);
  if (root->engine_) root->engine_->subtreeAttached(*view);
  // Both the new subview and this view are flagged, so the next layout pass reaches both.
  view->setNeedsLayout();
  setNeedsLayout();
  didAddSubview(view.get());
  view->didMoveToSuperview();
  if (view->superviewChanged) view->superviewChanged(*view, oldRoot);
  // didMoveToWindow goes to the whole subtree only when the move crosses into or out of a window.
  if (inWindow(oldRoot) != inWindow(view->rootView())) tellMovedToWindow(*view);
}

void View::addSubview(std::shared_ptr<View> view) {
  foundation::assertMainThread();
  // A view that is already a subview moves to the front; hooks and constraints are left untouched.
  if (view && view->superview_ == this) {
    bringSubviewToFront(view.get());
    return;
  }
  attachSubview(std::move(view), subviews_.size());
}

void View::addSubview(View& view) { addSubview(detail::owning(view, "addSubview")); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
  foundation::assertMainThread();
  if (view && view->superview_ == this) {
    // Reorders in place without detaching. The layer goes just below the layer of the subview that
    // now follows it. Example: [A, B, C] with A moved to 1 becomes [B, A, C], and A's layer goes
    // under C's.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    subviews_.erase(it);
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    const Layer* next = index + 1 < subviews_.size() ? subviews_[index + 1]->layer_.get() : nullptr;
    if (next)
      layer_->insertSublayerBelow(view->layer_, next);
    else
      layer_->addSublayer(view->layer_);
    return;
  }
  attachSubview(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  foundation::assertMainThread();
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == sibling; });
  // Example: in [A, B, C], inserting A above C finds index 2. A comes before C, so erasing A
  // shifts C down, and the index drops to 1. Inserting at 2 then gives [B, C, A].
  std::size_t index =
      it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin());
  if (view && view->superview_ == this) {
    auto self = std::find(subviews_.begin(), subviews_.end(), view);
    if (self < it) --index;
  }
  // A sibling that is not found puts the view on top.
  insertSubview(std::move(view), it == subviews_.end() ? subviews_.size() : index + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  foundation::assertMainThread();
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == sibling; });
  // A sibling that is not found puts the view at the back.
  std::size_t index = it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin());
  if (view && view->superview_ == this) {
    auto self = std::find(subviews_.begin(), subviews_.end(), view);
    if (self < it) --index;
  }
  insertSubview(std::move(view), index);
}

void View::bringSubviewToFront(const View* view) {
  foundation::assertMainThread();
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  // The by-value parameter copies the shared_ptr before insertSubview erases the vector entry it
  // came from.
  insertSubview(*it, subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
  foundation::assertMainThread();
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  insertSubview(*it, 0);
}

void View::removeFromSuperview() {
  foundation::assertMainThread();
  if (!superview_) return;
  const View* oldRoot = rootView();
  willMoveToSuperview(nullptr);
  // Holds the view alive while it is erased from its parent's vector.
  auto keep = shared_from_this();
  detachFromSuperview();
  didMoveToSuperview();
  if (superviewChanged) superviewChanged(*this, oldRoot);
  if (inWindow(oldRoot) != inWindow(rootView())) tellMovedToWindow(*this);
}

// --- Coordinates ---------------------------------------------------------------------------

namespace {
Point toWindow(const View* view, Point p) {
  // The walk stops below the root, so window points are the root's own coordinates. Each layer's
  // model state is used for the mapping.
  for (const View* v = view; v && v->superview(); v = v->superview())
    p = v->layer().modelState().toSuperlayer(p);
  return p;
}

Point fromWindow(const View* view, Point p) {
  std::vector<const View*> chain;
  // The chain is collected from the view upward and then applied from the root down.
  for (const View* v = view; v && v->superview(); v = v->superview()) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    p = (*it)->layer().modelState().fromSuperlayer(p);
  return p;
}

// Maps all four corners and returns their bounding box, so a rotated rect gives the box that
// encloses it.
template <class F>
Rect mapRect(Rect r, F map) {
  Point c[4] = {map({r.minX(), r.minY()}), map({r.maxX(), r.minY()}), map({r.minX(), r.maxY()}),
                map({r.maxX(), r.maxY()})};
  double x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// A null target means window coordinates.
Point View::convert(Point point, const View* to) const {
  Point w = toWindow(this, point);
  return to ? fromWindow(to, w) : w;
}

Point View::convertFrom(Point point, const View* from) const {
  Point w = from ? toWindow(from, point) : point;
  return fromWindow(this, w);
}

Rect View::convert(Rect rect, const View* to) const {
  return mapRect(rect, [&](Point p) { return convert(p, to); });
}

Rect View::convertFrom(Rect rect, const View* from) const {
  return mapRect(rect, [&](Point p) { return convertFrom(p, from); });
}

// --- Hit testing ---------------------------------------------------------------------------

bool View::pointInside(Point point, const Event*) const { return bounds().contains(point); }

View* View::hitTest(Point point, const Event* event) {
  // A hidden, nearly transparent (alpha below 0.01) or non-interactive view hides its whole
  // subtree from hits.
  if (isHidden() || alpha() < 0.01 || !userInteractionEnabled_) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // Subviews are tried from the last, frontmost one back, each with the point converted into its
  // own coordinates.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* sub = it->get();
    Point local = sub->layer().modelState().fromSuperlayer(point);
    if (View* hit = sub->hitTest(local, event)) return hit;
  }
  return this;
}

// --- Layout --------------------------------------------------------------------------------

void View::setNeedsLayout() {
  foundation::assertMainThread();
  needsLayout_ = true;
  // Every ancestor learns that something below it waits; an ancestor that knows already has
  // told its own.
  for (View* v = superview_; v && !v->layoutBelow_; v = v->superview_) v->layoutBelow_ = true;
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
  if (translatesMask_ == translates) return;
  translatesMask_ = translates;
  View* root = rootView();
  // Switching between mask and solver changes which views the engine reads as inputs.
  if (root->engine_) root->engine_->translatesChanged(*this);
  if (superview_) superview_->setNeedsLayout();
}

// Runs layoutSubviews on every flagged view of the subtree, parents first, passing over subtrees
// in which nothing is flagged. Returns whether any ran.
bool View::layoutPass(View& view) {
  bool ran = false;
  if (view.needsLayout_) {
    view.layoutSubviews();
    ran = true;
  }
  if (!view.layoutBelow_) return ran;
  // Copy: an override may add or remove subviews while laying out.
  auto subs = view.subviews_;
  // Subviews that an override has removed during the pass are skipped.
  for (auto& s : subs)
    if (s->superview_ == &view && (s->needsLayout_ || s->layoutBelow_)) ran = layoutPass(*s) || ran;
  // What the pass flagged again below (an override that flags a view it has passed) keeps the
  // mark for the next pass.
  view.layoutBelow_ = std::any_of(view.subviews_.begin(), view.subviews_.end(),
                                  [](const auto& s) { return s->needsLayout_ || s->layoutBelow_; });
  return ran;
}

void View::layoutIfNeeded() {
  foundation::assertMainThread();
  auto keep = weak_from_this();
  // Each round solves a dirty engine and then runs one pass. It stops as soon as a pass runs
  // nothing, so a settled tree costs one round.
  for (int round = 0; round < kMaxLayoutRounds; ++round) {
    View* root = rootView();
    if (root->engine_ && root->engine_->isDirty()) root->engine_->update();
    if (!layoutPass(*this)) return;
  }
  foundation::log("Layout of " + description() + " did not settle after " +
                  std::to_string(kMaxLayoutRounds) + " passes");
}

void View::applyEngineFrames() {
  View* root = rootView();
  if (!root->engine_) return;
  // Only subviews placed by the solver take engine frames.
  for (auto& sub : subviews_) {
    if (sub->translatesMask_) continue;
    if (auto f = root->engine_->frameFor(*sub)) {
      Rect now = sub->frame();
      // The frame is rewritten when it differs from the engine's, or whenever the subview has a
      // non-identity transform.
      if (!(now == *f) || !sub->transform().isIdentity()) {
        Size old = sub->bounds().size;
        sub->layer_->setBounds({sub->layer_->bounds().origin, f->size});
        sub->layer_->setPosition(f->center());
        if (!(old == f->size)) sub->boundsSizeChanged(old);
      }
    }
  }
}

void View::layoutSubviews() {
  // The flag is cleared first, so an override that calls setNeedsLayout again keeps the flag for
  // the next round.
  needsLayout_ = false;
  applyEngineFrames();
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
  foundation::assertMainThread();
  // A constraint already held here is left alone; one held elsewhere leaves its old holder first.
  if (!constraint || constraint->holder_ == this) return;
  if (constraint->holder_) constraint->holder_->removeConstraint(constraint);
  constraint->holder_ = this;
  constraints_.push_back(constraint);
  // engine() creates the root's engine if there is none.
  engine()->constraintAdded(constraint);
  setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  foundation::assertMainThread();
  auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
  if (it == constraints_.end()) return;
  constraint->holder_ = nullptr;
  constraints_.erase(it);
  View* root = rootView();
  if (root->engine_) root->engine_->constraintRemoved(*constraint);
  setNeedsLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints) removeConstraint(c);
}

std::vector<std::shared_ptr<LayoutConstraint>> View::constraintsAffecting() const {
  std::vector<std::shared_ptr<LayoutConstraint>> out;
  // Looks at this view and its ancestors, since those are where constraints on it can be held.
  for (const View* v = this; v; v = v->superview_)
    for (auto& c : v->constraints_)
      if (c->refersTo(this)) out.push_back(c);
  return out;
}

void View::makeConstraints(const std::function<void(ConstraintMaker&)>& block) {
  foundation::assertMainThread();
  ConstraintMaker maker(*this, ConstraintMaker::Mode::make);
  block(maker);
  // Installed constraints are recorded, so remakeConstraints and updateConstraints can find them.
  for (auto& c : maker.install()) madeConstraints_.push_back(c);
}

void View::remakeConstraints(const std::function<void(ConstraintMaker&)>& block) {
  foundation::assertMainThread();
  removeMadeConstraints();
  makeConstraints(block);
}

void View::updateConstraints(const std::function<void(ConstraintMaker&)>& block) {
  foundation::assertMainThread();
  ConstraintMaker maker(*this, ConstraintMaker::Mode::update);
  block(maker);
  for (auto& c : maker.install()) {
    auto same =
        std::find_if(madeConstraints_.begin(), madeConstraints_.end(),
                     [&](const auto& old) { return ConstraintMaker::sameRelation(*old, *c); });
    // Example: after make with left == 10, update with left == 20 changes the active constraint's
    // constant to 20 and adds nothing.
    if (same != madeConstraints_.end() && (*same)->isActive()) {
      (*same)->setConstant(c->constant());
    } else {
      c->activate();
      madeConstraints_.push_back(c);
    }
  }
}

void View::removeMadeConstraints() {
  auto made = std::move(madeConstraints_);
  // A moved-from vector is valid but unspecified, so clear leaves the member empty.
  madeConstraints_.clear();
  LayoutConstraint::deactivate(made);
}

// By default a view has no intrinsic size on either axis, whatever the width offered.
Size View::intrinsicContentSize(double) const { return {noIntrinsicMetric, noIntrinsicMetric}; }

Size View::intrinsicContentSize() const {
  // Asks with an unlimited width.
  return intrinsicContentSize(std::numeric_limits<double>::infinity());
}

Size View::systemLayoutSizeFitting(Size target) {
  // A subtree without constraints fits its current size. Otherwise a temporary engine on this view
  // solves for target.
  if (!holdsConstraints(*this)) return bounds().size;
  LayoutEngine engine(*this, target);
  engine.structureChanged();
  engine.update();
  return engine.fittingSize();
}

void View::invalidateIntrinsicContentSize() {
  View* root = rootView();
  if (root->engine_) root->engine_->intrinsicSizeChanged(*this);
  if (superview_) superview_->setNeedsLayout();
}

float View::contentHuggingPriority(LayoutAxis axis) const {
  // Index 0 holds the horizontal priority and index 1 the vertical.
  return hugging_[axis == LayoutAxis::horizontal ? 0 : 1];
}

void View::setContentHuggingPriority(float priority, LayoutAxis axis) {
  hugging_[axis == LayoutAxis::horizontal ? 0 : 1] = priority;
  View* root = rootView();
  // Priorities feed the solver's structure, so the root's engine rebuilds.
  if (root->engine_) root->engine_->structureChanged();
}

float View::contentCompressionResistancePriority(LayoutAxis axis) const {
  return compression_[axis == LayoutAxis::horizontal ? 0 : 1];
}

void View::setContentCompressionResistancePriority(float priority, LayoutAxis axis) {
  compression_[axis == LayoutAxis::horizontal ? 0 : 1] = priority;
  View* root = rootView();
  if (root->engine_) root->engine_->structureChanged();
}

// --- Drawing -------------------------------------------------------------------------------

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }
void View::draw(gfx::Context&, Rect) {}
// The whole bounds are passed as the dirty rect.
void View::drawLayer(Layer&, gfx::Context& context) { draw(context, bounds()); }

// --- Touches and gestures ------------------------------------------------------------------

void View::touchesBegan(const TouchList& touches, const Event* event) {
  // Unhandled touches travel up to the superview; the root drops them.
  if (superview_) superview_->touchesBegan(touches, event);
}
void View::touchesMoved(const TouchList& touches, const Event* event) {
  if (superview_) superview_->touchesMoved(touches, event);
}
void View::touchesEnded(const TouchList& touches, const Event* event) {
  if (superview_) superview_->touchesEnded(touches, event);
}
void View::touchesCancelled(const TouchList& touches, const Event* event) {
  if (superview_) superview_->touchesCancelled(touches, event);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  foundation::assertMainThread();
  if (!recognizer) return;
  // A recogniser belongs to one view at a time.
  if (View* old = recognizer->view_) old->removeGestureRecognizer(recognizer.get());
  recognizer->view_ = this;
  gestureRecognizers_.push_back(std::move(recognizer));
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  foundation::assertMainThread();
  auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                         [&](const auto& g) { return g.get() == recognizer; });
  if (it == gestureRecognizers_.end()) return;
  (*it)->view_ = nullptr;
  gestureRecognizers_.erase(it);
}

// --- Animation blocks ----------------------------------------------------------------------

namespace {
TimingFunction curveFor(AnimationOptions::Curve curve) {
  switch (curve) {
    case AnimationOptions::Curve::easeIn:
      return TimingFunction::easeIn();
    case AnimationOptions::Curve::easeOut:
      return TimingFunction::easeOut();
    case AnimationOptions::Curve::linear:
      return TimingFunction::linear();
    case AnimationOptions::Curve::easeInOut:
      break;
  }
  // easeInOut serves both its own case and any other value.
  return TimingFunction::easeInOut();
}

void runBlock(double duration, double delay, TimingFunction timing, bool fromCurrent,
              const std::function<void()>& animations, std::function<void(bool)> completion) {
  // Changes made inside animations are taken up by the transaction; commit receives the
  // completion.
  AnimationTransaction transaction(duration, delay, timing, fromCurrent);
  if (animations) animations();
  transaction.commit(std::move(completion));
}
}  // namespace

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
  animate(duration, 0, AnimationOptions{}, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options,
                   const std::function<void()>& animations, std::function<void(bool)> completion) {
  runBlock(duration, delay, curveFor(options.curve), options.beginFromCurrentState, animations,
           std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                             AnimationOptions options, const std::function<void()>& animations,
                             std::function<void(bool)> completion) {
  runBlock(duration, delay, TimingFunction::spring(damping, initialVelocity),
           options.beginFromCurrentState, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
  // A disabled transaction applies the changes at once.
  AnimationTransaction transaction = AnimationTransaction::disabled();
  if (changes) changes();
  transaction.commit({});
}

void View::transition(View& view, double duration, AnimationOptions options,
                      const std::function<void()>& animations,
                      std::function<void(bool)> completion) {
  TimingFunction timing = curveFor(options.curve);
  if (!options.transitionCrossDissolve || duration <= 0) {
    // Without cross-dissolve, or with a duration of 0 or less, the changes apply at once and
    // completion still goes through a block.
    runBlock(0, 0, timing, false, animations, std::move(completion));
    return;
  }
  // The changes apply at once. What they took out of the view stays drawn on top, in a layer
  // that fades out over the new content; the views taken out are kept until it has faded, since
  // they draw their layers.
  const std::vector<std::shared_ptr<View>> before = view.subviews_;
  {
    AnimationTransaction none = AnimationTransaction::disabled();
    if (animations) animations();
    none.commit({});
  }
  std::vector<std::shared_ptr<View>> gone;
  for (const auto& subview : before)
    if (subview->superview_ != &view) gone.push_back(subview);
  if (gone.empty()) {
    // With nothing taken out there is nothing to fade, and completion still runs through an empty
    // block.
    runBlock(0, 0, timing, false, {}, std::move(completion));
    return;
  }
  auto fading = Layer::make();
  {
    AnimationTransaction none = AnimationTransaction::disabled();
    fading->setFrame(view.bounds());
    // Each removed layer moves into the fading layer, which is added last and so draws over the
    // new content.
    for (const auto& subview : gone) {
      subview->layer_->removeFromSuperlayer();
      fading->addSublayer(subview->layer_);
    }
    view.layer_->addSublayer(fading);
    none.commit({});
  }
  runBlock(
      duration, 0, timing, false, [&] { fading->setOpacity(0); },
      // The layer holds this block's animation: held weakly here, it goes with its window.
      [weak = std::weak_ptr<Layer>(fading), gone,
       completion = std::move(completion)](bool finished) {
        if (auto layer = weak.lock()) layer->removeFromSuperlayer();
        if (completion) completion(finished);
      });
}

}  // namespace platform::ui
