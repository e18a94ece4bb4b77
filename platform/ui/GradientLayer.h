#pragma once
// A layer filled with a linear gradient between its colours (two in this program), from
// `startPoint` to `endPoint` in unit coordinates of its bounds ((0,0) top left, (1,1) bottom
// right). `locations` (0..1, one per colour) default to evenly spaced.

#include <memory>
#include <vector>

#include "platform/ui/Layer.h"

namespace platform::ui {

class GradientLayer : public Layer {
 public:
  static std::shared_ptr<GradientLayer> make();

  const std::vector<Color>& colors() const { return colors_; }
  void setColors(std::vector<Color> colors);
  const std::vector<double>& locations() const { return locations_; }
  void setLocations(std::vector<double> locations);
  Point startPoint() const { return startPoint_; }
  void setStartPoint(Point p);
  Point endPoint() const { return endPoint_; }
  void setEndPoint(Point p);

  // The colour stops to paint: locations as given when they match the colours, else evenly
  // spaced.
  std::vector<std::pair<double, Color>> stops() const;

 private:
  GradientLayer() = default;
  std::vector<Color> colors_;
  std::vector<double> locations_;
  Point startPoint_{0.5, 0};
  Point endPoint_{0.5, 1};
};

}  // namespace platform::ui
