#pragma once
// The model of one question page: the question, its answers in display order (lettered A to D),
// the picture and the size it is laid out at. Fixed when the model is made.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/BaseViewModel.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Geometry.h"

namespace sentrova {

class OnbordingTypeAnyQuestionViewModel : public BaseViewModel {
 public:
  struct Content {
    std::string question;
    std::vector<std::string> answers;
    std::shared_ptr<const platform::gfx::Image> image;
    platform::ui::Size imageSize;
  };

  explicit OnbordingTypeAnyQuestionViewModel(Content content) : content(std::move(content)) {}

  const Content content;
};

}  // namespace sentrova
