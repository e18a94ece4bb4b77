/*
 * Compares a bitmap with a PNG under the test folder, or rewrites that PNG instead when
 * SENTROVA_REGENERATE_GOLDENS is exactly "1".
 */
#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>

namespace {
constexpr int kTolerance = 8;             // per channel, of 255
constexpr double kMostDiffering = 0.001;  // share of pixels allowed past the tolerance
}  // namespace

::testing::AssertionResult matchesGolden(const platform::gfx::Bitmap& drawn,
                                         const std::string& name) {
  auto golden = std::filesystem::path(SENTROVA_TEST_DIR) / "golden" / (name + ".png");
  const char* regenerate = std::getenv("SENTROVA_REGENERATE_GOLDENS");
  if (regenerate && std::string(regenerate) == "1") {
    if (!drawn.writePng(golden)) return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "regenerated " << golden;
  }
  auto expected = platform::gfx::Bitmap::readPng(golden);
  if (!expected)
    return ::testing::AssertionFailure()
           << "no golden picture " << golden << " (make it with scripts/regenerate-goldens)";
  auto diff = drawn.compare(*expected, kTolerance);
  // Truncated: a 390 x 844 picture allows 329 differing pixels, and one under 1000 pixels allows
  // none.
  int allowed = static_cast<int>(drawn.width() * drawn.height() * kMostDiffering);
  // A size mismatch fails whatever the count; the drawn picture is then written to the working
  // folder for inspection.
  if (!diff.sameSize || diff.differingPixels > allowed) {
    auto actual = std::filesystem::current_path() / (name + ".actual.png");
    drawn.writePng(actual);
    return ::testing::AssertionFailure()
           << name << ": " << diff.differingPixels << " pixels differ (largest channel "
           << diff.largestChannelDifference << "); drawn picture written to " << actual;
  }
  return ::testing::AssertionSuccess();
}
