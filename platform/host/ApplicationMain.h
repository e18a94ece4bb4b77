#pragma once
// The process entry of an application: reads the command line, starts the window host or the
// headless host, and has the application launch with the delegate the factory makes (which
// connects the scene whose delegate makes the window the host shows). The scene delegates are
// registered with Application::registerSceneConfiguration before this is called. Returns the
// process's exit status.

#include <functional>
#include <memory>

#include "platform/ui/Application.h"

namespace platform::host {

int applicationMain(int argc, char** argv,
                    const std::function<std::shared_ptr<ui::ApplicationDelegate>()>& makeDelegate);

}  // namespace platform::host
