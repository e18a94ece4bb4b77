#pragma once
// The application's user-visible texts: translations downloaded page by page from the
// translation service at launch, with the application's own string table as fallback.
// `localized(key)` is the one text lookup of the application; it runs on the main thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Publisher.h"

namespace sentrova {

class LocalizationManager : public std::enable_shared_from_this<LocalizationManager> {
 public:
  struct Translation {
    std::optional<std::string> key;
    std::optional<std::string> namespace_;  // JSON member "namespace"
    std::optional<std::string> language;
    std::optional<std::string> text;
    std::optional<std::string> reviewStatus;
    std::optional<std::string> lastModifiedAt;
  };

  struct TranslationResponse {
    std::vector<Translation> data;
    // One page of the wire format; nullopt (with `error` set) when the page is unreadable.
    static std::optional<TranslationResponse> decode(std::string_view body, std::string* error);
  };

  struct Configuration {
    std::string apiKey;   // the service's access token; never logged
    std::string baseURL;  // the translations endpoint, ".../api/v2/translations"; may be empty
    std::vector<std::string> preferredLanguages;
    platform::foundation::HttpClient* http = nullptr;  // default: the shared client
    // The application's own text for a key (default: the main string table).
    std::function<std::string(std::string_view)> resourceString;
    // Bounds of one download: it stops after this many pages, and `isLoaded` is raised this many
    // seconds after the start with what has arrived by then (a page still in flight is dropped).
    int maxPages = 200;
    double maxSeconds = 30;
  };

  static constexpr int kPageSize = 500;
  static constexpr double kRequestTimeout = 5.0;
  static constexpr const char* kTokenHeader = "X-SimpleLocalize-Token";

  // The instance of the process (main thread); the first use reads the service settings, fixes
  // the language and starts the download.
  static LocalizationManager& shared();
  // Makes `manager` the instance of the process before the first use of shared() (tests and
  // hosts that bring their own translation source). Main thread.
  static void installShared(std::shared_ptr<LocalizationManager> manager);

  // A manager over `configuration` that starts its download at once (page 0, size 500).
  static std::shared_ptr<LocalizationManager> create(Configuration configuration);

  virtual ~LocalizationManager() = default;

  std::string localized(std::string_view key) const;
  virtual bool hasTranslationsForCurrentLanguage() const;
  virtual bool isLoaded() const { return isLoaded_.value(); }
  // Tells a new subscriber the current value, then every change; changes happen on the main
  // thread.
  platform::foundation::Published<bool>& isLoadedPublisher() { return isLoaded_; }

  // Fetches one page and, through the answer, the following ones; `completion` runs on the main
  // thread after the last page.
  void fetchTranslations(int page, int size, std::function<void()> completion);

  const std::string& languageCode() const { return languageCode_; }
  const std::vector<Translation>& translations() const { return translations_; }

 protected:
  explicit LocalizationManager(Configuration configuration);

 private:
  void handleTranslationsResponse(
      platform::foundation::Result<platform::foundation::HttpResponse> response, int size,
      std::function<void()> completion);
  void setLoaded();                                // main thread; only the first call counts
  void appendPage(std::vector<Translation> page);  // main thread
  void stopAtTheCap();                             // main thread

  Configuration configuration_;
  std::string languageCode_;
  std::vector<Translation> translations_;
  // Kept with every append, so that a lookup does not scan the list: whether any translation is
  // in the device language, and the position of the first one of each key in that language.
  bool hasCurrentLanguage_ = false;
  std::unordered_map<std::string, std::size_t> firstOfKey_;
  platform::foundation::Published<bool> isLoaded_{false};
  int page_ = 0;  // the chain's page counter
  // Set on the main thread when the time cap ends the download; the chain then stops and drops
  // what it still receives.
  std::atomic<bool> stopped_{false};
};

}  // namespace sentrova
