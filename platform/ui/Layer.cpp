/*
 * Implements the layer model. Model values live in state_, and every setter that actually changes
 * something calls changed(), which raises revisions and sets dirty flags up to the root for the
 * redraw check. Animatable setters also hand the old and new components to the current
 * AnimationTransaction, if there is one. Animations are kept by key: presentation values add each
 * animation's component offsets to the model, and a main-queue timer removes the ones that have
 * ended. animatedInSubtree_ is kept in step on add, remove, attach and detach.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/AnimationTransaction.h"

namespace platform::ui {

namespace fd = platform::foundation;

namespace {
// Animations end when the clock is within this of their end (timers may fire a hair early in
// floating point).
constexpr double kEndTolerance = 1e-6;
}  // namespace

// Maps all four bounds corners into the superlayer and takes their extent, so a rotation widens
// the frame. For example, a 10x10 layer rotated 45 degrees gives a frame about 14.14 wide and
// high.
Rect LayerState::frame() const {
  Point corners[4] = {{bounds.minX(), bounds.minY()},
                      {bounds.maxX(), bounds.minY()},
                      {bounds.minX(), bounds.maxY()},
                      {bounds.maxX(), bounds.maxY()}};
  // Testing i == 0 seeds the extremes from the first corner, so the zero initial values never take
  // part.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    Point p = toSuperlayer(corners[i]);
    if (i == 0 || p.x < x0) x0 = p.x;
    if (i == 0 || p.y < y0) y0 = p.y;
    if (i == 0 || p.x > x1) x1 = p.x;
    if (i == 0 || p.y > y1) y1 = p.y;
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Point LayerState::toSuperlayer(Point p) const {
  // Coordinates are taken relative to the bounds' centre so the transform applies about it. Bounds
  // {0,0,100,50} at position (200,100) with the identity transform map (0,0) to (-50,-25) and then
  // to (150,75).
  Point local{p.x - bounds.midX(), p.y - bounds.midY()};
  Point t = transform.apply(local);
  return {t.x + position.x, t.y + position.y};
}

Point LayerState::fromSuperlayer(Point p) const {
  const AffineTransform& m = transform;
  // Removes the position and translation, then inverts the 2x2 part using its determinant. A
  // singular transform (scale 0) maps every point to the bounds' centre.
  double det = m.a * m.d - m.b * m.c;
  double x = p.x - position.x - m.tx, y = p.y - position.y - m.ty;
  Point local{0, 0};
  if (std::fabs(det) > 1e-12) local = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
  return {local.x + bounds.midX(), local.y + bounds.midY()};
}

// The component order for each property must match addComponents, because animations apply offsets
// by index. translationX reads only the tx of the 2D transform.
std::vector<double> componentsOf(const LayerState& s, AnimatableProperty property) {
  switch (property) {
    case AnimatableProperty::position:
      return {s.position.x, s.position.y};
    case AnimatableProperty::bounds:
      return {s.bounds.x(), s.bounds.y(), s.bounds.width(), s.bounds.height()};
    case AnimatableProperty::transform:
      return {s.transform.a, s.transform.b,  s.transform.c,
              s.transform.d, s.transform.tx, s.transform.ty};
    case AnimatableProperty::opacity:
      return {s.opacity};
    case AnimatableProperty::backgroundColor:
      return {s.backgroundColor.red, s.backgroundColor.green, s.backgroundColor.blue,
              s.backgroundColor.alpha};
    case AnimatableProperty::translationX:
      return {s.transform.tx};
    case AnimatableProperty::transform3D:
      return {s.transform3D.m34, s.transform3D.angle, s.transform3D.axisX, s.transform3D.axisY,
              s.transform3D.axisZ};
  }
  return {};
}

// Adds the offsets in place. v is indexed without checks, so it must hold at least as many entries
// as componentsOf returns for the property.
void addComponents(LayerState& s, AnimatableProperty property, const std::vector<double>& v) {
  switch (property) {
    case AnimatableProperty::position:
      s.position.x += v[0];
      s.position.y += v[1];
      break;
    case AnimatableProperty::bounds:
      s.bounds = {s.bounds.x() + v[0], s.bounds.y() + v[1], s.bounds.width() + v[2],
                  s.bounds.height() + v[3]};
      break;
    case AnimatableProperty::transform:
      s.transform.a += v[0];
      s.transform.b += v[1];
      s.transform.c += v[2];
      s.transform.d += v[3];
      s.transform.tx += v[4];
      s.transform.ty += v[5];
      break;
    case AnimatableProperty::opacity:
      s.opacity += v[0];
      break;
    case AnimatableProperty::backgroundColor:
      s.backgroundColor.red += v[0];
      s.backgroundColor.green += v[1];
      s.backgroundColor.blue += v[2];
      s.backgroundColor.alpha += v[3];
      break;
    case AnimatableProperty::translationX:
      s.transform.tx += v[0];
      break;
    case AnimatableProperty::transform3D:
      s.transform3D.m34 += v[0];
      s.transform3D.angle += v[1];
      s.transform3D.axisX += v[2];
      s.transform3D.axisY += v[3];
      s.transform3D.axisZ += v[4];
      break;
  }
}

std::shared_ptr<Layer> Layer::make() { return std::shared_ptr<Layer>(new Layer()); }

Layer::Layer() = default;

// Detaches sublayers that other owners keep alive, and reports every animation still attached as
// unfinished with onStop(false).
Layer::~Layer() {
  for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
  for (auto& [key, animation] : animations_)
    if (animation->onStop) animation->onStop(false);
}

// This layer's revision rises once and each ancestor's once, so the root's revision changes on any
// change below it. dirty_ is set along the same chain.
void Layer::changed() {
  ++revision_;
  for (Layer* l = this; l; l = l->superlayer_) {
    if (l != this) ++l->revision_;
    l->dirty_ = true;
  }
}

template <class T>
void Layer::setAnimatable(AnimatableProperty property, T LayerState::*field, const T& value) {
  // An equal value does nothing: no revision bump and no transaction record.
  if (state_.*field == value) return;
  auto before = componentsOf(state_, property);
  state_.*field = value;
  changed();
  // The components are recorded after the model already holds the new value, so a transaction sees
  // both the before and after values.
  if (AnimationTransaction* t = AnimationTransaction::current())
    t->record(*this, property, before, componentsOf(state_, property));
}

void Layer::setBounds(Rect bounds) {
  setAnimatable(AnimatableProperty::bounds, &LayerState::bounds, bounds);
}

void Layer::setPosition(Point position) {
  setAnimatable(AnimatableProperty::position, &LayerState::position, position);
}

void Layer::setFrame(Rect frame) {
  // The bounds origin is kept and only the size changes, then the layer is centred on frame. With
  // a non-identity transform, frame() afterwards can differ from the argument.
  setBounds({state_.bounds.origin, frame.size});
  setPosition(frame.center());
}

void Layer::setTransform(const AffineTransform& transform) {
  setAnimatable(AnimatableProperty::transform, &LayerState::transform, transform);
}

void Layer::setTransform3D(const gfx::Transform3D& transform) {
  setAnimatable(AnimatableProperty::transform3D, &LayerState::transform3D, transform);
}

void Layer::setZPosition(double z) {
  if (zPosition_ == z) return;
  zPosition_ = z;
  // zPosition orders a layer among its siblings, so the superlayer is the one marked changed. A
  // layer without a superlayer marks nothing.
  if (superlayer_) superlayer_->changed();
}

void Layer::setBackdropBlurRadius(double radius) {
  if (backdropBlurRadius_ == radius) return;
  backdropBlurRadius_ = radius;
  changed();
}

void Layer::setOpacity(double opacity) {
  // The value is clamped before the equality check, so setting 1.5 twice records only one change.
  setAnimatable(AnimatableProperty::opacity, &LayerState::opacity, std::clamp(opacity, 0.0, 1.0));
}

void Layer::setBackgroundColor(Color color) {
  setAnimatable(AnimatableProperty::backgroundColor, &LayerState::backgroundColor, color);
}

// Returns whether the field changed, which lets the plain setters skip changed() when a value is
// repeated.
template <class T>
static bool assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

void Layer::setHidden(bool hidden) {
  if (assign(hidden_, hidden)) changed();
}
void Layer::setCornerRadius(double radius) {
  if (assign(cornerRadius_, std::max(0.0, radius))) changed();
}
void Layer::setMaskedCorners(CornerMask corners) {
  if (assign(maskedCorners_, corners)) changed();
}
void Layer::setMasksToBounds(bool masks) {
  if (assign(masksToBounds_, masks)) changed();
}
void Layer::setBorderWidth(double width) {
  if (assign(borderWidth_, std::max(0.0, width))) changed();
}
void Layer::setBorderColor(Color color) {
  if (assign(borderColor_, color)) changed();
}
void Layer::setShadowColor(Color color) {
  if (assign(shadowColor_, color)) changed();
}
void Layer::setShadowOpacity(double opacity) {
  if (assign(shadowOpacity_, std::clamp(opacity, 0.0, 1.0))) changed();
}
void Layer::setShadowOffset(Size offset) {
  if (assign(shadowOffset_, offset)) changed();
}
void Layer::setShadowRadius(double radius) {
  if (assign(shadowRadius_, std::max(0.0, radius))) changed();
}
void Layer::setShadowPath(std::optional<Path> path) {
  if (assign(shadowPath_, path)) changed();
}

bool Layer::isAncestorOf(const Layer* layer) const {
  for (const Layer* l = layer; l; l = l->superlayer_)
    if (l == this) return true;
  return false;
}

Layer* Layer::rootLayer() {
  Layer* l = this;
  while (l->superlayer_) l = l->superlayer_;
  return l;
}

void Layer::attach(std::shared_ptr<Layer> layer, std::size_t index) {
  // Refuses null, and refuses this layer or any of its ancestors, since adding either would make a
  // cycle.
  if (!layer || layer->isAncestorOf(this)) return;
  std::shared_ptr<Layer> keep = layer;  // removing from the old superlayer may drop the last owner
  if (layer->superlayer_) layer->removeFromSuperlayer();
  // The moving subtree's count is read after it is detached (detaching leaves the subtree's own
  // count as it was) and then added to each new ancestor.
  std::size_t animated = layer->animatedInSubtree_;
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superlayer_ = this;
  for (Layer* l = this; l; l = l->superlayer_) l->animatedInSubtree_ += animated;
  // changed() on the child also walks up the new parent chain, so the whole path is marked for
  // redrawing.
  keep->changed();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
  // A current sublayer is detached first so attach appends it at the end of the list, where it is
  // drawn last, in front.
  if (layer && layer->superlayer_ == this) layer->removeFromSuperlayer();
  attach(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
  if (layer && layer->superlayer_ == this) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    // The index counts positions in the list before removal. In [A,B,C], insertSublayer(A, 2)
    // drops the index to 1 after removing A, which gives [B,A,C].
    if (static_cast<std::size_t>(it - sublayers_.begin()) < index) --index;
    layer->removeFromSuperlayer();
  }
  attach(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (layer && layer->superlayer_ == this) layer->removeFromSuperlayer();
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](const auto& l) { return l.get() == sibling; });
  // The sibling is looked up after the layer is detached. A sibling that isn't found gives the end
  // index, so the layer is appended.
  attach(std::move(layer), static_cast<std::size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
  if (layer && layer->superlayer_ == this) layer->removeFromSuperlayer();
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](const auto& l) { return l.get() == sibling; });
  // A missing sibling appends; otherwise the layer goes in the slot just after the sibling.
  std::size_t index = it == sublayers_.end()
                          ? sublayers_.size()
                          : static_cast<std::size_t>(it - sublayers_.begin()) + 1;
  attach(std::move(layer), index);
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  // The strong reference keeps this layer alive through the erase from the parent's list, which
  // may have held the last owner.
  auto self = shared_from_this();
  parent->changed();
  // The subtree's whole animation count is subtracted from the old parent chain while the links
  // still exist.
  for (Layer* l = parent; l; l = l->superlayer_) l->animatedInSubtree_ -= animatedInSubtree_;
  auto& subs = parent->sublayers_;
  subs.erase(std::remove(subs.begin(), subs.end(), self), subs.end());
  superlayer_ = nullptr;
}

void Layer::drawInContext(gfx::Context& context) {
  if (delegate_) delegate_->drawLayer(*this, context);
}

void Layer::setNeedsDisplay() {
  needsDisplay_ = true;
  changed();
}

// A running animation anywhere below asks for frames even when nothing is dirty.
bool Layer::needsRedraw() const { return dirty_ || animatedInSubtree_ > 0; }

void Layer::markDrawn() {
  // Stops at a clean layer, relying on changed() having dirtied every ancestor of any dirty layer.
  if (!dirty_) return;
  dirty_ = false;
  for (auto& sub : sublayers_) sub->markDrawn();
}

LayerState Layer::presentationAt(double time) const {
  // Starts from the model and adds each animation's offset at that time, so several animations on
  // one property add together.
  LayerState s = state_;
  for (const auto& [key, animation] : animations_)
    addComponents(s, animation->property(), animation->offsetAt(time));
  return s;
}

LayerState Layer::presentation() const {
  // Without animations the model is returned without reading the clock.
  if (animations_.empty()) return state_;
  return presentationAt(fd::Clock::monotonic());
}

void Layer::addAnimation(std::shared_ptr<LayerAnimation> animation, const std::string& key) {
  if (!animation) return;
  // Replacing under a key that is in use first ends the old animation with onStop(false) and
  // undoes its counting.
  removeAnimation(key);
  double now = fd::Clock::monotonic();
  // A beginTime of 0 or less counts as unset. For example, a delay of 0.2 at clock 10 gives a
  // begin time of 10.2, and the finish timer for a duration of 0.3 is set for 10.5.
  if (animation->beginTime <= 0) animation->beginTime = now + animation->delay;
  // Only the first animation on this layer adds to the counts, since the count is per layer, not
  // per animation.
  if (animations_.empty())
    for (Layer* l = this; l; l = l->superlayer_) ++l->animatedInSubtree_;
  animations_.emplace_back(key, animation);
  changed();
  scheduleFinish(animation->beginTime + animation->duration());
}

void Layer::scheduleFinish(double at) {
  // The layer is captured weakly, so a layer freed before the timer fires is skipped.
  std::weak_ptr<Layer> weak = weak_from_this();
  double wait = std::max(0.0, at - fd::Clock::monotonic());
  fd::DispatchQueue::main().asyncAfter(wait, [weak] {
    if (auto self = weak.lock()) self->finishAnimationsAt(fd::Clock::monotonic());
  });
}

std::size_t Layer::finishAnimationsAt(double time) {
  std::vector<std::shared_ptr<LayerAnimation>> over;
  std::erase_if(animations_, [&](const auto& e) {
    // The tolerance lets a timer that fires a hair early still finish an animation whose end has
    // effectively come.
    if (!e.second->isOver(time + kEndTolerance)) return false;
    // Ended animations are collected so their onStop callbacks, which may add or remove
    // animations, run only after animations_ and the counts are settled.
    over.push_back(e.second);
    return true;
  });
  // A timer left over from a replaced animation can find nothing ended, and then nothing changes.
  if (over.empty()) return 0;
  if (animations_.empty())
    for (Layer* l = this; l; l = l->superlayer_) --l->animatedInSubtree_;
  changed();
  for (auto& a : over)
    if (a->onStop) a->onStop(true);
  return over.size();
}

void Layer::removeAnimation(const std::string& key) {
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const auto& e) { return e.first == key; });
  if (it == animations_.end()) return;
  // The copy keeps the animation alive past the erase so its onStop can still be called.
  auto animation = it->second;
  animations_.erase(it);
  if (animations_.empty())
    for (Layer* l = this; l; l = l->superlayer_) --l->animatedInSubtree_;
  changed();
  // onStop runs after the counts and dirty flags are updated, so the callback sees the layer
  // without this animation.
  if (animation->onStop) animation->onStop(false);
}

void Layer::removeAnimations(AnimatableProperty property) {
  // Keys are gathered first because removeAnimation erases from animations_, which would break a
  // loop running over it.
  std::vector<std::string> keys;
  for (const auto& [key, animation] : animations_)
    if (animation->property() == property) keys.push_back(key);
  for (const auto& key : keys) removeAnimation(key);
}

void Layer::removeAllAnimations() {
  // animationKeys() returns a copy, so removing animations while looping over it is allowed.
  for (const auto& key : animationKeys()) removeAnimation(key);
}

LayerAnimation* Layer::animation(const std::string& key) const {
  for (const auto& [k, animation] : animations_)
    if (k == key) return animation.get();
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, animation] : animations_) keys.push_back(key);
  return keys;
}

}  // namespace platform::ui
