#include "platform/foundation/Check.h"

#include <cstdio>
#include <cstdlib>

namespace platform::foundation {

void checkFailed(std::string_view message, const char* condition, const char* file, int line,
                 const char* function) {
  // Straight to stderr: the log may be captured, and its locks may be what broke.
  std::fprintf(stderr, "%.*s\n  check failed: %s\n  at %s:%d in %s\n",
               static_cast<int>(message.size()), message.data(), condition, file, line, function);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::foundation
