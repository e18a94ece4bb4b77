#pragma once
// The scroll view inside a page view controller (ours is the first subview of its view), so that
// a flow can switch off swiping.

#include "platform/ui/PageViewController.h"
#include "platform/ui/ScrollView.h"

namespace sentrova {

// The page view controller's view when it is a scroll view, else its first subview that is one,
// else null.
platform::ui::ScrollView* scrollView(platform::ui::PageViewController& pager);

}  // namespace sentrova
