#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/HeadlessScript.h"
#include "platform/host/Hosts.h"
#include "platform/host/Stage.h"
#include "platform/ui/Application.h"

namespace platform::host {

namespace {

using foundation::Simulation;
using Kind = ScriptCommand::Kind;

constexpr double kFrame = 1.0 / 60;
constexpr double kTapDuration = 0.05;

class ScriptRunner {
 public:
  ScriptRunner(Stage& stage, const HostOptions& options, std::ostream& out)
      : stage_(stage), options_(options), out_(out) {}

  // Returns the exit status.
  int run(const std::vector<ScriptCommand>& commands) {
    settle();
    for (const auto& c : commands) {
      line_ = c.line;
      switch (c.kind) {
        case Kind::quit:
          return 0;
        case Kind::wait:
          advance(c.numbers[0]);
          break;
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
        case Kind::views:
          out_ << stage_.describeViews() << std::flush;
          break;
        default:
          device(c);
          break;
      }
      settle();
    }
    return 0;
  }

 private:
  void settle() {
    Simulation::runUntilIdle();
    stage_.layout();
  }

  // Moves the virtual clock frame by frame, laying out after each frame as the run loop does.
  void advance(double seconds) {
    while (seconds > 1e-9) {
      double step = std::min(kFrame, seconds);
      Simulation::advance(step);
      stage_.layout();
      seconds -= step;
    }
  }

  void finger(ui::TouchPhase phase, ui::Point p) {
    stage_.finger(phase, p);
    settle();
  }

  void drag(ui::Point from, ui::Point to, double seconds) {
    finger(ui::TouchPhase::began, from);
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
    for (int i = 1; i <= steps; ++i) {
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
    if (!stage_.bitmap().writePng(path)) {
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
    if (options_.device != DeviceKind::simulated) return unheard("the simulated device");
    switch (c.kind) {
      case Kind::battery:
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

int runHeadlessHost(const HostOptions& options, const RootFactory& makeRoot, std::ostream& out) {
  std::ifstream file(options.script);
  if (!file) {
    foundation::log("Cannot read the script " + options.script.string());
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  ScriptContext context{options.script.filename().string(), options.script.parent_path(),
                        options.profile.screenSize};
  auto parsed = parseScript(text.str(), context);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    foundation::log(describe(*error, context));
    return 2;
  }
  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  // Links are recorded, not handed to a program of the machine.
  auto& application = ui::Application::shared();
  application.urlOpener = [&out](const std::string& url) {
    out << "open " << url << "\n" << std::flush;
    return true;
  };
  Stage stage(options.profile, options.scale.value_or(2), makeRoot());
  ScriptRunner runner(stage, options, out);
  int status = runner.run(std::get<std::vector<ScriptCommand>>(parsed));
  application.urlOpener = nullptr;
  return status;
}

}  // namespace platform::host
