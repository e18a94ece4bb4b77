/*
 * Turns the classifier's output into detection callbacks. Only the first classification of a
 * result is examined. Its identifier is lowercased, and a clap or whistle above the report level
 * is logged. A whistle is then always passed on through `detected`, but a clap only at
 * near-certain confidence. Results of any other kind, failures and completion are only logged.
 */
#include "services/SoundResultsObserver.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "services/NumberText.h"

namespace sentrova {

using platform::foundation::log;

void SoundResultsObserver::requestDidProduce(const platform::media::AnalysisResult& result) {
  const auto* classification = dynamic_cast<const platform::media::ClassificationResult*>(&result);
  if (!classification || classification->classifications.empty()) return;
  // Only this first entry counts, so a clap listed second is ignored.
  const auto& best = classification->classifications.front();
  std::string identifier = best.identifier;
  // Lowercasing lets "Clap" or "WHISTLE" match; passing each byte as unsigned char keeps
  // std::tolower defined for bytes above 127.
  std::transform(identifier.begin(), identifier.end(), identifier.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (identifier == "clap" && best.confidence > kReportLevel) {
    log("Обнаружен хлопок с уверенностью " + numberText(best.confidence * 100) + "%");
    // Example: a clap at 0.95 is logged but not passed on, since passing needs at least 0.999999.
    // The empty check on `detected` keeps an unset callback from being called.
    if (best.confidence >= kCertainClap && detected) detected(FindViewModel::FindByType::clap);
  } else if (identifier == "whistle" && best.confidence > kReportLevel) {
    log("Обнаружен свист с уверенностью " + numberText(best.confidence * 100) + "%");
    if (detected) detected(FindViewModel::FindByType::whistle);
  }
}

void SoundResultsObserver::requestDidFail(const std::string& error) {
  log("Ошибка при анализе: " + error);
}

void SoundResultsObserver::requestDidComplete() { log("Анализ завершен."); }

}  // namespace sentrova
