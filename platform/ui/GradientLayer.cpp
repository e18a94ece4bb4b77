/*
 * Stores the gradient's colours, locations and end points; each setter calls changed() without
 * comparing against the old value, and stops() pairs every colour with the position it is painted
 * at.
 */
#include "platform/ui/GradientLayer.h"

namespace platform::ui {

std::shared_ptr<GradientLayer> GradientLayer::make() {
  return std::shared_ptr<GradientLayer>(new GradientLayer());
}

void GradientLayer::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  changed();
}

void GradientLayer::setLocations(std::vector<double> locations) {
  locations_ = std::move(locations);
  changed();
}

void GradientLayer::setStartPoint(Point p) {
  startPoint_ = p;
  changed();
}

void GradientLayer::setEndPoint(Point p) {
  endPoint_ = p;
  changed();
}

std::vector<std::pair<double, Color>> GradientLayer::stops() const {
  std::vector<std::pair<double, Color>> out;
  std::size_t n = colors_.size();
  bool given = locations_.size() == n;
  for (std::size_t i = 0; i < n; ++i) {
    // When the locations don't match the colours one for one, they are ignored and the colours are
    // spread evenly: three colours give 0, 0.5 and 1, and a single colour sits at 0.
    double at = given ? locations_[i] : (n > 1 ? static_cast<double>(i) / double(n - 1) : 0.0);
    out.emplace_back(at, colors_[i]);
  }
  return out;
}

}  // namespace platform::ui
