#pragma once
// The base of grid cells: subscriptions and an optional model, nothing more.

#include <optional>

#include "platform/foundation/Publisher.h"
#include "platform/ui/CollectionViewCell.h"

namespace sentrova {

template <class Model>
class BaseCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;
  platform::foundation::Subscriptions cancellables;
  std::optional<Model> model;
};

}  // namespace sentrova
