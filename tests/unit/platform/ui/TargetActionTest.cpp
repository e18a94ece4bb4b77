// The toolkit by reference: views added, arranged and set as headers as themselves, delegates set
// as `*this`, and target-action that holds its target weakly. Each takes only what already
// lives in a std::shared_ptr, and stops the program naming the misuse otherwise.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/WeakRef.h"
#include "platform/ui/Control.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;
using platform::foundation::WeakRef;

namespace {

// A target as a screen is one: it records what its actions were called with.
class Target : public View {
 public:
  // Each action appends a description of itself, in the order it was called.
  std::vector<std::string> calls;
  void tapped() { calls.push_back("tapped"); }
  // std::to_string prints six decimals, so a value of 0.5 gives "moved to 0.500000".
  void moved(Slider& slider) { calls.push_back("moved to " + std::to_string(slider.value())); }
};

// One that adds itself as a target while it is being made, which it cannot: nothing owns it yet.
class EagerTarget : public View {
 public:
  // This constructor runs inside make_shared before any std::shared_ptr owns the object. addTarget
  // therefore aborts with "a constructor cannot add itself".
  explicit EagerTarget(Control& control) {
    control.addTarget(*this, &EagerTarget::tapped, ControlEvent::touchUpInside);
  }
  void tapped() {}
};

// Being both a View and a delegate lets a std::shared_ptr own it while it is assigned as the
// delegate by reference.
class Listener : public View, public ScrollViewDelegate {};

TEST(ToolkitByReference, ViewsAreAddedArrangedAndSetAsHeadersAsThemselves) {
  auto parent = std::make_shared<View>();
  auto child = std::make_shared<View>();
  // The child is passed by reference, and the parent links the std::shared_ptr that already owns
  // it.
  parent->addSubview(*child);
  EXPECT_EQ(child->superview(), parent.get());

  auto first = std::make_shared<View>(), second = std::make_shared<View>();
  // Built from references, the stack holds the very std::shared_ptrs that own the views, in the
  // given order.
  auto stack = std::make_shared<StackView>(
      std::initializer_list<std::reference_wrapper<View>>{*first, *second});
  ASSERT_EQ(stack->arrangedSubviews().size(), 2u);
  EXPECT_EQ(stack->arrangedSubviews()[0], first) << "the same views, in order";
  EXPECT_EQ(stack->arrangedSubviews()[1], second);
  auto third = std::make_shared<View>();
  stack->addArrangedSubview(*third);
  EXPECT_EQ(stack->arrangedSubviews().back(), third);

  auto table = std::make_shared<TableView>();
  auto header = std::make_shared<View>();
  table->setTableHeaderView(*header);
  EXPECT_EQ(table->tableHeaderView(), header);
}

TEST(ToolkitByReferenceDeathTest, AViewNoSharedPointerOwnsStopsTheProgram) {
  auto parent = std::make_shared<View>();
  // No std::shared_ptr owns this view, so each by-reference call aborts with a message naming the
  // call.
  View onTheStack;
  EXPECT_DEATH(parent->addSubview(onTheStack), "addSubview: the view View must already live");
  StackView stack;
  EXPECT_DEATH(stack.addArrangedSubview(onTheStack), "addArrangedSubview");
  TableView table;
  EXPECT_DEATH(table.setTableHeaderView(onTheStack), "setTableHeaderView");
  auto presenting = std::make_shared<ViewController>();
  ViewController presentedOnTheStack;
  // Both the presented and the presenting controller must be owned. Either one living on the stack
  // aborts.
  EXPECT_DEATH((PresentationController{presentedOnTheStack, presenting.get()}),
               "PresentationController: the controller ViewController must already live");
  EXPECT_DEATH((PresentationController{*presenting, &presentedOnTheStack}),
               "PresentationController");
}

TEST(ToolkitByReference, ADelegateSetAsItselfIsHeldWeakly) {
  auto listener = std::make_shared<Listener>();
  ScrollView scroll;
  // Assigning a reference stores a weak reference: use_count stays 1, and after reset the lock
  // yields null.
  scroll.delegate = *listener;
  EXPECT_EQ(scroll.delegate.lock().get(), static_cast<ScrollViewDelegate*>(listener.get()));
  EXPECT_EQ(listener.use_count(), 1) << "held weakly";
  listener.reset();
  EXPECT_EQ(scroll.delegate.lock(), nullptr);

  Listener unowned;
  // A WeakRef built from an unowned object aborts.
  EXPECT_DEATH(WeakRef<ScrollViewDelegate>{unowned}, "no std::shared_ptr owns");
}

TEST(TargetAction, CallsTheTargetsMethodWithTheSenderItNamesWhileTheTargetLives) {
  auto target = std::make_shared<Target>();
  auto button = std::make_shared<Control>();
  auto slider = std::make_shared<Slider>();
  button->addTarget(*target, &Target::tapped, ControlEvent::touchUpInside);
  slider->addTarget(*target, &Target::moved, ControlEvent::valueChanged);

  // No target listens for touchDown, so only touchUpInside reaches tapped.
  button->sendActions(ControlEvent::touchDown);
  button->sendActions(ControlEvent::touchUpInside);
  slider->setValue(0.5f);
  slider->sendActions(ControlEvent::valueChanged);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"tapped", "moved to 0.500000"}));
  // use_count of 1 shows that the actions keep no strong reference to the target.
  EXPECT_EQ(target.use_count(), 1) << "the actions hold the target weakly";

  target.reset();
  // The target has expired, so sendActions finds nothing to call.
  button->sendActions(ControlEvent::touchUpInside);  // nothing to call, nothing happens
}

TEST(TargetActionDeathTest, ATargetMustAlreadyBeOwnedAndTheSenderOfItsType) {
  auto control = std::make_shared<Control>();
  EXPECT_DEATH(std::make_shared<EagerTarget>(*control), "a constructor cannot add itself");
  auto target = std::make_shared<Target>();
  // moved takes a Slider&, but the sender here is a plain Control, so sending aborts.
  control->addTarget(*target, &Target::moved, ControlEvent::valueChanged);
  EXPECT_DEATH(control->sendActions(ControlEvent::valueChanged),
               "not of the type the action takes");
}

}  // namespace
