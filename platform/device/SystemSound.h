#pragma once
// System sounds by identifier. This platform has no vibration motor and no system sound set:
// playing one is recorded (how often each identifier was played), nothing sounds. Thread-safe.

#include <cstddef>
#include <cstdint>

namespace platform::device {

class SystemSound {
 public:
  static constexpr std::uint32_t kVibrate = 4095;

  static void play(std::uint32_t soundID);
  static std::size_t playCount(std::uint32_t soundID);
  static void resetRecord();
};

}  // namespace platform::device
