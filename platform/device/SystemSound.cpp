/*
 * One process-wide map from sound identifier to play count, behind a single lock, records every
 * play; playCount reads from it and resetRecord empties it.
 */
#include "platform/device/SystemSound.h"

#include <map>

#include "platform/foundation/Guarded.h"

namespace platform::device {

namespace {

// How often each sound was played.
using Record = foundation::Guarded<std::map<std::uint32_t, std::size_t>>;

Record& record() {
  // Allocated once and never freed, so plays made during static teardown still find it.
  static auto* r = new Record();
  return *r;
}

}  // namespace

void SystemSound::play(std::uint32_t soundID) { ++(*record().lock())[soundID]; }

std::size_t SystemSound::playCount(std::uint32_t soundID) {
  auto counts = record().lock();
  const auto it = counts->find(soundID);
  return it == counts->end() ? 0 : it->second;
}

void SystemSound::resetRecord() { record().lock()->clear(); }

}  // namespace platform::device
