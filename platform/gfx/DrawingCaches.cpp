/*
 * Holds one process-wide flag for the drawing caches, read and written with relaxed atomics.
 */
#include "platform/gfx/DrawingCaches.h"

#include <atomic>

namespace platform::gfx {

namespace {
std::atomic<bool> enabled{true};
}

bool drawingCachesEnabled() { return enabled.load(std::memory_order_relaxed); }

void setDrawingCachesEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

}  // namespace platform::gfx
