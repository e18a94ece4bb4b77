#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace app_like {
// A view of another library, three classes down from View, with no name of its own given.
class CardLabel : public platform::ui::Label {};
}  // namespace app_like

TEST(ViewClassName, NamesEveryViewByItsDynamicClass) {
  std::shared_ptr<platform::ui::View> plain = platform::ui::View::make();
  std::shared_ptr<platform::ui::View> label = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::ui::View> card = std::make_shared<app_like::CardLabel>();
  EXPECT_EQ(plain->className(), "View");
  EXPECT_EQ(label->className(), "Label");
  EXPECT_EQ(card->className(), "CardLabel");
  card->name = "title";
  EXPECT_EQ(card->description(), "CardLabel 'title'");

  std::shared_ptr<platform::ui::GestureRecognizer> tap =
      std::make_shared<platform::ui::TapGestureRecognizer>();
  EXPECT_EQ(tap->className(), "TapGestureRecognizer");
}
