#pragma once
// Main-only code (views, layers, windows, controllers, the run loop's layout and drawing) checks
// that it runs on the main thread: inside a block of the main queue, or outside every queue on
// the thread that started the process (test bodies, the hosts' start-up). A block of any other
// queue, or a thread of a device or library, is not the main thread even where the simulated
// runtime runs it on the same system thread.
//
// assertMainThread() is active in debug and sanitizer builds and costs nothing otherwise.

#include <source_location>

namespace platform::foundation {

bool isMainThread();

[[noreturn]] void mainThreadCheckFailed(const std::source_location& where);

inline void assertMainThread(
    [[maybe_unused]] const std::source_location& where = std::source_location::current()) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  if (!isMainThread()) mainThreadCheckFailed(where);
#endif
}

}  // namespace platform::foundation
