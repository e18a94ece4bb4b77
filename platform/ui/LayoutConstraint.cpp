/*
 * Creates LayoutConstraint objects, moves them into and out of the view tree, and keeps a running
 * layout engine informed of edits. make and the anchor helpers only create inactive constraints.
 * setActive hands a constraint to the nearest common ancestor of its views, or takes it back out
 * through its holder. While a constraint is active, setConstant reports the change to the engine
 * on the holder's root view as a cheap edit, while setPriority marks the engine's structure as
 * changed; both ask the holder for a layout pass. description renders the relation for log lines.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

namespace platform::ui {

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(View* first,
                                                         LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, View* second,
                                                         LayoutAttribute secondAttribute,
                                                         double multiplier, double constant) {
  auto c = std::shared_ptr<LayoutConstraint>(new LayoutConstraint());
  c->first_ = first;
  c->firstAttribute_ = firstAttribute;
  c->relation_ = relation;
  c->second_ = second;
  c->secondAttribute_ = secondAttribute;
  // Without a second view the multiplier has no meaning, so it is stored as 0 and the relation
  // reads first.attribute (relation) constant.
  c->multiplier_ = second ? multiplier : 0;
  c->constant_ = constant;
  return c;
}

void LayoutConstraint::setConstant(double constant) {
  // An unchanged constant costs no engine work and no layout pass.
  if (constant == constant_) return;
  constant_ = constant;
  // An inactive constraint has no engine to tell; the new constant takes effect whenever it is
  // activated.
  if (!holder_) return;
  View* root = holder_->rootView();
  // The engine lives on the root view, and not every tree has one.
  if (root->engine_) root->engine_->constantChanged(*this);
  holder_->setNeedsLayout();
}

void LayoutConstraint::setPriority(float priority) {
  // Values outside 1..1000 are clamped, so 2000 becomes 1000 and 0 becomes 1.
  priority = std::clamp(priority, 1.0f, LayoutPriority::required);
  if (priority == priority_) return;
  priority_ = priority;
  if (!holder_) return;
  View* root = holder_->rootView();
  // Priority decides both whether the constraint is required and how much it weighs in the solver,
  // so the engine rebuilds rather than edit a constant.
  if (root->engine_) root->engine_->structureChanged();
  holder_->setNeedsLayout();
}

namespace {
View* commonAncestor(View* a, View* b) {
  // A constant-only constraint has no second view and is held by its first view itself.
  if (!b) return a;
  // Walks up from a and returns the first view that b is a descendant of according to
  // isDescendantOf; null means the views lie in separate trees.
  for (View* v = a; v; v = v->superview())
    if (b->isDescendantOf(v)) return v;
  return nullptr;
}
}  // namespace

void LayoutConstraint::setActive(bool active) {
  // Repeating the current state does nothing, so activating twice never adds the constraint twice.
  if (active == isActive()) return;
  // shared_from_this needs the constraint to be owned by a shared_ptr, which make ensures.
  auto self = shared_from_this();
  if (!active) {
    holder_->removeConstraint(self);
    return;
  }
  // A constraint without a first view stays inactive without a log line.
  if (!first_) return;
  View* holder = commonAncestor(first_, second_);
  if (!holder) {
    foundation::log("Layout: cannot activate " + description() +
                    ": the views have no common ancestor");
    return;
  }
  holder->addConstraint(self);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::activate() {
  setActive(true);
  // Returning the constraint lets creation and activation chain in one expression.
  return shared_from_this();
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (auto& c : constraints)
    if (c) c->setActive(false);
}

// Example output: "A.top == B.bottom * 2 - 4 @750 (name)". A multiplier of 1, a zero constant,
// required priority and an empty identifier are left out.
std::string LayoutConstraint::description() const {
  std::ostringstream out;
  const char* rel = relation_ == LayoutRelation::equal             ? "=="
                    : relation_ == LayoutRelation::lessThanOrEqual ? "<="
                                                                   : ">=";
  out << (first_ ? first_->description() : "?") << "." << attributeName(firstAttribute_) << " "
      << rel << " ";
  if (second_) {
    out << second_->description() << "." << attributeName(secondAttribute_);
    if (multiplier_ != 1) out << " * " << multiplier_;
    if (constant_ > 0) out << " + " << constant_;
    if (constant_ < 0) out << " - " << -constant_;
  } else {
    // The constant-only form prints just the signed constant, as in "X.width >= 48".
    out << constant_;
  }
  if (priority_ < LayoutPriority::required) out << " @" << priority_;
  if (!identifier.empty()) out << " (" << identifier << ")";
  return out.str();
}

// --- Anchors -------------------------------------------------------------------------------

bool isHorizontal(LayoutAttribute a) {
  // left, right, width and centerX are horizontal; every other attribute counts as vertical.
  return a == LayoutAttribute::left || a == LayoutAttribute::right || a == LayoutAttribute::width ||
         a == LayoutAttribute::centerX;
}

bool isDimension(LayoutAttribute a) {
  return a == LayoutAttribute::width || a == LayoutAttribute::height;
}

const char* attributeName(LayoutAttribute a) {
  switch (a) {
    case LayoutAttribute::left:
      return "left";
    case LayoutAttribute::right:
      return "right";
    case LayoutAttribute::top:
      return "top";
    case LayoutAttribute::bottom:
      return "bottom";
    case LayoutAttribute::width:
      return "width";
    case LayoutAttribute::height:
      return "height";
    case LayoutAttribute::centerX:
      return "centerX";
    case LayoutAttribute::centerY:
      return "centerY";
  }
  return "?";
}

namespace {
std::shared_ptr<LayoutConstraint> relate(const LayoutAnchor& a, LayoutRelation r,
                                         const LayoutAnchor* b, double multiplier,
                                         double constant) {
  // For constant-only constraints the second view is null and the second attribute repeats the
  // first; make then stores a multiplier of 0.
  return LayoutConstraint::make(a.view, a.attribute, r, b ? b->view : nullptr,
                                b ? b->attribute : a.attribute, multiplier, constant);
}
}  // namespace

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(LayoutAnchor other,
                                                                  double constant) const {
  return relate(*this, LayoutRelation::equal, &other, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(
    LayoutAnchor other, double constant) const {
  return relate(*this, LayoutRelation::greaterThanOrEqual, &other, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(LayoutAnchor other,
                                                                            double constant) const {
  return relate(*this, LayoutRelation::lessThanOrEqual, &other, 1, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(LayoutAnchor other,
                                                                  double multiplier,
                                                                  double constant) const {
  return relate(*this, LayoutRelation::equal, &other, multiplier, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
  return relate(*this, LayoutRelation::equal, nullptr, 0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(
    double constant) const {
  return relate(*this, LayoutRelation::greaterThanOrEqual, nullptr, 0, constant);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(
    double constant) const {
  return relate(*this, LayoutRelation::lessThanOrEqual, nullptr, 0, constant);
}

}  // namespace platform::ui
