// Camera frames on real threads: a camera thread reads pictures into its few buffers in turn
// while a frame queue reads the frames it was handed, as the Linux camera and pocket mode do.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/media/PictureBuffer.h"

using platform::foundation::DispatchQueue;
using platform::media::PictureBuffer;
using platform::media::PictureBuffers;

namespace {

// A buffer goes back to the camera only when no frame holds it: what a frame queue reads is the
// picture it was handed, never the next one written over it.
TEST(CameraFramesThreaded, BuffersAreWrittenAgainOnlyAfterTheirFramesAreRead) {
  constexpr int kFrames = 300;
  constexpr std::size_t kSize = 4096;
  auto queue = DispatchQueue::makeSerial("test.frames");
  PictureBuffers buffers(kSize);
  std::atomic<int> intact{0};
  std::atomic<int> handled{0};
  std::mutex mutex;
  std::condition_variable allHandled;
  for (int i = 0; i < kFrames; ++i) {
    PictureBuffer picture = buffers.take();
    std::memset(picture.data(), i & 0xFF, kSize);
    // Some frames are held a little longer, as a frame queue that is busy.
    queue->async([picture = std::move(picture), i, &intact, &handled, &mutex, &allHandled] {
      if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      bool same = true;
      for (std::size_t b = 0; b < kSize; ++b) same = same && picture.data()[b] == (i & 0xFF);
      if (same) intact.fetch_add(1);
      std::lock_guard lock(mutex);
      if (handled.fetch_add(1) + 1 == kFrames) allHandled.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(allHandled.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return handled.load() == kFrames; }));
  EXPECT_EQ(intact.load(), kFrames);
}

}  // namespace
