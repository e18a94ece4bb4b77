#pragma once
// A constraint builder that reads like the layout descriptions of the screens:
//
//   caption->makeConstraints([&](ConstraintMaker& make) {
//     make.top().equalTo(title->bottomAnchor()).offset(12);   // top 12 below the title
//     make.left().right().equalToSuperview().inset(16);       // inset 16 from the sides
//     make.centerX().equalToSuperview().offset(-4);           // centre moved 4 to the left
//     make.size().equalTo(48);                                // 48 x 48
//   });
//   thumbLeft = make.left().equalToSuperview().constraint();  // kept to change its constant
//
// Rules: `offset(v)` adds v to the reference; `inset(v)` moves left and top edges v inwards
// (+v), right and bottom edges v inwards (-v), shrinks a width or height by 2v and leaves centres
// alone; `equalTo(number)` fixes a width or height, and for an edge or centre means that
// attribute of the superview plus the number; `equalTo(view)` means the same attribute of that
// view. The view being made stops translating its frame into constraints.

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutAnchor.h"

namespace platform::ui {

class LayoutConstraint;
class View;

class ConstraintItem;

// The attributes a constraint line starts from or adds (make.left().right()...).
template <class Self>
class ConstraintAttributes {
 public:
  ConstraintItem& left() { return on({LayoutAttribute::left}); }
  ConstraintItem& right() { return on({LayoutAttribute::right}); }
  ConstraintItem& leading() { return left(); }
  ConstraintItem& trailing() { return right(); }
  ConstraintItem& top() { return on({LayoutAttribute::top}); }
  ConstraintItem& bottom() { return on({LayoutAttribute::bottom}); }
  ConstraintItem& width() { return on({LayoutAttribute::width}); }
  ConstraintItem& height() { return on({LayoutAttribute::height}); }
  ConstraintItem& centerX() { return on({LayoutAttribute::centerX}); }
  ConstraintItem& centerY() { return on({LayoutAttribute::centerY}); }
  ConstraintItem& edges() {
    return on({LayoutAttribute::top, LayoutAttribute::left, LayoutAttribute::bottom,
               LayoutAttribute::right});
  }
  ConstraintItem& horizontalEdges() { return on({LayoutAttribute::left, LayoutAttribute::right}); }
  ConstraintItem& verticalEdges() { return on({LayoutAttribute::top, LayoutAttribute::bottom}); }
  ConstraintItem& size() { return on({LayoutAttribute::width, LayoutAttribute::height}); }
  ConstraintItem& center() { return on({LayoutAttribute::centerX, LayoutAttribute::centerY}); }

 private:
  ConstraintItem& on(std::initializer_list<LayoutAttribute> attributes) {
    return static_cast<Self&>(*this).addAttributes(attributes);
  }
};

class ConstraintItem : public ConstraintAttributes<ConstraintItem> {
 public:
  // The relation and what it refers to.
  ConstraintItem& equalTo(LayoutAnchor anchor);
  ConstraintItem& equalTo(View& view);
  ConstraintItem& equalTo(const std::shared_ptr<View>& view) { return equalTo(*view); }
  ConstraintItem& equalTo(double constant);
  ConstraintItem& equalTo(Size size);
  ConstraintItem& equalToSuperview();
  ConstraintItem& greaterThanOrEqualTo(LayoutAnchor anchor);
  ConstraintItem& greaterThanOrEqualTo(View& view);
  ConstraintItem& greaterThanOrEqualTo(double constant);
  ConstraintItem& greaterThanOrEqualToSuperview();
  ConstraintItem& lessThanOrEqualTo(LayoutAnchor anchor);
  ConstraintItem& lessThanOrEqualTo(View& view);
  ConstraintItem& lessThanOrEqualTo(double constant);
  ConstraintItem& lessThanOrEqualToSuperview();

  // Modifiers.
  ConstraintItem& offset(double amount);
  ConstraintItem& inset(double amount);
  ConstraintItem& insets(EdgeInsets insets);
  ConstraintItem& multipliedBy(double factor);
  ConstraintItem& dividedBy(double divisor);
  ConstraintItem& priority(float priority);

  // The constraints of this line (made now; call it at the end of the line). `constraint()` is
  // the first of them, for a line with one attribute.
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints();
  std::shared_ptr<LayoutConstraint> constraint();

 private:
  friend class ConstraintMaker;
  friend class ConstraintAttributes<ConstraintItem>;
  enum class Target { none, anchor, view, superview, constant };
  explicit ConstraintItem(View& view) : view_(view) {}
  ConstraintItem& addAttributes(std::initializer_list<LayoutAttribute> attributes);
  ConstraintItem& relate(LayoutRelation relation, Target target);
  ConstraintItem& to(LayoutRelation relation, LayoutAnchor anchor);
  ConstraintItem& to(LayoutRelation relation, View& view);
  ConstraintItem& to(LayoutRelation relation, double constant);
  double constantFor(LayoutAttribute attribute) const;

  View& view_;
  std::vector<LayoutAttribute> attributes_;
  LayoutRelation relation_ = LayoutRelation::equal;
  Target target_ = Target::none;
  LayoutAnchor anchor_;
  View* other_ = nullptr;
  double fixed_ = 0;
  Size fixedSize_{-1, -1};
  double offset_ = 0;
  double inset_ = 0;
  EdgeInsets insets_;
  bool hasInsets_ = false;
  double multiplier_ = 1;
  float priority_ = LayoutPriority::required;
  std::vector<std::shared_ptr<LayoutConstraint>> built_;
  bool isBuilt_ = false;
};

class ConstraintMaker : public ConstraintAttributes<ConstraintMaker> {
 public:
  enum class Mode { make, update };
  ConstraintMaker(View& view, Mode mode);
  ~ConstraintMaker();
  ConstraintMaker(const ConstraintMaker&) = delete;
  ConstraintMaker& operator=(const ConstraintMaker&) = delete;

  // Activates every line's constraints and returns them (View::makeConstraints calls it).
  std::vector<std::shared_ptr<LayoutConstraint>> install();

  // Same views, attributes, relation, multiplier and priority (update mode matches on this).
  static bool sameRelation(const LayoutConstraint& a, const LayoutConstraint& b);

 private:
  friend class ConstraintAttributes<ConstraintMaker>;
  ConstraintItem& addAttributes(std::initializer_list<LayoutAttribute> attributes);
  View& view_;
  Mode mode_;
  std::vector<std::unique_ptr<ConstraintItem>> items_;
};

}  // namespace platform::ui
