#pragma once
// Embedding a child screen, and the search for the screen on top of everything shown.

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

// Makes `child` a child of `parent`, sizes its view to the container's bounds, puts it on top of
// the container's subviews and tells the child it moved to the parent. Nothing is removed.
void embedChild(platform::ui::ViewController& parent,
                const std::shared_ptr<platform::ui::ViewController>& child,
                platform::ui::View& container);

// The screen on top of everything shown in the key window: down through presented screens,
// navigation stacks and root containers; null without a key window.
platform::ui::ViewController* topViewController();

}  // namespace sentrova
