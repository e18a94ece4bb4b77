#pragma once
// Feedback generators (a tap of the vibration motor on a phone). This machine has no such motor:
// each call is recorded instead, in order, for whoever wants to check what was asked
// ("notification.prepare", "notification.error", "impact.light.prepare", "impact.light").

#include <string>
#include <vector>

namespace platform::ui {

class FeedbackRecorder {
 public:
  static std::vector<std::string> events();
  static void clear();
  static void record(std::string event);
};

class ImpactFeedbackGenerator {
 public:
  enum class Style { light, medium, heavy, soft, rigid };
  explicit ImpactFeedbackGenerator(Style style = Style::medium) : style_(style) {}
  void prepare();
  void impactOccurred();
  void impactOccurred(double intensity);

 private:
  Style style_;
};

class NotificationFeedbackGenerator {
 public:
  enum class FeedbackType { success, warning, error };
  void prepare();
  void notificationOccurred(FeedbackType type);
};

}  // namespace platform::ui
