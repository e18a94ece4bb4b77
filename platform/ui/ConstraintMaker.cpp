/*
 * Turns chained builder calls into layout constraints. Each line started on the maker becomes a
 * ConstraintItem that collects attributes, one relation with its target, and modifiers; only when
 * constraints() is first called does it make one LayoutConstraint per attribute. The maker owns
 * the items. install builds every line, stops the view translating its autoresizing mask, and
 * activates the result only in make mode. The relation setters overwrite one another, so the last
 * relation on a line wins.
 */
#include "platform/ui/ConstraintMaker.h"

#include "platform/foundation/Log.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {

using A = LayoutAttribute;

ConstraintItem& ConstraintItem::addAttributes(std::initializer_list<LayoutAttribute> attributes) {
  // Appends, so make.left().right() yields one line with two attributes.
  attributes_.insert(attributes_.end(), attributes);
  return *this;
}

ConstraintItem& ConstraintItem::relate(LayoutRelation relation, Target target) {
  relation_ = relation;
  target_ = target;
  return *this;
}

ConstraintItem& ConstraintItem::to(LayoutRelation relation, LayoutAnchor anchor) {
  anchor_ = anchor;
  return relate(relation, Target::anchor);
}
ConstraintItem& ConstraintItem::to(LayoutRelation relation, View& view) {
  other_ = &view;
  return relate(relation, Target::view);
}
ConstraintItem& ConstraintItem::to(LayoutRelation relation, double constant) {
  fixed_ = constant;
  return relate(relation, Target::constant);
}

using R = LayoutRelation;
ConstraintItem& ConstraintItem::equalTo(LayoutAnchor anchor) { return to(R::equal, anchor); }
ConstraintItem& ConstraintItem::equalTo(View& view) { return to(R::equal, view); }
ConstraintItem& ConstraintItem::equalTo(double constant) { return to(R::equal, constant); }
ConstraintItem& ConstraintItem::equalTo(Size size) {
  // fixed_ is left unchanged; constraints() tells a size from a number by fixedSize_.width being
  // non-negative, and it starts at -1.
  fixedSize_ = size;
  return relate(R::equal, Target::constant);
}
ConstraintItem& ConstraintItem::equalToSuperview() { return relate(R::equal, Target::superview); }
ConstraintItem& ConstraintItem::greaterThanOrEqualTo(LayoutAnchor anchor) {
  return to(R::greaterThanOrEqual, anchor);
}
ConstraintItem& ConstraintItem::greaterThanOrEqualTo(View& view) {
  return to(R::greaterThanOrEqual, view);
}
ConstraintItem& ConstraintItem::greaterThanOrEqualTo(double constant) {
  return to(R::greaterThanOrEqual, constant);
}
ConstraintItem& ConstraintItem::greaterThanOrEqualToSuperview() {
  return relate(R::greaterThanOrEqual, Target::superview);
}
ConstraintItem& ConstraintItem::lessThanOrEqualTo(LayoutAnchor anchor) {
  return to(R::lessThanOrEqual, anchor);
}
ConstraintItem& ConstraintItem::lessThanOrEqualTo(View& view) {
  return to(R::lessThanOrEqual, view);
}
ConstraintItem& ConstraintItem::lessThanOrEqualTo(double constant) {
  return to(R::lessThanOrEqual, constant);
}
ConstraintItem& ConstraintItem::lessThanOrEqualToSuperview() {
  return relate(R::lessThanOrEqual, Target::superview);
}

ConstraintItem& ConstraintItem::offset(double amount) {
  offset_ = amount;
  return *this;
}
ConstraintItem& ConstraintItem::inset(double amount) {
  inset_ = amount;
  return *this;
}
ConstraintItem& ConstraintItem::insets(EdgeInsets insets) {
  insets_ = insets;
  // Once set, per-edge insets replace the single inset value for every attribute.
  hasInsets_ = true;
  return *this;
}
ConstraintItem& ConstraintItem::multipliedBy(double factor) {
  multiplier_ = factor;
  return *this;
}
ConstraintItem& ConstraintItem::dividedBy(double divisor) {
  // A zero divisor keeps the previous multiplier.
  multiplier_ = divisor != 0 ? 1 / divisor : multiplier_;
  return *this;
}
ConstraintItem& ConstraintItem::priority(float priority) {
  priority_ = priority;
  return *this;
}

double ConstraintItem::constantFor(LayoutAttribute a) const {
  double c = offset_;
  // Worked numbers: inset(16) with no offset gives left 16, right -16, width -32 and centres 0.
  // offset(4) adds 4 to each of these.
  double left = hasInsets_ ? insets_.left : inset_, right = hasInsets_ ? insets_.right : inset_;
  double top = hasInsets_ ? insets_.top : inset_, bottom = hasInsets_ ? insets_.bottom : inset_;
  switch (a) {
    case A::left:
      return c + left;
    case A::right:
      return c - right;
    case A::top:
      return c + top;
    case A::bottom:
      return c - bottom;
    case A::width:
      return c - left - right;
    case A::height:
      return c - top - bottom;
    case A::centerX:
    case A::centerY:
      return c;
  }
  return c;
}

const std::vector<std::shared_ptr<LayoutConstraint>>& ConstraintItem::constraints() {
  // Built only once, so modifiers applied after the first call do not change the cached
  // constraints.
  if (isBuilt_) return built_;
  isBuilt_ = true;
  for (LayoutAttribute a : attributes_) {
    View* second = nullptr;
    // Defaults to the same attribute on the second item, which the view, superview and
    // superview-relative constant cases rely on.
    LayoutAttribute secondAttribute = a;
    double constant = constantFor(a);
    double multiplier = multiplier_;
    switch (target_) {
      case Target::none:
        foundation::log("Layout: a constraint line for " + view_.description() +
                        " has no relation; it is ignored");
        continue;
      case Target::anchor:
        second = anchor_.view;
        secondAttribute = anchor_.attribute;
        break;
      case Target::view:
        second = other_;
        break;
      case Target::superview:
        second = view_.superview();
        if (!second) {
          foundation::log("Layout: " + view_.description() +
                          " has no superview for a constraint to its superview; it is ignored");
          continue;
        }
        break;
      case Target::constant:
        // A width or height against a number has no second item, and multiplier 0 makes the
        // constraint constant-only. make.size().equalTo(48).inset(4) gives 48 - 8 = 40 for both
        // dimensions.
        if (isDimension(a)) {
          double given = fixedSize_.width >= 0
                             ? (a == A::width ? fixedSize_.width : fixedSize_.height)
                             : fixed_;
          constant = given + constantFor(a);
          multiplier = 0;
        } else {
          // An edge or centre against a number means that attribute of the superview plus the
          // number, so top().equalTo(10) is superview top + 10.
          second = view_.superview();
          constant = fixed_ + constantFor(a);
          if (!second) {
            foundation::log("Layout: " + view_.description() +
                            " has no superview for a constraint to its superview; it is ignored");
            continue;
          }
        }
        break;
    }
    auto c = LayoutConstraint::make(&view_, a, relation_, second, secondAttribute,
                                    second ? multiplier : 0, constant);
    c->setPriority(priority_);
    built_.push_back(c);
  }
  return built_;
}

std::shared_ptr<LayoutConstraint> ConstraintItem::constraint() {
  const auto& all = constraints();
  // Null when the line built nothing, for example when it has no attributes or no superview.
  return all.empty() ? nullptr : all.front();
}

ConstraintMaker::ConstraintMaker(View& view, Mode mode) : view_(view), mode_(mode) {}
ConstraintMaker::~ConstraintMaker() = default;

ConstraintItem& ConstraintMaker::addAttributes(std::initializer_list<LayoutAttribute> attributes) {
  // Each call on the maker starts a new line. The item's constructor is reachable only as a
  // friend, hence new instead of make_unique.
  items_.push_back(std::unique_ptr<ConstraintItem>(new ConstraintItem(view_)));
  return items_.back()->addAttributes(attributes);
}

std::vector<std::shared_ptr<LayoutConstraint>> ConstraintMaker::install() {
  std::vector<std::shared_ptr<LayoutConstraint>> all;
  view_.setTranslatesAutoresizingMaskIntoConstraints(false);
  for (auto& item : items_)
    for (auto& c : item->constraints()) all.push_back(c);
  // In update mode the built constraints are only returned, and activating them is left to the
  // caller.
  if (mode_ == Mode::make) LayoutConstraint::activate(all);
  return all;
}

bool ConstraintMaker::sameRelation(const LayoutConstraint& a, const LayoutConstraint& b) {
  // The constant is not compared, so a matching constraint can simply take a new constant. The
  // second attribute counts only when there is a second item.
  return a.firstItem() == b.firstItem() && a.firstAttribute() == b.firstAttribute() &&
         a.secondItem() == b.secondItem() &&
         (!a.secondItem() || a.secondAttribute() == b.secondAttribute()) &&
         a.relation() == b.relation() && a.multiplier() == b.multiplier() &&
         a.priority() == b.priority();
}

}  // namespace platform::ui
