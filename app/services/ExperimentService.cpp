/*
 * Loads the onboarding placement from the remote configuration and turns its "onboarding_type"
 * member into the variant to show. loadAllConfigs drives the loop. Each pass calls
 * loadOnboardingConfig, which fetches the placement, keeps it and hands it to
 * applyOnboardingRemoteConfig. On failure, retry counts the attempt and the task sleeps before the
 * next pass. However the loop ends, markLoaded raises isLoaded on the main queue, so readers wait
 * for that flag before reading onboardingType.
 */
#include "services/ExperimentService.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QuotedText.h"
#include "services/ServiceSettings.h"

namespace sentrova {

using platform::foundation::DispatchQueue;
using platform::foundation::Task;

namespace {
void say(const std::string& line) { platform::foundation::log("ExperimentService: " + line); }
}  // namespace

// The instance is heap-allocated once and never deleted, so the reference stays valid through
// static destruction.
ExperimentService& ExperimentService::shared() {
  static auto* instance = new ExperimentService(platform::outside::RemoteConfig::make(
      ServiceSettings::value(ServiceSettings::kRemoteConfigURL),
      platform::foundation::Bundle::main().resourcePath() / "remote-config.json"));
  return *instance;
}

ExperimentService::ExperimentService(std::shared_ptr<platform::outside::RemoteConfig> remoteConfig)
    : remoteConfig_(std::move(remoteConfig)) {}

Task ExperimentService::loadAllConfigs() {
  while (true) {
    if (loadOnboardingConfig()) {
      say("All configs loaded successfully");
      markLoaded();
      co_return;
    }
    // retryCount_ starts at 1, so failed passes sleep 2 s and then 3 s. The third failure makes
    // the count 4, which is beyond kMaxAttempts, and retry has then already raised isLoaded.
    if (!retry()) co_return;
    co_await platform::foundation::sleepFor(retryCount());
  }
}

bool ExperimentService::loadOnboardingConfig() {
  auto result = remoteConfig_->placement(kOnboardingPlacementId);
  if (!result) {
    say("Error loading onboarding config: " + result.error());
    return false;
  }
  mainOnboarding_ = std::move(result).value();
  applyOnboardingRemoteConfig(*mainOnboarding_);
  say("Onboarding config loaded");
  return true;
}

void ExperimentService::applyOnboardingRemoteConfig(
    const platform::outside::RemoteConfigPlacement& placement) {
  if (!placement.remoteConfig || !placement.remoteConfig->is_object()) {
    say("No remote config in onboarding");
    return;
  }
  const auto value = placement.remoteConfig->find("onboarding_type");
  if (value == placement.remoteConfig->end()) return;
  const auto type =
      value->is_string() ? onboardingTypeNamed(value->get_ref<const std::string&>()) : std::nullopt;
  // A non-text value or an unrecognised name stores standartAnimated. Non-text values are logged
  // as compact JSON with invalid UTF-8 replaced. A missing config or a missing member leaves the
  // stored type unchanged.
  if (!type) {
    const std::string named =
        value->is_string() ? value->get<std::string>()
                           : value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    say("Unknown onboarding type " + platform::foundation::quoteInput(named) +
        "; the default is used");
  }
  onboardingType_.store(type.value_or(OnboardingType::standartAnimated));
}

bool ExperimentService::retry() {
  const int count = retryCount_.fetch_add(1) + 1;
  if (count > kMaxAttempts) {
    say("Max retries reached, using defaults");
    markLoaded();
    return false;
  }
  say("Retry " + std::to_string(count) + " in " + std::to_string(count) + " seconds");
  return true;
}

void ExperimentService::markLoaded() {
  DispatchQueue::main().async([this] { isLoaded.setWrappedValue(true); });
}

}  // namespace sentrova
