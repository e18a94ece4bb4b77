/*
 * Moves or shrinks a presented frame by how far its bottom, plus a margin, reaches past the
 * keyboard's top edge.
 */
#include "navigation/KeyboardTranslationType.h"

#include <algorithm>

#include "platform/ui/DeviceProfile.h"

namespace sentrova {

namespace ui = platform::ui;

ui::Rect translatedFrame(KeyboardTranslationType type, double keyboardHeight,
                         ui::Rect presentedFrame) {
  constexpr double kMargin = 20;
  const double screen = ui::DeviceProfile::current().screenSize.height;
  const double keyboardTop = screen - keyboardHeight;
  const double y = presentedFrame.y(), h = presentedFrame.height();
  const double margin = y + h == screen ? 0 : kMargin;
  // For example, a screen 800 high with a 300-point keyboard has its keyboard top at 500; a frame
  // at y 400, height 200, off the bottom gives overlap 400+200+20-500 = 120, so `moveUp` puts it
  // at y 280.
  const double overlap = y + h + margin - keyboardTop;
  ui::Rect frame = presentedFrame;
  if (type == KeyboardTranslationType::none || overlap <= 0) return frame;
  if (type == KeyboardTranslationType::moveUp) {
    frame.origin.y = y - overlap;
    return frame;
  }
  // `stickToTop` and `compress` stop at the 20-point top margin, and `compress` then fits the
  // height between the margins above the keyboard.
  const bool atTop = y - overlap <= kMargin;
  frame.origin.y = atTop ? kMargin : y - overlap;
  if (type == KeyboardTranslationType::compress && atTop)
    frame.size.height = std::max(keyboardTop - 2 * kMargin, 0.0);
  return frame;
}

}  // namespace sentrova
