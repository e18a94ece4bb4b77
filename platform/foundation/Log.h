#pragma once
// Console log: one line per call to standard error (UTF-8). Tests install a capture to check the
// exact texts. Thread-safe.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

void log(std::string_view line);

// While alive, every logged line is also recorded here (and, with `echo` false, not printed).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view text) const;  // some line contains text
  void clear();

  struct State;  // internal

 private:
  State* state_;
};

}  // namespace platform::foundation
