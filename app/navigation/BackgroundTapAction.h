#pragma once
// What a tap on a presentation's background does, and which way a swipe dismisses it.

namespace sentrova {

enum class BackgroundTapAction { noAction, dismiss, passthrough };

enum class DismissSwipeDirection { default_, top, bottom, left, right };

}  // namespace sentrova
