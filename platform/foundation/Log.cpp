#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/foundation/Guarded.h"

namespace platform::foundation {

struct LogCapture::State {
  explicit State(bool echo) : echo(echo) {}
  const bool echo;
  Guarded<std::vector<std::string>> lines;
};

namespace {

// The captures alive; held while a line is written, so lines reach stderr whole and in order.
Guarded<std::vector<LogCapture::State*>>& captures() {
  static auto* v = new Guarded<std::vector<LogCapture::State*>>;
  return *v;
}

}  // namespace

void log(std::string_view line) {
  auto list = captures().lock();
  bool echo = list->empty();
  for (auto* c : *list) {
    c->lines.lock()->emplace_back(line);
    echo = echo || c->echo;
  }
  if (echo) {
    // One write a line: stderr is unbuffered, and a line that repeats ten times a second (pocket
    // mode's brightness) should not cost two system calls each time.
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stderr);
  }
}

LogCapture::LogCapture(bool echo) : state_(new State(echo)) {
  captures().lock()->push_back(state_);
}

LogCapture::~LogCapture() {
  {
    auto list = captures().lock();
    list->erase(std::remove(list->begin(), list->end(), state_), list->end());
  }
  delete state_;
}

std::vector<std::string> LogCapture::lines() const { return *state_->lines.lock(); }

bool LogCapture::contains(std::string_view text) const {
  auto lines = state_->lines.lock();
  return std::any_of(lines->begin(), lines->end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::clear() { state_->lines.lock()->clear(); }

}  // namespace platform::foundation
