#pragma once
// Decides, from the remote configuration, which onboarding variant a first launch shows. The
// load retries a failed attempt twice (after 2 s, then 3 s) and always ends by raising isLoaded
// on the main thread. Every log line starts with "ExperimentService: ".

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "models/OnboardingType.h"
#include "platform/foundation/Task.h"
#include "platform/outside/RemoteConfig.h"
#include "services/PostPublished.h"

namespace sentrova {

class ExperimentService {
 public:
  static constexpr const char* kOnboardingPlacementId = "main_onboarding";
  static constexpr int kMaxAttempts = 3;

  // The instance of the process, over the configured remote configuration (or the embedded one).
  static ExperimentService& shared();

  explicit ExperimentService(std::shared_ptr<platform::outside::RemoteConfig> remoteConfig);
  virtual ~ExperimentService() = default;
  ExperimentService(const ExperimentService&) = delete;
  ExperimentService& operator=(const ExperimentService&) = delete;

  // The load with its retries; run it as a detached task off the main thread.
  virtual platform::foundation::Task loadAllConfigs();
  // One attempt; true when the placement was fetched.
  virtual bool loadOnboardingConfig();
  virtual void applyOnboardingRemoteConfig(
      const platform::outside::RemoteConfigPlacement& placement);
  // Counts the attempt; true when another attempt follows, after `retryCount()` seconds.
  virtual bool retry();

  // Set by start-up before it starts the load, so that the load starts once.
  std::atomic<bool> loadingStarted{false};
  // True once the configuration is loaded or the attempts are used up; set on the main thread.
  PostPublished<bool> isLoaded{false};

  int retryCount() const { return retryCount_.load(); }
  double xTransparency() const { return xTransparency_; }
  bool showRate() const { return showRate_; }
  // Read after isLoaded turned true.
  OnboardingType onboardingType() const { return onboardingType_.load(); }
  const std::optional<platform::outside::RemoteConfigPlacement>& mainOnboarding() const {
    return mainOnboarding_;
  }

 private:
  void markLoaded();

  std::shared_ptr<platform::outside::RemoteConfig> remoteConfig_;
  std::atomic<int> retryCount_{1};
  const double xTransparency_ = 1.0;
  const bool showRate_ = true;
  std::atomic<OnboardingType> onboardingType_{OnboardingType::standartAnimated};
  std::optional<platform::outside::RemoteConfigPlacement> mainOnboarding_;  // the load's task only
};

}  // namespace sentrova
