#pragma once
// A page of a question flow that can hold the flow: the container reads `isValid` before it
// leaves the page.

namespace sentrova {

class Validatable {
 public:
  virtual ~Validatable() = default;
  bool isValid = false;
};

}  // namespace sentrova
