/*
 * Keeps the process-wide audio backend choice in an atomic, where -1 means none chosen; until
 * use() stores one, kind() follows the runtime: simulated runtime to simulated, otherwise machine.
 */
#include "platform/media/AudioBackend.h"

#include <atomic>

#include "platform/foundation/Runtime.h"

namespace platform::media {

namespace {
std::atomic<int> chosen{-1};
}

void AudioBackend::use(Kind kind) { chosen = int(kind); }

AudioBackend::Kind AudioBackend::kind() {
  int k = chosen.load();
  if (k >= 0) return Kind(k);
  return foundation::Runtime::kind() == foundation::RuntimeKind::simulated ? Kind::simulated
                                                                           : Kind::machine;
}

}  // namespace platform::media
