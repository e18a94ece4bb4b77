/*
 * Plays a parsed script against the application without a window. The script is read and parsed
 * whole, the runtime switches to the simulated clock, a Stage holds the root view, and
 * ScriptRunner runs the commands in order. After each command the runner settles: it runs due work
 * until idle, then lays out. Time moves only through advance. A stop signal ends the run between
 * steps with status 0; a screenshot that cannot be written ends it with 1.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <ostream>

#include "platform/foundation/Log.h"
#include "platform/foundation/QuotedText.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/HeadlessScript.h"
#include "platform/host/Hosts.h"
#include "platform/host/Stage.h"
#include "platform/host/StopSignals.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform::host {

namespace {

using foundation::Simulation;
using Kind = ScriptCommand::Kind;

// One frame at 60 per second: the clock step while layers animate, and the step of a drag.
constexpr double kFrame = 1.0 / 60;
// How long a tap's finger stays down between began and ended.
constexpr double kTapDuration = 0.05;

class ScriptRunner {
 public:
  ScriptRunner(Stage& stage, const HostOptions& options, std::ostream& out)
      : stage_(stage), options_(options), out_(out) {}

  // Returns the exit status.
  int run(const std::vector<ScriptCommand>& commands) {
    settle();
    for (const auto& c : commands) {
      // Checked before each command, and inside advance and drag, so a stop lands between steps.
      if (StopSignals::requested()) return stopped();
      line_ = c.line;
      switch (c.kind) {
        case Kind::quit:
          return 0;
        case Kind::wait: {
          // Nothing is drawn until the wait ends: videos skip the pictures in between.
          media::VideoPlayer::setWatched(false);
          advance(c.numbers[0]);
          media::VideoPlayer::setWatched(true);
          break;
        }
        case Kind::tap: {
          ui::Point p{c.numbers[0], c.numbers[1]};
          finger(ui::TouchPhase::began, p);
          advance(kTapDuration);
          finger(ui::TouchPhase::ended, p);
          break;
        }
        case Kind::drag:
          drag({c.numbers[0], c.numbers[1]}, {c.numbers[2], c.numbers[3]}, c.numbers[4]);
          break;
        case Kind::screenshot:
          if (!screenshot(c.name)) return 1;
          break;
        case Kind::draw:
          stage_.update();
          break;
        case Kind::views:
          out_ << stage_.describeViews() << std::flush;
          break;
        case Kind::type:
          type(c.text);
          break;
        case Kind::backspace:
          if (auto* field = keyboardField("backspace")) field->deleteBackward();
          break;
        default:
          device(c);
          break;
      }
      settle();
    }
    return StopSignals::requested() ? stopped() : 0;
  }

 private:
  int stopped() {
    foundation::log("Stopped by signal " + std::to_string(StopSignals::signalNumber()) +
                    " at line " + std::to_string(line_));
    return 0;
  }

  void settle() {
    Simulation::runUntilIdle();
    stage_.layout();
  }

  // Moves the virtual clock, laying out after each step as the run loop does: frame by frame
  // while a layer animates, else straight to the next due timer, so that a long wait costs time
  // in proportion to the work in it.
  void advance(double seconds) {
    // What is left is measured against a fixed end, so rounding in the steps does not add up; the
    // 1e-9 margin ends the loop on leftover rounding. Example: waiting 0.05 s while animating
    // takes three 1/60 steps.
    const double end = Simulation::virtualTime() + seconds;
    for (double left = seconds; left > 1e-9 && !StopSignals::requested();
         left = end - Simulation::virtualTime()) {
      if (stage_.root().layer().isAnimatingInSubtree()) {
        Simulation::advance(std::min(kFrame, left));
      } else {
        foundation::Runtime::runMainOnce(left);
      }
      stage_.layout();
    }
  }

  // The field that has the keyboard, or null with a log line naming the command.
  ui::TextField* keyboardField(const char* command) {
    auto* field = ui::TextField::firstResponder();
    if (!field)
      foundation::log("line " + std::to_string(line_) + ": no text field has the keyboard; '" +
                      command + "' ignored");
    return field;
  }

  // One key press per character, each through the field's filter, the run loop turning between.
  void type(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      std::size_t next = i + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      // Looked up again for each character, since a key press and the settle after it may move the
      // keyboard.
      auto* field = keyboardField("type");
      if (!field) return;
      field->insertText(text.substr(i, next - i));
      settle();
      i = next;
    }
  }

  void finger(ui::TouchPhase phase, ui::Point p) {
    stage_.finger(phase, p);
    settle();
  }

  void drag(ui::Point from, ui::Point to, double seconds) {
    finger(ui::TouchPhase::began, from);
    // Example: 0.5 s gives ceil(30) = 30 moves of 1/60 s, the finger at i/30 of the way; 0 s still
    // makes one move, straight to the end point.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
    for (int i = 1; i <= steps && !StopSignals::requested(); ++i) {
      advance(seconds / steps);
      double t = static_cast<double>(i) / steps;
      finger(ui::TouchPhase::moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    finger(ui::TouchPhase::ended, to);
  }

  bool screenshot(const std::string& name) {
    stage_.layout();
    stage_.draw();
    std::error_code ec;
    std::filesystem::create_directories(options_.screenshots, ec);
    auto path = options_.screenshots / name;
    // Written beside and renamed over the name: whatever stands there (a link included) is
    // replaced, and nothing it points to is written through.
    std::string temporary = (options_.screenshots / ("." + name + ".tmp-XXXXXX")).string();
    // mkostemp fills in the XXXXXX and creates the file, so the name is a new one; O_CLOEXEC keeps
    // the descriptor from child processes. It is closed at once because writePng is given the
    // path.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    bool written = fd >= 0;
    if (fd >= 0) ::close(fd);
    written = written && stage_.bitmap().writePng(temporary);
    written = written && ::rename(temporary.c_str(), path.c_str()) == 0;
    // After any failed step the temporary file, if one was made, is removed and the final path is
    // logged.
    if (!written) {
      if (fd >= 0) ::unlink(temporary.c_str());
      foundation::log("line " + std::to_string(line_) +
                      ": screenshot not written: " + path.string());
      return false;
    }
    return true;
  }

  void device(const ScriptCommand& c) {
    auto& hooks = SimulatedDeviceHooks::shared();
    auto unheard = [&](const char* what) {
      foundation::log("line " + std::to_string(line_) + ": nothing listens to '" + what +
                      "' on this device; ignored");
    };
    // On the system's devices these commands are logged and skipped, not errors.
    if (options_.device != DeviceKind::simulated) return unheard("the simulated device");
    switch (c.kind) {
      case Kind::battery:
        // Each hook may be unset; an unset one is logged as unheard rather than failing the run.
        return hooks.battery ? hooks.battery(c.battery) : unheard("battery");
      case Kind::accel:
        return hooks.acceleration ? hooks.acceleration(c.numbers[0], c.numbers[1], c.numbers[2])
                                  : unheard("accel");
      case Kind::cameraBrightness:
        return hooks.cameraBrightness ? hooks.cameraBrightness(c.numbers[0])
                                      : unheard("camera-brightness");
      case Kind::mic:
        return hooks.microphone ? hooks.microphone(c.file) : unheard("mic");
      case Kind::permission:
        return hooks.permission ? hooks.permission(c.permission, c.answer) : unheard("permission");
      default:
        return;
    }
  }

  Stage& stage_;
  const HostOptions& options_;
  std::ostream& out_;
  int line_ = 0;
};

}  // namespace

// A script that cannot be read or parsed exits with 2 before the clock switches or the root is
// made.
int runHeadlessHost(const HostOptions& options, const RootFactory& makeRoot, std::ostream& out) {
  const auto script = foundation::readRegularFile(options.script, foundation::kMaxTextFileBytes);
  if (script.status != foundation::RegularFileRead::Status::read) {
    foundation::log("Cannot use the script " + foundation::quoteInput(options.script.string()) +
                    ": " + script.reason);
    return 2;
  }
  ScriptContext context{options.script.filename().string(), options.script.parent_path(),
                        options.profile.screenSize};
  auto parsed = parseScript(script.bytes, context);
  if (!parsed) {
    foundation::log(parsed.error());
    return 2;
  }
  // Switched before the Stage is built and makeRoot runs.
  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  StopSignals signals;
  // Without --scale, the stage renders at 2 pixels per point.
  Stage stage(options.profile, options.scale.value_or(2), makeRoot());
  // Links are recorded, not handed to a program of the machine (set once the root is made: it
  // may have launched the application afresh).
  auto& application = ui::Application::shared();
  application.urlOpener = [&out](const std::string& url) {
    out << "open " << url << "\n" << std::flush;
    return true;
  };
  ScriptRunner runner(stage, options, out);
  int status = runner.run(*parsed);
  // Cleared because the opener holds a reference to out, which is not kept past this call.
  application.urlOpener = nullptr;
  return status;
}

}  // namespace platform::host
