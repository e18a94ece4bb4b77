#pragma once
// The outcome of an operation that can fail for reasons outside the program (bad input, a
// missing file, a device or server that refuses): either the value or an Error whose message
// says what went wrong in words a log or a user can read. Asking a failed result for its value,
// or a successful one for its error, is a programmer error and stops the program.
//
//   Result<Wav> read(const path& file) {
//     if (!exists(file)) return Error{"no such file: " + file.string()};
//     return wav;
//   }
//   Result<void> save() { ...; return {}; }  // success without a value

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/foundation/Check.h"

namespace platform::foundation {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Error>);

 public:
  template <class U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
           !std::is_same_v<std::remove_cvref_t<U>, Error>) Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    checkOk();
    return *std::get_if<0>(&state_);
  }
  const T& value() const& {
    checkOk();
    return *std::get_if<0>(&state_);
  }
  T&& value() && {
    checkOk();
    return std::move(*std::get_if<0>(&state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <class U>
  T valueOr(U&& fallback) const& {
    return ok() ? *std::get_if<0>(&state_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T valueOr(U&& fallback) && {
    return ok() ? std::move(*std::get_if<0>(&state_)) : static_cast<T>(std::forward<U>(fallback));
  }

  const std::string& error() const {
    SENTROVA_CHECK(!ok(), "Result: asked a successful result for its error");
    return std::get_if<1>(&state_)->message;
  }

 private:
  void checkOk() const {
    SENTROVA_CHECK(ok(), "Result: asked a failed result for its value; it failed with: " +
                             std::get_if<1>(&state_)->message);
  }

  std::variant<T, Error> state_;
};

// Success without a value, or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }

  const std::string& error() const {
    SENTROVA_CHECK(!ok(), "Result: asked a successful result for its error");
    return error_.message;
  }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace platform::foundation
