// The headless host driven by scripts, as end-to-end tests and people drive the program: touches
// reach views, controls and scroll views as a finger would; device lines reach the simulated
// device; screenshots and the view tree come out; bad scripts stop with the line named.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/host/Hosts.h"
#include "platform/host/SimulatedDeviceHooks.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/media/WavFile.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/PlayerLayer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "support/DataDirTest.h"
#include "support/FakeVideo.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

// Records the touch calls it receives, one letter each: b(egan) m(oved) e(nded) c(ancelled).
class RecordingView : public ui::Control {
 public:
  // One letter per call, in order; the strings the tests compare against are built from these
  // letters.
  std::string calls;
  void touchesBegan(const ui::TouchList& t, const ui::Event* e) override {
    calls += 'b';
    // Each override passes the call on to Control, so the control's own tracking still runs and
    // still sends the touchUpInside that the fixture counts.
    Control::touchesBegan(t, e);
  }
  void touchesMoved(const ui::TouchList& t, const ui::Event* e) override {
    // A run of move calls is recorded as one 'm', so the expected strings do not depend on how
    // many steps a drag is split into.
    if (calls.empty() || calls.back() != 'm') calls += 'm';
    Control::touchesMoved(t, e);
  }
  void touchesEnded(const ui::TouchList& t, const ui::Event* e) override {
    calls += 'e';
    Control::touchesEnded(t, e);
  }
  void touchesCancelled(const ui::TouchList& t, const ui::Event* e) override {
    calls += 'c';
    Control::touchesCancelled(t, e);
  }
};

// Counts its drawings.
class CountingView : public ui::View {
 public:
  int drawings = 0;
  void draw(platform::gfx::Context& context, ui::Rect rect) override {
    ++drawings;
    View::draw(context, rect);
  }
};

// Builds one 390 x 844 root view for every test: a button, a scroll view holding a row, and a
// two-line label. Each run writes a script and hands the same root to the headless host.
class HeadlessScriptRunTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    root_ = std::make_shared<ui::View>();
    root_->setBackgroundColor(ui::Color::white());
    button_ = std::make_shared<RecordingView>();
    button_->name = "button";
    // The button covers x 20 to 220 and y 100 to 160, so "tap 120 130" lands in its middle.
    button_->setFrame({20, 100, 200, 60});
    // At scale 1 this colour is drawn as 38, 125, 255 (0.15 * 255 = 38.25 and 0.49 * 255 = 124.95,
    // rounded), the value the screenshot tests read at (100, 130).
    button_->setBackgroundColor(ui::Color::rgba(0.15, 0.49, 1));
    button_->addTarget([this](ui::Control&) { ++upInside_; }, ui::ControlEvent::touchUpInside);
    root_->addSubview(button_);

    scroll_ = std::make_shared<ui::ScrollView>();
    scroll_->setFrame({0, 300, 390, 300});
    // The content is 900 points tall in a 300-point frame, so it can scroll up by as much as 600
    // points.
    scroll_->setContentSize({390, 900});
    row_ = std::make_shared<RecordingView>();
    row_->name = "row";
    // In window points the row spans y 300 to 380, so a drag starting at y 340 begins on it.
    row_->setFrame({0, 0, 390, 80});
    scroll_->addSubview(row_);
    root_->addSubview(scroll_);

    auto label = std::make_shared<ui::Label>();
    label->setText("Hello\nthere");
    label->setNumberOfLines(0);
    label->setFrame({20, 200, 200, 50});
    root_->addSubview(label);
  }

  int run(const std::string& script, std::vector<std::string> extra = {}) {
    auto file = dataDir() / "script.txt";
    std::ofstream(file) << script;
    return runFile(file, std::move(extra));
  }

  int runFile(const std::filesystem::path& file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--script", file.string(), "--screenshots",
                                  (dataDir() / "shots").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto options = host::parseHostOptions(args).value();
    // Clears the captured output, so a test that runs twice sees only what the last run printed.
    out_.str("");
    return host::runHeadlessHost(
        options, [this] { return root_; }, out_);
  }

  std::shared_ptr<ui::View> root_;
  std::shared_ptr<RecordingView> button_, row_;
  std::shared_ptr<ui::ScrollView> scroll_;
  int upInside_ = 0;
  std::ostringstream out_;
};

}  // namespace

// The tap records "be". The drag records "bme" and ends at (300, 250), outside the button, so only
// the first release counts as upInside.
TEST_F(HeadlessScriptRunTest, TapInsideAndATapThatSlidesOffBeforeRelease) {
  ASSERT_EQ(run("tap 120 130\n"
                "drag 120 130 300 250 0.3\n"),
            0);
  // The button keeps the touch after the finger left it: it ends, it is not cancelled, and only
  // the release inside counts as a tap.
  EXPECT_EQ(button_->calls, "bebme");
  EXPECT_EQ(upInside_, 1);
}

TEST_F(HeadlessScriptRunTest, ScrollingCancelsTheTouchOfTheContent) {
  // The drag moves 200 points up and ends at y 140, over the button. The button still gets
  // nothing, because the touch stays with the view it began on.
  ASSERT_EQ(run("drag 100 340 100 140 0.5\n"
                "tap 100 340\n"),
            0);
  // The row is pressed and follows the finger until the scroll begins, then loses the touch: it
  // is cancelled, never ended (no tap). The later tap lands where the row no longer is.
  EXPECT_EQ(row_->calls, "bmc");
  EXPECT_GT(scroll_->contentOffset().y, 100);
  EXPECT_EQ(button_->calls, "");
}

TEST_F(HeadlessScriptRunTest, DeviceLinesReachTheSimulatedDevice) {
  // The hooks are process-wide. They are reset to an empty set before any assertion, so no later
  // code calls lambdas that capture this test's local vector.
  auto& hooks = host::SimulatedDeviceHooks::shared();
  std::vector<std::string> seen;
  hooks.battery = [&](platform::device::BatteryState s) {
    // Enums are recorded as their integer values, so the expected strings depend on the order of
    // the enumerators.
    seen.push_back("battery " + std::to_string(int(s)));
  };
  hooks.acceleration = [&](double x, double y, double z) {
    // Records the sum of the three components: 0 + 0 + 1 prints as "1.000000".
    seen.push_back("accel " + std::to_string(x + y + z));
  };
  hooks.cameraBrightness = [&](double v) { seen.push_back("camera " + std::to_string(v)); };
  hooks.microphone = [&](const std::filesystem::path& p) {
    seen.push_back("mic " + p.filename().string());
  };
  hooks.permission = [&](host::PermissionKind k, host::PermissionAnswer a) {
    seen.push_back("permission " + std::to_string(int(k)) + std::to_string(int(a)));
  };
  std::ofstream(dataDir() / "clap.wav") << "RIFF";
  int status =
      run("battery charging\naccel 0 0 1\ncamera-brightness 0.5\nmic clap.wav\n"
          "permission microphone granted\n");
  hooks = host::SimulatedDeviceHooks{};
  ASSERT_EQ(status, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"battery 2", "accel 1.000000", "camera 0.500000",
                                            "mic clap.wav", "permission 12"}));
}

// Records what its delegate is asked, refusing a change that would make the text longer than 3.
class ShortFilter : public ui::TextFieldDelegate {
 public:
  std::vector<std::string> asked;
  bool shouldChangeCharacters(ui::TextField& field, platform::gfx::TextRange range,
                              const std::string& replacement) override {
    // Each entry reads "location+length:replacement", e.g. "2+1:" for deleting the third
    // character.
    asked.push_back(std::to_string(range.location) + "+" + std::to_string(range.length) + ":" +
                    replacement);
    // The new length is the current length plus the replacement minus the replaced range, counted
    // in bytes. With "1 2" in the field, "é" gives 3 + 2 - 0 = 5 and "4" gives 3 + 1 = 4, so both
    // are refused.
    return field.text().size() + replacement.size() - range.length <= 3;
  }
};

TEST_F(HeadlessScriptRunTest, TypeAndBackspaceGoToTheFieldWithTheKeyboardThroughItsFilter) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{20, 700, 200, 40});
  auto filter = std::make_shared<ShortFilter>();
  field->delegate = filter;
  int changes = 0;
  field->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEvent::editingChanged);
  root_->addSubview(field);
  platform::foundation::LogCapture log;
  // The first "type" comes before any field has the keyboard, so it is logged and ignored. The tap
  // at (100, 720) lands inside the field, then characters are offered one by one, and each
  // backspace removes the last character.
  ASSERT_EQ(run("type 9\ntap 100 720\ntype 1 2é4\nbackspace\nbackspace\n"), 0);
  EXPECT_TRUE(log.contains("line 1: no text field has the keyboard; 'type' ignored"));
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(changes, 5) << "'1', ' ', '2', then two deletions; 'é' and '4' refused";
  EXPECT_EQ(filter->asked, (std::vector<std::string>{"0+0:1", "1+0: ", "2+0:2", "3+0:é", "3+0:4",
                                                     "2+1:", "1+1:"}));
}

TEST_F(HeadlessScriptRunTest, ScreenshotsViewsAndQuit) {
  // The tap after "quit" is never run. Scale 1 makes the PNG the same size as the screen in
  // points.
  ASSERT_EQ(run("views\nscreenshot start\nquit\ntap 120 130\n", {"--scale", "1"}), 0);
  EXPECT_EQ(button_->calls, "");  // nothing after quit runs
  auto shot = platform::gfx::Bitmap::readPng(dataDir() / "shots" / "start.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 390);
  EXPECT_EQ(shot->height(), 844);
  EXPECT_EQ(shot->pixel(100, 130), (platform::gfx::Rgba{38, 125, 255, 255}));
  std::string views = out_.str();
  // The indentation gives the depth. The row is listed at (0, 300), its frame in window points,
  // although its frame inside the scroll view is (0, 0).
  EXPECT_NE(views.find("View (0, 0, 390, 844)\n"), std::string::npos) << views;
  EXPECT_NE(views.find("  RecordingView 'button' (20, 100, 200, 60)\n"), std::string::npos);
  EXPECT_NE(views.find("    RecordingView 'row' (0, 300, 390, 80)\n"), std::string::npos);
  EXPECT_NE(views.find("  Label (20, 200, 200, 50) \"Hello\\nthere\"\n"), std::string::npos);
}

// Neither "views" nor "wait" draws anything. The first "draw" renders the new view once. The
// second finds nothing changed. No draw creates the screenshots folder.
TEST_F(HeadlessScriptRunTest, DrawDrawsAFrameWhenAnythingChangedAndWritesNothing) {
  auto counted = std::make_shared<CountingView>();
  counted->setFrame({20, 650, 100, 100});
  root_->addSubview(counted);
  ASSERT_EQ(run("views\nwait 1\n"), 0);
  EXPECT_EQ(counted->drawings, 0) << "nothing is drawn unless asked for";
  ASSERT_EQ(run("draw\ndraw\n"), 0);
  EXPECT_EQ(counted->drawings, 1) << "the second frame had nothing new to draw";
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "shots"));
}

TEST_F(HeadlessScriptRunTest, BadScriptStopsBeforeRunningAndNamesTheLine) {
  platform::foundation::LogCapture log;
  EXPECT_EQ(run("tap 120 130\nwait 1\nbattery low\n"), 2);
  EXPECT_TRUE(log.contains("script.txt:3: battery state 'low'")) << log.lines().size();
  EXPECT_EQ(button_->calls, "");
  // x 500 is beyond the 390-point width.
  EXPECT_EQ(run("tap 500 130\n"), 2);
  EXPECT_TRUE(log.contains("script.txt:1: point 500 130 is off the 390 x 844 screen"));
}

TEST_F(HeadlessScriptRunTest, AScriptMustBeARegularFileOfAtMost16Megabytes) {
  const auto big = dataDir() / "big.txt";
  std::ofstream(big) << "wait 1\n";
  // 17 << 20 bytes is 17 MiB, padded with zeros, just over the 16 MB limit.
  std::filesystem::resize_file(big, 17u << 20);
  struct Case {
    std::filesystem::path script;
    const char* reason;
  };
  // Each case exits with status 2 and logs exactly one line, which contains its reason.
  for (const auto& c :
       {Case{dataDir(), "is a folder"}, Case{"/dev/zero", "a character device"},
        Case{big, "larger than 16 MB"}, Case{dataDir() / "none.txt", "not exist"}}) {
    platform::foundation::LogCapture log;
    EXPECT_EQ(runFile(c.script), 2) << c.script;
    ASSERT_EQ(log.lines().size(), 1u) << c.script;
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
  }
}

// The virtual clock jumps over idle time: a thousand days of waiting end at once (frame by frame
// they took hours), and what was due on the way still runs at its time.
TEST_F(HeadlessScriptRunTest, LongWaitsCostOnlyTheWorkInThem) {
  std::vector<double> fired;
  // Due at 43,243,200 s, halfway through the thousand days. It must fire once, at exactly that
  // virtual time.
  platform::foundation::DispatchQueue::main().asyncAfter(
      86400 * 500.5, [&] { fired.push_back(platform::foundation::Simulation::virtualTime()); });
  std::string script;
  for (int i = 0; i < 1000; ++i) script += "wait 86400\n";
  ASSERT_EQ(run(script + "tap 120 130\n"), 0);
  EXPECT_EQ(fired, std::vector<double>{86400 * 500.5});
  // After the jump, the clock still delivers an ordinary tap.
  EXPECT_EQ(button_->calls, "be");
  EXPECT_GE(platform::foundation::Simulation::virtualTime(), 86400.0 * 1000);
}

TEST_F(HeadlessScriptRunTest, AnAnimationStillPlaysFrameByFrame) {
  auto animation = platform::ui::LayerAnimation::basic(
      platform::ui::AnimatableProperty::opacity, {-1}, 1.0, platform::ui::TimingFunction::linear());
  bool finished = false;
  // Gets true only if the animation ran to its end.
  animation->onStop = [&](bool done) { finished = done; };
  button_->layer().addAnimation(animation, "fade");
  // The one-second animation is half done at 0.5 s. At 1.1 s it is over, so the button shows its
  // own colour again.
  ASSERT_EQ(run("wait 0.5\nscreenshot half\nwait 0.6\nscreenshot whole\n", {"--scale", "1"}), 0);
  EXPECT_TRUE(finished);
  auto half = platform::gfx::Bitmap::readPng(dataDir() / "shots" / "half.png");
  auto whole = platform::gfx::Bitmap::readPng(dataDir() / "shots" / "whole.png");
  ASSERT_TRUE(half && whole);
  EXPECT_NE(half->pixel(100, 130), whole->pixel(100, 130));  // still fading in at half time
  EXPECT_EQ(whole->pixel(100, 130), (platform::gfx::Rgba{38, 125, 255, 255}));
}

// A video playing on the screen does not hold a wait to its frames: the pictures nobody sees
// are neither decoded nor shown, the clip still ends and loops at its times, and the picture
// after the wait is the one due then.
TEST_F(HeadlessScriptRunTest, AWaitSkipsThePicturesOfAPlayingVideo) {
  auto stats = std::make_shared<FakeVideoStats>();
  auto player = platform::media::VideoPlayer::make("fake", fakeVideoOpener(30, {}, stats));
  auto layer = ui::PlayerLayer::make(player);
  layer->setFrame({0, 0, 390, 844});
  root_->layer().addSublayer(layer);
  int ends = 0;
  auto& center = platform::foundation::NotificationCenter::defaultCenter();
  // Restarts the clip at each end, so it keeps looping for the whole wait.
  auto again = center.addObserver(platform::media::VideoPlayer::kDidPlayToEnd, [&](const auto&) {
    ++ends;
    player->seekToStart();
    player->play();
  });
  platform::foundation::Simulation::runUntilIdle();
  player->play();
  ASSERT_EQ(run("wait 3600.5\ndraw\n"), 0);
  // The observer is removed before the locals it captures go out of scope.
  center.removeObserver(again);
  EXPECT_EQ(ends, 3600);  // the one-second clip looped as it does frame by frame
  EXPECT_EQ(FakeVideoDecoder::number(player->currentFrame()), 15);
  // Frame by frame the hour decoded 108,000 pictures.
  EXPECT_LT(stats->decoded, 100);
  EXPECT_LT(stats->skipped, 200);
}

TEST_F(HeadlessScriptRunTest, AScreenshotReplacesALinkNotItsTarget) {
  const auto shots = dataDir() / "shots";
  std::filesystem::create_directories(shots);
  const auto victim = dataDir() / "victim.txt";
  std::ofstream(victim) << "keep me";
  // The screenshot's file name is taken by a link to another file. The run must replace the link
  // itself and leave the linked file unchanged.
  std::filesystem::create_symlink(victim, shots / "start.png");
  ASSERT_EQ(run("screenshot start\n", {"--scale", "1"}), 0);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(shots / "start.png"));
  EXPECT_TRUE(platform::gfx::Bitmap::readPng(shots / "start.png"));
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), {}), 1);
}

TEST_F(HeadlessScriptRunTest, AMicFileOfAnImpossibleRateIsRefusedInOneLine) {
  // Keeps the simulated devices installed for the test, so the mic line reaches a microphone.
  auto device = host::SimulatedDevices::install();
  platform::media::WavFile wav;
  // A rate of 1 Hz is below the 8000 Hz minimum that the logged message names.
  wav.sampleRate = 1;
  wav.channelCount = 1;
  wav.samples.assign(24000, 0.5f);
  ASSERT_TRUE(wav.write16((dataDir() / "slow.wav").string()).ok());
  platform::foundation::LogCapture log;
  // The run still exits 0: a refused mic file is reported while the script runs, unlike script
  // errors, which stop with status 2 before anything runs.
  ASSERT_EQ(run("mic " + (dataDir() / "slow.wav").string() + "\nwait 1\n"), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("the sample rate 1 Hz is outside 8000 to 384000 Hz"),
            std::string::npos)
      << log.lines()[0];
}
