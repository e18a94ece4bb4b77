#pragma once
// The two ways the program runs: in an SDL window (the run loop in real time, the mouse as the
// finger) or headless from a script (the virtual clock and the simulated device). Each makes the
// runtime it needs, then asks `makeRoot` for the interface's root view.

#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/host/HostOptions.h"

namespace platform::ui {
class View;
}

namespace platform::host {

using RootFactory = std::function<std::shared_ptr<ui::View>()>;

// Shows the interface in a window until the window is closed; returns the exit status (1 when
// no window can be opened).
int runWindowHost(const HostOptions& options, const RootFactory& makeRoot);

// Runs the script; `views` output goes to `out`, messages to the log. Exit status 0, or 2 for a
// bad script (the message names the line), 1 when a screenshot cannot be written.
int runHeadlessHost(const HostOptions& options, const RootFactory& makeRoot, std::ostream& out);

}  // namespace platform::host
