/*
 * Turns script text into commands before anything runs. Each line is split on blanks; blank lines
 * and '#' lines are skipped. A `type` line keeps the raw rest of its line. Every other line is
 * checked against a table of command names and argument counts before its words are converted.
 * Numbers must parse whole and be finite, points must lie on the screen, durations lie in 0 to
 * 86400, screenshot names are limited to a few characters, and mic files must be regular .wav
 * files. The first bad line stops parsing with an error naming the script and the line.
 */
#include "platform/host/HeadlessScript.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "platform/foundation/QuotedText.h"
#include "platform/foundation/RegularFile.h"

namespace platform::host {

namespace {

using Kind = ScriptCommand::Kind;
using foundation::Error;
using foundation::quoteInput;
using foundation::Result;

// Waits and drags longer than this are refused: no script needs them, and the clock would take
// them whole.
constexpr double kLongestDuration = 86400;

struct Syntax {
  Kind kind;
  // The count of words after the command word.
  int arguments;
};

const std::map<std::string, Syntax, std::less<>>& commands() {
  // Built once and never freed, so it stays usable even during static destruction.
  static const auto* table = new std::map<std::string, Syntax, std::less<>>{
      {"wait", {Kind::wait, 1}},
      {"tap", {Kind::tap, 2}},
      {"drag", {Kind::drag, 5}},
      {"screenshot", {Kind::screenshot, 1}},
      {"draw", {Kind::draw, 0}},
      {"views", {Kind::views, 0}},
      {"battery", {Kind::battery, 1}},
      {"accel", {Kind::accel, 3}},
      {"camera-brightness", {Kind::cameraBrightness, 1}},
      {"mic", {Kind::mic, 1}},
      {"permission", {Kind::permission, 2}},
      {"backspace", {Kind::backspace, 0}},
      {"quit", {Kind::quit, 0}},
  };
  return *table;
}

std::optional<double> number(const std::string& word) {
  double value = 0;
  // The end check refuses trailing text and isfinite refuses what parses as infinity or NaN: "1.5"
  // passes, "1.5s" and "inf" do not.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

template <class E>
std::optional<E> choice(const std::string& word,
                        std::initializer_list<std::pair<const char*, E>> options) {
  // An exact, case-sensitive match; nothing near it counts.
  for (auto& [name, value] : options)
    if (word == name) return value;
  return std::nullopt;
}

bool safeFileName(const std::string& name) {
  // A leading dot rules out hidden names, "." and ".."; with only these characters allowed no
  // separator gets in, so the file stays in the screenshots folder.
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
      return false;
  return true;
}

// Parses one line's words into `cmd`; fails with what is wrong.
Result<void> parseLine(const std::vector<std::string>& words, const ScriptContext& context,
                       ScriptCommand& cmd) {
  // parseScript passes only lines with at least one word, so words[0] exists.
  auto it = commands().find(words[0]);
  if (it == commands().end()) return Error{"unknown command " + quoteInput(words[0])};
  cmd.kind = it->second.kind;
  int expected = it->second.arguments;
  // Example: "tap 10" fails with "takes 2 arguments, got 1".
  if (static_cast<int>(words.size()) - 1 != expected)
    return Error{quoteInput(words[0]) + " takes " + std::to_string(expected) + " argument" +
                 (expected == 1 ? "" : "s") + ", got " + std::to_string(words.size() - 1)};

  // Values are appended in word order, so the indexes below count from 0 in cmd.numbers: drag's x1
  // y1 x2 y2 seconds sit at 0 to 4.
  auto numbers = [&](std::size_t from, std::size_t count) -> Result<void> {
    for (std::size_t i = from; i < from + count; ++i) {
      auto v = number(words[i]);
      if (!v) return Error{quoteInput(words[i]) + " is not a number"};
      cmd.numbers.push_back(*v);
    }
    return {};
  };
  auto onScreen = [&](std::size_t at) -> Result<void> {
    double x = cmd.numbers[at], y = cmd.numbers[at + 1];
    // The edges count as on screen: on a 390 x 844 screen the point 390 844 passes and 390.5 844
    // does not.
    if (x < 0 || y < 0 || x > context.screen.width || y > context.screen.height) {
      std::ostringstream s;
      s << "point " << x << " " << y << " is off the " << context.screen.width << " x "
        << context.screen.height << " screen";
      return Error{s.str()};
    }
    return {};
  };
  auto duration = [&](std::size_t at) -> Result<void> {
    if (cmd.numbers[at] < 0) return Error{"a duration cannot be negative"};
    if (cmd.numbers[at] > kLongestDuration)
      return Error{"a duration cannot be longer than a day (86400)"};
    return {};
  };

  switch (cmd.kind) {
    case Kind::wait:
      if (auto e = numbers(1, 1); !e) return e;
      return duration(0);
    case Kind::tap:
      if (auto e = numbers(1, 2); !e) return e;
      return onScreen(0);
    case Kind::drag:
      if (auto e = numbers(1, 5); !e) return e;
      if (auto e = onScreen(0); !e) return e;
      if (auto e = onScreen(2); !e) return e;
      return duration(4);
    case Kind::accel:
      return numbers(1, 3);
    case Kind::cameraBrightness:
      return numbers(1, 1);
    case Kind::screenshot:
      if (!safeFileName(words[1]))
        return Error{"screenshot name " + quoteInput(words[1]) +
                     " may hold only letters, digits, '-', '_', '.'"};
      cmd.name = words[1];
      // The size check guards substr. "home" becomes "home.png"; "home.png" stays as it is.
      if (cmd.name.size() < 4 || cmd.name.substr(cmd.name.size() - 4) != ".png") cmd.name += ".png";
      return {};
    case Kind::battery: {
      auto state =
          choice<device::BatteryState>(words[1], {{"unplugged", device::BatteryState::unplugged},
                                                  {"charging", device::BatteryState::charging},
                                                  {"full", device::BatteryState::full},
                                                  {"unknown", device::BatteryState::unknown}});
      if (!state) {
        return Error{"battery state " + quoteInput(words[1]) +
                     " is not unplugged|charging|full|unknown"};
      }
      cmd.battery = *state;
      return {};
    }
    case Kind::permission: {
      auto kind = choice<PermissionKind>(words[1], {{"camera", PermissionKind::camera},
                                                    {"microphone", PermissionKind::microphone}});
      if (!kind) return Error{"permission " + quoteInput(words[1]) + " is not camera|microphone"};
      auto answer =
          choice<PermissionAnswer>(words[2], {{"granted", PermissionAnswer::granted},
                                              {"denied", PermissionAnswer::denied},
                                              {"undetermined", PermissionAnswer::undetermined}});
      if (!answer) {
        return Error{"permission answer " + quoteInput(words[2]) +
                     " is not granted|denied|undetermined"};
      }
      cmd.permission = *kind;
      cmd.answer = *answer;
      return {};
    }
    case Kind::mic: {
      std::filesystem::path file = words[1];
      // Relative to the script's folder, not to the working directory.
      if (file.is_relative()) file = context.baseDir / file;
      if (file.extension() != ".wav")
        return Error{"mic file " + quoteInput(words[1]) + " is not a .wav file"};
      // notRegularFileAt gives its own reason first; the is_regular_file check after it reports a
      // missing file.
      if (auto what = foundation::notRegularFileAt(file)) {
        return Error{"mic file " + quoteInput(file.string()) + " cannot be used: " + *what};
      }
      if (!std::filesystem::is_regular_file(file)) {
        return Error{"mic file " + quoteInput(file.string()) + " does not exist"};
      }
      cmd.file = file;
      return {};
    }
    case Kind::draw:
    case Kind::views:
    case Kind::backspace:
    // parseScript handles `type` before parseLine is reached; it is listed so the switch covers
    // every kind.
    case Kind::type:
    case Kind::quit:
      return {};
  }
  return {};
}

// The text of a `type` line: everything after the command and the blanks that follow it.
std::string typedText(const std::string& line) {
  // Example: "  type  hi there " skips the leading blanks, passes "type" and the blanks after it,
  // and returns "hi there ", trailing blank kept. A bare "type" gives empty text.
  std::size_t at = line.find_first_not_of(" \t");
  at = line.find_first_of(" \t", at);
  if (at == std::string::npos) return {};
  at = line.find_first_not_of(" \t", at);
  return at == std::string::npos ? std::string() : line.substr(at);
}

}  // namespace

foundation::Result<std::vector<ScriptCommand>> parseScript(std::string_view text,
                                                           const ScriptContext& context) {
  std::vector<ScriptCommand> out;
  int lineNumber = 0;
  std::size_t pos = 0;
  auto failure = [&](int line, const std::string& message) {
    return foundation::Error{context.scriptName + ":" + std::to_string(line) + ": " + message};
  };
  // The <= makes the text after the last newline a line, even when it is empty; a final empty line
  // is then skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNumber;
    // Drops the '\r' of CRLF line ends so it does not end up in the last word or in typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    // '#' must begin the first word; a '#' later on the line is an ordinary character.
    if (parts.empty() || parts[0].front() == '#') continue;
    ScriptCommand cmd;
    cmd.line = lineNumber;
    // Matched before parseLine because its text must not be split into words.
    if (parts[0] == "type") {
      cmd.kind = Kind::type;
      cmd.text = typedText(line);
      if (cmd.text.empty()) return failure(lineNumber, "'type' takes a text to type");
      out.push_back(std::move(cmd));
      continue;
    }
    if (auto parsedLine = parseLine(parts, context, cmd); !parsedLine) {
      return failure(lineNumber, parsedLine.error());
    }
    out.push_back(std::move(cmd));
  }
  return out;
}

}  // namespace platform::host
