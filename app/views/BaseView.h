#pragma once
// The base of the application's custom views. Made with `create`, which runs `setup` through the
// overridable slot once the subclass is fully built, so the set-up steps see the subclass's
// configuration: `setup` runs setupAppearance, setupLayout and setupBindings in this order.
//
//   auto tab = BaseView::create<TabItemView>(type, selected);

#include <memory>
#include <utility>

#include "platform/foundation/Publisher.h"
#include "platform/ui/View.h"

namespace sentrova {

class BaseView : public platform::ui::View {
 public:
  template <class V, class... Args>
  static std::shared_ptr<V> create(Args&&... args) {
    auto view = std::make_shared<V>(std::forward<Args>(args)...);
    view->setup();
    return view;
  }

  // Subscriptions of the view.
  platform::foundation::Subscriptions cancellables;

  virtual void setupAppearance() {}
  virtual void setupLayout() {}
  virtual void setupBindings() {}
  virtual void setup() {
    setupAppearance();
    setupLayout();
    setupBindings();
  }

 protected:
  // A zero frame; the layout gives the size.
  BaseView() : View(platform::ui::Rect{}) {}
};

}  // namespace sentrova
