#pragma once
// How a screen was shown. Written by the router (or by the caller before a push or a root
// switch) and read again when the screen is closed. A value type: two styles are equal when they
// are the same case with equal payloads.

#include <optional>
#include <variant>

#include "navigation/OverturaBlur.h"

namespace sentrova {

class BasePresentationStyle {
 public:
  struct Root {
    bool animated = true;
    bool operator==(const Root&) const = default;
  };
  struct Modal {
    bool animated = true;
    bool operator==(const Modal&) const = default;
  };
  struct ModalOverCurrentContext {
    bool animated = true;
    bool operator==(const ModalOverCurrentContext&) const = default;
  };
  struct Push {
    bool animated = true;
    bool operator==(const Push&) const = default;
  };
  struct ModalSheet {
    bool animated = true;
    bool operator==(const ModalSheet&) const = default;
  };
  struct Alert {
    bool animated = true;
    bool operator==(const Alert&) const = default;
  };
  struct BottomSheet {
    bool animated = true;
    double height = 0;
    bool dismissOnTap = false;
    bool dismissOnSwipe = false;
    float backgroundOpacity = 0;
    bool moveUpKeyboard = false;
    std::optional<OverturaBlur> blur;
    bool operator==(const BottomSheet&) const = default;
  };
  struct PopUp {
    bool animated = true;
    double width = 0;
    double height = 0;
    bool dismissOnTap = false;
    bool dismissOnSwipe = false;
    bool operator==(const PopUp&) const = default;
  };
  struct None {
    bool operator==(const None&) const = default;
  };
  struct ModalLikePush {
    bool operator==(const ModalLikePush&) const = default;
  };
  struct Overtura {
    bool operator==(const Overtura&) const = default;
  };
  using Value = std::variant<Root, Modal, ModalOverCurrentContext, Push, ModalSheet, Alert,
                             BottomSheet, PopUp, None, ModalLikePush, Overtura>;

  BasePresentationStyle() : value_(None{}) {}
  template <class Case>
  BasePresentationStyle(Case c) : value_(std::move(c)) {}  // NOLINT: a case is a style

  static BasePresentationStyle root(bool animated) { return Root{animated}; }
  static BasePresentationStyle modal(bool animated) { return Modal{animated}; }
  static BasePresentationStyle modalOverCurrentContext(bool animated) {
    return ModalOverCurrentContext{animated};
  }
  static BasePresentationStyle push(bool animated) { return Push{animated}; }
  static BasePresentationStyle modalSheet(bool animated) { return ModalSheet{animated}; }
  static BasePresentationStyle alert(bool animated) { return Alert{animated}; }
  // The cases with several settings take them by name:
  //   popUp({.animated = true, .width = 145, .height = 145, .dismissOnTap = false,
  //          .dismissOnSwipe = false})
  static BasePresentationStyle bottomSheet(BottomSheet options) { return options; }
  static BasePresentationStyle popUp(PopUp options) { return options; }
  static BasePresentationStyle none() { return None{}; }
  static BasePresentationStyle modalLikePush() { return ModalLikePush{}; }
  static BasePresentationStyle overtura() { return Overtura{}; }

  template <class Case>
  bool is() const {
    return std::holds_alternative<Case>(value_);
  }
  // The payload of a case; null when the style is another case.
  template <class Case>
  const Case* get() const {
    return std::get_if<Case>(&value_);
  }
  const Value& value() const { return value_; }
  bool operator==(const BasePresentationStyle&) const = default;

 private:
  Value value_;
};

// A screen (or a navigation controller) that records how it was shown.
class Presentable {
 public:
  virtual ~Presentable() = default;
  virtual BasePresentationStyle presentationStyle() const = 0;
  virtual void setPresentationStyle(BasePresentationStyle style) = 0;
};

}  // namespace sentrova
