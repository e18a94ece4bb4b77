/*
 * Generators append event strings to one process-wide list held behind a lock. events() returns a
 * snapshot copy and clear() empties it. Impact strings read "impact.<style>", optionally followed
 * by ".prepare" or "@<intensity>"; notification strings read "notification.<type>", or
 * "notification.prepare".
 */
#include "platform/ui/FeedbackGenerator.h"

#include "platform/foundation/Guarded.h"

namespace platform::ui {

namespace {
using Recording = foundation::Guarded<std::vector<std::string>>;
Recording& recording() {
  // Never deleted, so recording stays usable during static destruction.
  static auto* r = new Recording();
  return *r;
}
const char* styleName(ImpactFeedbackGenerator::Style style) {
  switch (style) {
    case ImpactFeedbackGenerator::Style::light:
      return "light";
    case ImpactFeedbackGenerator::Style::medium:
      return "medium";
    case ImpactFeedbackGenerator::Style::heavy:
      return "heavy";
    case ImpactFeedbackGenerator::Style::soft:
      return "soft";
    case ImpactFeedbackGenerator::Style::rigid:
      return "rigid";
  }
  // Reached only for a value outside the enumerators, for example one made by a cast.
  return "medium";
}
const char* typeName(NotificationFeedbackGenerator::FeedbackType type) {
  switch (type) {
    case NotificationFeedbackGenerator::FeedbackType::success:
      return "success";
    case NotificationFeedbackGenerator::FeedbackType::warning:
      return "warning";
    case NotificationFeedbackGenerator::FeedbackType::error:
      return "error";
  }
  return "error";
}
}  // namespace

// Copies under the lock, so later records do not change the caller's vector.
std::vector<std::string> FeedbackRecorder::events() { return *recording().lock(); }

void FeedbackRecorder::clear() { recording().lock()->clear(); }

void FeedbackRecorder::record(std::string event) {
  recording().lock()->push_back(std::move(event));
}

void ImpactFeedbackGenerator::prepare() {
  FeedbackRecorder::record(std::string("impact.") + styleName(style_) + ".prepare");
}

void ImpactFeedbackGenerator::impactOccurred() {
  FeedbackRecorder::record(std::string("impact.") + styleName(style_));
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
  FeedbackRecorder::record(std::string("impact.") + styleName(style_) + "@" +
                           std::to_string(intensity));
}

// Prepare names no feedback type, unlike notificationOccurred.
void NotificationFeedbackGenerator::prepare() { FeedbackRecorder::record("notification.prepare"); }

void NotificationFeedbackGenerator::notificationOccurred(FeedbackType type) {
  FeedbackRecorder::record(std::string("notification.") + typeName(type));
}

}  // namespace platform::ui
