#pragma once
// Checks for programmer errors: a broken precondition or invariant that no caller can recover
// from. SENTROVA_CHECK(cond, message) does nothing while cond holds; otherwise it prints the
// message, the condition and the place (file, line, function) to standard error and aborts.
// The message (anything a std::string_view can be made from) is only evaluated on failure.
// Recoverable failures (bad input, missing files, devices that fail) return a Result instead.

#include <string_view>

namespace platform::foundation {

[[noreturn]] void checkFailed(std::string_view message, const char* condition, const char* file,
                              int line, const char* function);

}  // namespace platform::foundation

#define SENTROVA_CHECK(cond, message)                                                      \
  do {                                                                                     \
    if (!(cond)) [[unlikely]] {                                                            \
      ::platform::foundation::checkFailed((message), #cond, __FILE__, __LINE__, __func__); \
    }                                                                                      \
  } while (false)
