#pragma once
// A small root screen that shows the toolkit at work (text, fonts, images, rounded and shadowed
// views, a gradient, a tappable button and a draggable card), used by the hosts until the
// application provides its own root.

#include <memory>

namespace platform::ui {
class View;
}

namespace platform::host {

std::shared_ptr<ui::View> makeToolkitShowcase();

}  // namespace platform::host
