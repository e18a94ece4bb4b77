#pragma once
// A sound the find listener can wait for (clap or whistle) as a card: check box, title and
// picture. The chosen sound's card is blue, and its larger picture stands out over the row
// above (the row is drawn above its neighbours). A press on the card reports the row's sound.

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "models/FindViewModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "views/BaseTableViewCell.h"
#include "views/BubbleView.h"

namespace sentrova {

class FindItemTableViewCell : public BaseTableViewCell<FindViewModel::FindByType> {
 public:
  static constexpr const char* kReuseIdentifier = "FindItemTableViewCell";
  static constexpr double kRowHeight = 79;

  explicit FindItemTableViewCell(std::string reuseIdentifier);

  Lazy<BubbleView> containerView;
  Lazy<platform::ui::Label> titleLabel;
  Lazy<platform::ui::ImageView> checkboxImageView;
  Lazy<platform::ui::ImageView> regularImageView;
  Lazy<platform::ui::ImageView> selectedImageView;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageViewRightPaddingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageCenterYConstraint;
  bool isSelectedType = false;
  std::function<void(FindViewModel::FindByType)> tapped;

  void setupLayout() override;
  void setupBindings() override;
  void configure(const FindViewModel::FindByType& type) override;
  void containerTapped();
};

}  // namespace sentrova
