#pragma once
// Receives the classifier's results during the analysis of a buffer and passes on a recognised
// clap (only when the model is certain of it) or whistle through `detected`.

#include <functional>

#include "models/FindViewModel.h"
#include "platform/media/StreamAnalyzer.h"

namespace sentrova {

class SoundResultsObserver : public platform::media::ResultsObserving {
 public:
  static constexpr double kReportLevel = 0.8;       // logged above this confidence
  static constexpr double kCertainClap = 0.999999;  // a clap is passed on from this one

  std::function<void(FindViewModel::FindByType)> detected;

  void requestDidProduce(const platform::media::AnalysisResult& result) override;
  void requestDidFail(const std::string& error) override;
  void requestDidComplete() override;
};

}  // namespace sentrova
