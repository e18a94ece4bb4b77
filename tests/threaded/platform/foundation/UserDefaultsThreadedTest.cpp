/*
 * Stresses a settings store from several threads: three readers loop over two keys while the main
 * thread rewrites both 2000 times and saves from time to time, then a store opened on the same
 * file must hold the final history.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/UserDefaults.h"
#include "support/TempDir.h"

namespace pf = platform::foundation;

// Three threads read while the main thread writes and synchronises; every read sees a whole
// value that was written (never a torn one), and the sanitizer sees no race.
TEST(UserDefaultsThreaded, ConcurrentReadersWhileTheMainThreadWrites) {
  TempDir folder;
  pf::UserDefaults store(folder.path() / "settings.json");
  store.set("sensitivity", 0.0f);
  std::atomic<bool> done{false};
  std::atomic<int> badReads{0};
  std::atomic<long> reads{0};

  auto reader = [&] {
    while (!done.load()) {
      const auto value = store.value<float>("sensitivity");
      const auto history = store.value<std::vector<pf::Date>>("history");
      // A missing value counts as bad because the key is set before any reader starts; every
      // written value lies in 0 to 1, for example i = 150 gives 150 % 101 = 49, so 0.49.
      if (!value || *value < 0 || *value > 1) ++badReads;
      // Entry k of the history holds k as its time, so the last entry of any whole list equals its
      // size minus one; a partly written list would break that.
      if (history && !history->empty() &&
          history->back().timeIntervalSinceReferenceDate != double(history->size() - 1))
        ++badReads;
      ++reads;
    }
  };
  std::thread readers[] = {std::thread(reader), std::thread(reader), std::thread(reader)};

  std::vector<pf::Date> history;
  for (int i = 0; i < 2000; ++i) {
    store.set("sensitivity", float(i % 101) / 100.0f);
    history.push_back(pf::Date{double(i)});
    store.set("history", history);
    // Saves at i = 0, 100, ..., 1900 (20 times), so saving overlaps the readers.
    if (i % 100 == 0) {
      EXPECT_TRUE(store.synchronize());
    }
  }
  EXPECT_TRUE(store.synchronize());
  done = true;
  for (auto& t : readers) t.join();

  EXPECT_EQ(badReads.load(), 0);
  EXPECT_GT(reads.load(), 0);
  // A second store built on the same file must return the full 2000-entry history, so the last
  // synchronize wrote every set.
  EXPECT_EQ(pf::UserDefaults(store.filePath()).value<std::vector<pf::Date>>("history"), history);
}
