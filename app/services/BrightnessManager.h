#pragma once
// Sets the brightness of the application's window (0 dark to 1; larger values are full).

namespace sentrova {

class BrightnessManager {
 public:
  BrightnessManager() = delete;
  static void setBrightness(double value);       // on the main thread
  static void setBrightnessAsync(double value);  // from anywhere: on the main queue, later
};

}  // namespace sentrova
