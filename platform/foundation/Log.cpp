#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform::foundation {

struct LogCapture::State {
  bool echo;
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

namespace {

std::mutex& sinkMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<LogCapture::State*>& captures() {
  static auto* v = new std::vector<LogCapture::State*>;
  return *v;
}

}  // namespace

void log(std::string_view line) {
  std::lock_guard lock(sinkMutex());
  bool echo = captures().empty();
  for (auto* c : captures()) {
    std::lock_guard inner(c->mutex);
    c->lines.emplace_back(line);
    echo = echo || c->echo;
  }
  if (echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

LogCapture::LogCapture(bool echo) : state_(new State{echo, {}, {}}) {
  std::lock_guard lock(sinkMutex());
  captures().push_back(state_);
}

LogCapture::~LogCapture() {
  {
    std::lock_guard lock(sinkMutex());
    auto& v = captures();
    v.erase(std::remove(v.begin(), v.end(), state_), v.end());
  }
  delete state_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->lines.begin(), state_->lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace platform::foundation
