#pragma once
// The backend behind one device facade (battery, camera, microphone, ...). The host installs the
// whole set of backends at start, this machine's or the simulated ones; tests install their own.
// Until something is installed the facade works on its null backend, which answers as a device
// that is not there, and the first use says so in one line of the log:
// "<device>: no such device". Installing nullptr goes back to the null
// backend. Thread-safe.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Log.h"

namespace platform::foundation {

template <class Backend>
class BackendSlot {
 public:
  // `device` names the device in the log line; `makeNull` makes the null backend on first need.
  BackendSlot(std::string device, std::function<std::shared_ptr<Backend>()> makeNull)
      : device_(std::move(device)), makeNull_(std::move(makeNull)) {}

  // The installed backend, else the null one.
  std::shared_ptr<Backend> get() {
    bool first = false;
    std::shared_ptr<Backend> backend;
    {
      auto state = state_.lock();
      if (state->installed) return state->installed;
      if (!state->null) state->null = makeNull_();
      first = !state->told;
      state->told = true;
      backend = state->null;
    }
    if (first) log(device_ + ": no such device");
    return backend;
  }

  void install(std::shared_ptr<Backend> backend) {
    auto state = state_.lock();
    state->installed = std::move(backend);
    if (!state->installed) state->told = false;  // a device removed again is worth a line again
  }

  bool isInstalled() const { return state_.lock()->installed != nullptr; }

 private:
  struct State {
    std::shared_ptr<Backend> installed;
    std::shared_ptr<Backend> null;
    bool told = false;
  };
  const std::string device_;
  const std::function<std::shared_ptr<Backend>()> makeNull_;
  Guarded<State> state_;
};

}  // namespace platform::foundation
