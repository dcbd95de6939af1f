#pragma once

#include <optional>
#include <string>
#include <utility>

namespace game {

/// A decoded value, or the reason the text was refused. The caller must look at it.
template <class T>
class [[nodiscard]] Decoded {
  public:
    Decoded(T value) : value_(std::move(value)) {}
    static Decoded refused(std::string reason) { return Decoded(std::nullopt, std::move(reason)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Only after ok() said so.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    /// Empty on success.
    const std::string& reason() const { return reason_; }

  private:
    Decoded(std::nullopt_t, std::string reason) : reason_(std::move(reason)) {}

    std::optional<T> value_;
    std::string reason_;
};

/// Whether a decode into a record happened; on refusal the record is untouched.
class [[nodiscard]] DecodeStatus {
  public:
    static DecodeStatus success() { return DecodeStatus(true, std::string()); }
    static DecodeStatus refused(std::string reason) {
        return DecodeStatus(false, std::move(reason));
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok(); }
    /// Empty on success.
    const std::string& reason() const { return reason_; }

  private:
    DecodeStatus(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}

    bool ok_;
    std::string reason_;
};

}  // namespace game
