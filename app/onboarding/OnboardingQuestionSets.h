#pragma once
// The page lists of the four question flows, in order: the opening page, in the dark flows the
// pass-code page, then the question pages. Each call builds fresh pages; the keyed answers are
// looked up now, once.

#include <memory>
#include <vector>

#include "onboarding/OnboardingViewModel.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

std::vector<std::shared_ptr<platform::ui::ViewController>> makeQuestionFlowPages(
    OnboardingViewModel::ViewType type);

}  // namespace sentrova
