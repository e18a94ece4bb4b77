#pragma once
// A linear relation between two layout attributes of views:
//
//   first.attribute  (=, <=, >=)  second.attribute * multiplier + constant
//
// or, without a second item, `first.attribute (relation) constant`. A constraint does nothing
// until it is activated; it is then held by the nearest common ancestor of its views. Its
// constant can change while active (cheaply, without solving from scratch); run the change in
// an animation block followed by a layout pass to animate it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.h"

namespace platform::ui {

class View;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  static std::shared_ptr<LayoutConstraint> make(View* first, LayoutAttribute firstAttribute,
                                                LayoutRelation relation, View* second,
                                                LayoutAttribute secondAttribute, double multiplier,
                                                double constant);

  View* firstItem() const { return first_; }
  View* secondItem() const { return second_; }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  LayoutRelation relation() const { return relation_; }
  double multiplier() const { return multiplier_; }

  double constant() const { return constant_; }
  void setConstant(double constant);
  float priority() const { return priority_; }
  // 1..1000; 1000 is required.
  void setPriority(float priority);
  bool isRequired() const { return priority_ >= LayoutPriority::required; }

  bool isActive() const { return holder_ != nullptr; }
  void setActive(bool active);
  std::shared_ptr<LayoutConstraint> activate();
  void deactivate() { setActive(false); }
  static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  // The view that holds the active constraint.
  View* holder() const { return holder_; }
  bool refersTo(const View* view) const { return first_ == view || second_ == view; }

  // For logs, e.g. `Label 'title'.top == View 'header'.bottom + 12`.
  std::string identifier;
  std::string description() const;

 private:
  friend class View;
  LayoutConstraint() = default;

  View* first_ = nullptr;
  View* second_ = nullptr;
  LayoutAttribute firstAttribute_ = LayoutAttribute::left;
  LayoutAttribute secondAttribute_ = LayoutAttribute::left;
  LayoutRelation relation_ = LayoutRelation::equal;
  double multiplier_ = 1;
  double constant_ = 0;
  float priority_ = LayoutPriority::required;
  View* holder_ = nullptr;
};

}  // namespace platform::ui
