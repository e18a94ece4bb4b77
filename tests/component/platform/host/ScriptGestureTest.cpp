// Touch sequences driven through the headless host's script, as a person or an end-to-end test
// drives the program: a tap, a tap whose finger slides off before release, a tap on a row and a
// drag that scrolls the list and so cancels the row's touch.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "support/DataDirTest.h"

using namespace platform::ui;

namespace {

class Row : public View {
 public:
  std::vector<std::string> calls;
  void touchesBegan(const TouchList&, const Event*) override { calls.push_back("began"); }
  void touchesEnded(const TouchList&, const Event*) override { calls.push_back("ended"); }
  void touchesCancelled(const TouchList&, const Event*) override { calls.push_back("cancelled"); }
};

class ScriptGestureTest : public SimulatedTest {};

}  // namespace

TEST_F(ScriptGestureTest, TapsSlidesAndScrollsThroughTheScript) {
  std::vector<std::string> buttonEvents;
  std::shared_ptr<Row> row;
  std::shared_ptr<ScrollView> list;
  auto makeRoot = [&] {
    auto root = View::make();
    auto button = std::make_shared<Control>(Rect{20, 100, 150, 50});
    button->name = "button";
    button->addTarget([&](Control&) { buttonEvents.push_back("inside"); },
                      ControlEvent::touchUpInside);
    button->addTarget([&](Control&) { buttonEvents.push_back("outside"); },
                      ControlEvent::touchUpOutside);
    root->addSubview(button);
    list = std::make_shared<ScrollView>();
    list->setFrame({0, 300, 390, 400});
    list->setContentSize({390, 1200});
    root->addSubview(list);
    row = std::make_shared<Row>();
    row->name = "row";
    row->setFrame({0, 0, 390, 60});
    list->addSubview(row);
    return root;
  };

  auto script = dataDir() / "gestures.txt";
  std::ofstream(script) << "tap 95 125\n"
                           "drag 95 125 95 400 0.3\n"
                           "tap 100 320\n"
                           "drag 100 330 100 130 0.3\n"
                           "views\n";
  platform::host::HostOptions options;
  options.headless = true;
  options.script = script;
  std::ostringstream out;
  ASSERT_EQ(platform::host::runHeadlessHost(options, makeRoot, out), 0);

  EXPECT_EQ(buttonEvents, (std::vector<std::string>{"inside", "outside"}));
  EXPECT_EQ(row->calls, (std::vector<std::string>{"began", "ended", "began", "cancelled"}));
  EXPECT_DOUBLE_EQ(list->contentOffset().y, 200);
  // The row, scrolled 200 points up, now starts at window y 100.
  EXPECT_NE(out.str().find("Row 'row' (0, 100, 390, 60)"), std::string::npos) << out.str();
}
