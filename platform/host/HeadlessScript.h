#pragma once
// The headless host's script: one command per line, read whole before anything runs, so that a
// bad line stops the run before it starts.
//
//   wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 SECONDS | screenshot NAME | draw | views
//   battery unplugged|charging|full|unknown | accel X Y Z | camera-brightness V | mic FILE.wav
//   permission camera|microphone granted|denied|undetermined | type TEXT | backspace | quit
//
// `draw` draws a frame as the window host does (when anything changed since the last one) and
// writes nothing. `type` takes the rest of its line as the text (blanks inside it included), each
// character one key press on the field that has the keyboard; `backspace` deletes one character
// there. Points are window points and must lie on the screen; durations lie between 0 and a day;
// blank lines and lines starting with '#' are skipped. A relative mic file is taken from the
// script's folder. Messages quote at most 80 characters of a bad word, control bytes escaped.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/host/SimulatedDeviceHooks.h"
#include "platform/ui/Geometry.h"

namespace platform::host {

struct ScriptCommand {
  enum class Kind {
    wait,
    tap,
    drag,
    screenshot,
    draw,
    views,
    battery,
    accel,
    cameraBrightness,
    mic,
    permission,
    type,
    backspace,
    quit
  };
  Kind kind = Kind::quit;
  int line = 0;
  // wait: seconds; tap: x y; drag: x1 y1 x2 y2 seconds; accel: x y z; camera-brightness: value.
  std::vector<double> numbers;
  std::string name;            // screenshot file name (ends in .png)
  std::string text;            // type
  std::filesystem::path file;  // mic
  device::BatteryState battery = device::BatteryState::unknown;
  PermissionKind permission = PermissionKind::camera;
  PermissionAnswer answer = PermissionAnswer::undetermined;
};

struct ScriptContext {
  std::string scriptName = "script";  // for messages: "<scriptName>:<line>: ..."
  std::filesystem::path baseDir;      // relative files are found here
  ui::Size screen{390, 844};          // points outside are refused
};

// The commands, or the first bad line's error as "<scriptName>:<line>: <message>".
foundation::Result<std::vector<ScriptCommand>> parseScript(std::string_view text,
                                                           const ScriptContext& context);

}  // namespace platform::host
