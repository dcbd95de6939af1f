#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "backend/protocol/ApiError.h"

namespace backend {

/// A value or the ApiError that prevented it. Returned by every backend step that can fail so
/// that the caller has to look.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(ApiError error) : state_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    /// The value; only when ok().
    [[nodiscard]] T& value() {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] const T& value() const {
        assert(ok());
        return std::get<0>(state_);
    }
    /// The error; only when !ok().
    [[nodiscard]] const ApiError& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

  private:
    std::variant<T, ApiError> state_;
};

/// The value of a step that yields nothing but success.
struct Done {};

}  // namespace backend
