/*
 * Downloads translations as a chain of pages from the translation service and answers text lookups
 * from them, falling back to the application's string table. create builds the manager under a
 * shared_ptr, starts fetchTranslations at page 0 and arms a timer that calls stopAtTheCap after
 * maxSeconds. Each response goes through handleTranslationsResponse, which decodes it, queues the
 * page for appendPage on the main queue, and then either fetches the next page or ends. Every
 * ending goes through setLoaded, and stopped_ makes the chain ignore anything arriving after the
 * cap.
 */
#include "services/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/JsonParse.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStringTable.h"
#include "platform/foundation/Log.h"
#include "services/NumberText.h"
#include "services/ServiceSettings.h"

namespace sentrova {

using platform::foundation::DispatchQueue;
using platform::foundation::HttpClient;
using platform::foundation::HttpRequest;
using platform::foundation::HttpResponse;
using platform::foundation::log;
using platform::foundation::Result;

namespace {

// Reads one optional text member: absent or null leaves it absent; any other non-text value
// makes the page unreadable.
bool readText(const nlohmann::json& object, const char* name, std::optional<std::string>& out,
              std::string* error) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    if (error) *error = std::string("member \"") + name + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Shorter input comes back whole: "en-US" gives "en" and "e" gives "e".
std::string_view firstTwo(std::string_view text) { return text.substr(0, 2); }

void replaceEscapedLineBreaks(std::string& text) {
  // Skips the copy when the text holds no backslash-n pair.
  if (text.find("\\n") == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by n becomes a newline, and other backslashes stay. For backslash,
    // backslash, n, the first backslash is kept and the second pair becomes a newline.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  text = std::move(out);
}

}  // namespace

std::optional<LocalizationManager::TranslationResponse>
LocalizationManager::TranslationResponse::decode(std::string_view body, std::string* error) {
  const auto parsed = platform::foundation::parseJson(body);
  if (!parsed) {
    if (error) *error = "The data is " + parsed.error() + ".";
    return std::nullopt;
  }
  const nlohmann::json& document = *parsed;
  if (!document.is_object()) {
    if (error) *error = "The answer is not a JSON object.";
    return std::nullopt;
  }
  const auto data = document.find("data");
  if (data == document.end() || !data->is_array()) {
    if (error) *error = "The member \"data\" is missing or not a list.";
    return std::nullopt;
  }
  TranslationResponse response;
  response.data.reserve(data->size());
  for (const auto& item : *data) {
    if (!item.is_object()) {
      if (error) *error = "A translation is not a JSON object.";
      return std::nullopt;
    }
    Translation t;
    // One unreadable member in any item rejects the whole page, and the error text from readText
    // names that member.
    if (!readText(item, "key", t.key, error) || !readText(item, "namespace", t.namespace_, error) ||
        !readText(item, "language", t.language, error) || !readText(item, "text", t.text, error) ||
        !readText(item, "reviewStatus", t.reviewStatus, error) ||
        !readText(item, "lastModifiedAt", t.lastModifiedAt, error)) {
      return std::nullopt;
    }
    response.data.push_back(std::move(t));
  }
  return response;
}

namespace {

// The instance of the process; kept for the life of the process once made.
std::shared_ptr<LocalizationManager>& sharedInstance() {
  // A heap-held shared_ptr that is never deleted, so the installed instance is not released at
  // exit.
  static auto* instance = new std::shared_ptr<LocalizationManager>();
  return *instance;
}

}  // namespace

void LocalizationManager::installShared(std::shared_ptr<LocalizationManager> manager) {
  sharedInstance() = std::move(manager);
}

LocalizationManager& LocalizationManager::shared() {
  auto& instance = sharedInstance();
  if (!instance) {
    Configuration configuration;
    configuration.apiKey = ServiceSettings::value(ServiceSettings::kTranslationsToken).value_or("");
    if (auto address = ServiceSettings::value(ServiceSettings::kTranslationsURL)) {
      while (!address->empty() && address->back() == '/') address->pop_back();
      configuration.baseURL = *address + "/api/v2/translations";
    }
    configuration.preferredLanguages = platform::foundation::Locale::preferredLanguages();
    instance = create(std::move(configuration));
  }
  return *instance;
}

std::shared_ptr<LocalizationManager> LocalizationManager::create(Configuration configuration) {
  // The constructor is protected, which rules out make_shared. The fetch must follow construction
  // because it relies on weak_from_this, which stays empty until a shared_ptr owns the object.
  std::shared_ptr<LocalizationManager> manager(new LocalizationManager(std::move(configuration)));
  manager->fetchTranslations(0, kPageSize, nullptr);
  std::weak_ptr<LocalizationManager> weak = manager;
  // The weak capture lets a released manager skip the cap instead of being kept alive by the
  // timer.
  DispatchQueue::main().asyncAfter(manager->configuration_.maxSeconds, [weak] {
    if (auto self = weak.lock()) self->stopAtTheCap();
  });
  return manager;
}

LocalizationManager::LocalizationManager(Configuration configuration)
    : configuration_(std::move(configuration)) {
  if (!configuration_.http) configuration_.http = &HttpClient::shared();
  if (!configuration_.resourceString) {
    configuration_.resourceString = [](std::string_view key) {
      return platform::foundation::LocalizedStringTable::main().localizedString(key);
    };
  }
  const auto& languages = configuration_.preferredLanguages;
  // Only the first two characters of the first preferred language are kept, so "fr-CA" matches
  // translations in "fr" and "fr-FR". An empty language list means "en".
  languageCode_ = languages.empty() ? "en" : std::string(firstTwo(languages.front()));
}

bool LocalizationManager::hasTranslationsForCurrentLanguage() const { return hasCurrentLanguage_; }

void LocalizationManager::appendPage(std::vector<Translation> page) {
  for (Translation& t : page) {
    if (t.language && firstTwo(*t.language) == languageCode_) {
      hasCurrentLanguage_ = true;
      // translations_.size() is read before the push below, so it is the index this element
      // receives, and try_emplace keeps the earliest index when a key repeats. Translations in
      // other languages are stored but never indexed.
      if (t.key) firstOfKey_.try_emplace(*t.key, translations_.size());  // the first one wins
    }
    translations_.push_back(std::move(t));
  }
}

std::string LocalizationManager::localized(std::string_view key) const {
  // With no translation in the device language, the table text is returned as is, without the
  // line-break replacement applied below.
  if (!hasTranslationsForCurrentLanguage()) return configuration_.resourceString(key);
  const auto found = firstOfKey_.find(std::string(key));
  const Translation* translation =
      found == firstOfKey_.end() ? nullptr : &translations_[found->second];
  std::string result =
      translation && translation->text ? *translation->text : configuration_.resourceString(key);
  replaceEscapedLineBreaks(result);
  return result;
}

void LocalizationManager::setLoaded() {
  // Only the false-to-true change is published, so subscribers see one change however many endings
  // call this.
  if (!isLoaded_.value()) isLoaded_.set(true);
}

void LocalizationManager::stopAtTheCap() {
  // A download that already finished is left alone. Otherwise the flag stops the chain and
  // whatever has arrived is kept. With the default 30 seconds, the log reads "after 30.0 s".
  if (isLoaded_.value()) return;
  stopped_ = true;
  log("Translations download stopped after " + numberText(configuration_.maxSeconds) + " s with " +
      std::to_string(translations_.size()) + " translations");
  setLoaded();
}

void LocalizationManager::fetchTranslations(int page, int size, std::function<void()> completion) {
  if (stopped_) return;
  // handleTranslationsResponse reads page_ to pick the next page. The chain issues the next
  // request only from a response, so one page is in flight at a time.
  page_ = page;
  std::weak_ptr<LocalizationManager> weakSelf = weak_from_this();
  const std::string url =
      configuration_.baseURL + "?page=" + std::to_string(page) + "&size=" + std::to_string(size);
  if (!HttpClient::isValidURL(url)) {
    log(configuration_.baseURL.empty()
            ? "No translation service is configured: the application's own texts are used."
            : "Invalid URL");
    // This ending also goes through setLoaded on the main queue, so isLoaded still turns true for
    // listeners.
    DispatchQueue::main().async([weakSelf] {
      if (auto self = weakSelf.lock()) self->setLoaded();
    });
    return;
  }
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kRequestTimeout;
  // A page still coming in when the download's time is up is dropped: it ends by then too.
  request.deadlineSeconds = configuration_.maxSeconds;
  request.headers.emplace_back(kTokenHeader, configuration_.apiKey);
  request.carriesCredentials = true;
  configuration_.http->send(
      std::move(request), [weakSelf, size, completion](Result<HttpResponse> response) {
        if (auto self = weakSelf.lock()) {
          self->handleTranslationsResponse(std::move(response), size, completion);
        }
      });
}

void LocalizationManager::handleTranslationsResponse(Result<HttpResponse> response, int size,
                                                     std::function<void()> completion) {
  // A response arriving after the time cap is dropped, so neither translations_ nor isLoaded
  // changes once stopped.
  if (stopped_) return;
  std::weak_ptr<LocalizationManager> weakSelf = weak_from_this();
  // Each ending is logged first, then the flag is raised on the main thread.
  auto finish = [weakSelf](std::function<void()> then) {
    DispatchQueue::main().async([weakSelf, then = std::move(then)] {
      if (auto self = weakSelf.lock()) self->setLoaded();
      if (then) then();
    });
  };
  if (!response) {
    log("Error fetching translations: " +
        (response.error().empty() ? std::string("Unknown error") : response.error()));
    finish(nullptr);
    return;
  }
  std::string error;
  auto decoded = TranslationResponse::decode(response->body, &error);
  if (!decoded) {
    log("Failed to parse translations: " + error);
    finish(nullptr);
    return;
  }
  const bool empty = decoded->data.empty();
  if (!empty) {
    // The page is moved into a main-queue block because translations_ and the index are touched
    // only there. It is queued ahead of any finish block that this response posts.
    DispatchQueue::main().async([weakSelf, page = std::move(decoded->data)]() mutable {
      if (auto self = weakSelf.lock()) self->appendPage(std::move(page));
    });
  }
  if (empty) {
    finish(std::move(completion));
    return;
  }
  // A server that never sends an empty page must not keep the splash waiting forever.
  const int pagesLoaded = page_ + 1;
  if (pagesLoaded >= configuration_.maxPages) {
    log("Translations download stopped after " + std::to_string(pagesLoaded) +
        " pages without an empty page");
    finish(std::move(completion));
    return;
  }
  // The completion travels down the chain unchanged and runs only at the last page.
  fetchTranslations(page_ + 1, size, std::move(completion));
}

}  // namespace sentrova
