#pragma once
// Adopted by the onboarding containers; the pages hold one weakly. Nothing calls it.

namespace sentrova {

class PagingDelegate {
 public:
  virtual ~PagingDelegate() = default;
  virtual void pageDidChange(int /*index*/) {}
};

}  // namespace sentrova
