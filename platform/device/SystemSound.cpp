#include "platform/device/SystemSound.h"

#include <map>
#include <mutex>

namespace platform::device {

namespace {

struct Record {
  std::mutex mutex;
  std::map<std::uint32_t, std::size_t> counts;
};

Record& record() {
  static auto* r = new Record();
  return *r;
}

}  // namespace

void SystemSound::play(std::uint32_t soundID) {
  std::lock_guard lock(record().mutex);
  ++record().counts[soundID];
}

std::size_t SystemSound::playCount(std::uint32_t soundID) {
  std::lock_guard lock(record().mutex);
  const auto it = record().counts.find(soundID);
  return it == record().counts.end() ? 0 : it->second;
}

void SystemSound::resetRecord() {
  std::lock_guard lock(record().mutex);
  record().counts.clear();
}

}  // namespace platform::device
