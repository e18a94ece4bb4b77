#pragma once
// Embedding a child screen, and the first window and its safe area.

#include <memory>
#include <string_view>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace sentrova {

// Makes `child` a child of `parent`, sizes its view to the container's bounds, puts it on top of
// the container's subviews and tells the child it moved to the parent. Nothing is removed.
void embedChild(platform::ui::ViewController& parent,
                const std::shared_ptr<platform::ui::ViewController>& child,
                platform::ui::View& container);

// The first window of the application's first window scene; null before there is one.
platform::ui::Window* firstWindow();
// The top of the first window's safe area. Layout that needs it runs only once the application
// has a window: without one the program stops, naming `who`.
double firstWindowSafeAreaTop(std::string_view who);

}  // namespace sentrova
