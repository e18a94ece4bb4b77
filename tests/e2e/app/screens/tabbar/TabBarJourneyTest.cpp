// A first launch with the microphone refused, run as a person would: the program started
// headless on the simulated device with a fresh data folder, through the introduction with
// videos to the tab bar; the find tab shows its alert once, and OK closes it. The how-to-use
// screen opened from the alarm or the history tab and closed again brings back that tab alone:
// the find screen beneath it hears nothing, so no alert comes up over another tab.

#include <gtest/gtest.h>

#include <string>

#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"

namespace {

class TabBarJourneyTest : public DataDirTest {};

TEST_F(TabBarJourneyTest, AScreenClosedOverAnotherTabBringsNoMicrophoneAlert) {
  // Points of the phone: the continue button, the tab items, OK of the alert, each tab's
  // "How to use?" link and the how-to-use screen's back button.
  constexpr const char* kToTheFindTab =
      "permission microphone denied\n"
      "wait 3\n"
      "tap 195 721.5\nwait 1\ntap 195 721.5\nwait 1\ntap 195 721.5\nwait 1\ntap 195 721.5\n"
      "wait 2\n"
      "tap 244 776\nwait 1\n"
      "views\n"
      "tap 127 472\nwait 1\n";
  struct Case {
    const char* tab;
    const char* open;  // the tab's item, then its "How to use?" link
  };
  for (const Case& c : {Case{"alarm", "tap 49 776\nwait 1\ntap 195 242\n"},
                        Case{"history", "tap 146 776\nwait 1\ntap 195 718\n"}}) {
    SCOPED_TRACE(c.tab);
    HeadlessProgram app(SENTROVA_EXECUTABLE);
    app.folder = dataDir() / c.tab;
    const auto result = app.run(std::string(kToTheFindTab) + c.open +
                                "wait 1\nviews\ntap 30 73\nwait 1\nscreenshot back\nviews\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto views = HeadlessProgram::viewDumps(result.out);
    ASSERT_EQ(views.size(), 3u) << result.out;
    EXPECT_EQ(HeadlessProgram::count(views[0], "\"Access Denied\""), 1) << "on the find tab";
    EXPECT_EQ(HeadlessProgram::count(views[1], "HOW TO USE"), 1) << views[1];
    EXPECT_EQ(HeadlessProgram::count(views[2], "HOW TO USE"), 0) << views[2];
    EXPECT_EQ(HeadlessProgram::count(views[2], "\"Access Denied\""), 0) << views[2];
    EXPECT_EQ(HeadlessProgram::count(result.err, "Доступ к микрофону был ранее отклонён"), 1)
        << "the find screen appeared once";
    EXPECT_TRUE(app.screenshot("back"));
  }
}

}  // namespace
