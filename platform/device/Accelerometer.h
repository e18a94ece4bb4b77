#pragma once
// The accelerometer, as a motion manager: each instance samples the device's acceleration (in g)
// at its update interval and hands every sample to a handler on the queue it was given. The
// device itself is a source shared by every instance, installed by the host: the IIO sensor on
// Linux, or the simulated device's fed samples. Without one there is no accelerometer.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Guarded.h"

namespace platform::device {

struct Acceleration {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct AccelerometerData {
  Acceleration acceleration;
  double timestamp = 0;  // monotonic seconds
};

class AccelerometerSource {
 public:
  virtual ~AccelerometerSource() = default;
  virtual bool isAvailable() = 0;
  // The acceleration now, in g; absent when the sensor gave no reading.
  virtual std::optional<Acceleration> read() = 0;
};

class Accelerometer {
 public:
  // The device's sensor, as installed (nullptr: none).
  static std::shared_ptr<AccelerometerSource> source();
  static void use(std::shared_ptr<AccelerometerSource> source);

  Accelerometer() = default;
  ~Accelerometer();
  Accelerometer(const Accelerometer&) = delete;
  Accelerometer& operator=(const Accelerometer&) = delete;

  bool isAccelerometerAvailable() const;
  void setAccelerometerUpdateInterval(double seconds);
  double accelerometerUpdateInterval() const;

  // A sample without data (the sensor failed to read) comes as absent.
  using Handler = std::function<void(const std::optional<AccelerometerData>& data)>;
  // Starts sampling on `queue` (which must outlive the updates); a running start is replaced.
  // Does nothing when no accelerometer is available.
  void startAccelerometerUpdates(foundation::DispatchQueue& queue, Handler handler);
  void stopAccelerometerUpdates();
  bool isAccelerometerActive() const;

 private:
  struct Updates;
  struct State {
    double interval = 0.1;
    std::shared_ptr<Updates> updates;
  };
  foundation::Guarded<State> state_;
};

}  // namespace platform::device
