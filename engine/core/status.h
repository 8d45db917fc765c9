#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// How the engine's API reports a failure: a Status is ok or carries the
// error's text, a Result<T> holds a T or that text. Nothing throws across the
// API, and [[nodiscard]] keeps a failure from being dropped unseen. There is no
// conversion to bool: "if (status)" would read as both "ok" and "failed".
class [[nodiscard]] Status {
 public:
  Status() = default;  // ok
  static Status Ok() { return {}; }
  static Status Error(std::string message) { return Status(std::move(message), false); }
  // Not there at all (no such file): the caller may treat it as "none yet"
  // rather than as a fault.
  static Status Missing(std::string message) { return Status(std::move(message), true); }

  bool ok() const { return !error_.has_value(); }
  bool missing() const { return missing_; }
  // The error's text; empty when ok.
  const std::string& error() const {
    static const std::string kNone;
    return error_ ? *error_ : kNone;
  }

 private:
  Status(std::string message, bool missing) : error_(std::move(message)), missing_(missing) {}
  std::optional<std::string> error_;
  bool missing_ = false;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  // A failed Status; an ok one here is a programming error.
  Result(Status failure) : status_(std::move(failure)) { assert(!status_.ok()); }  // NOLINT

  bool ok() const { return status_.ok(); }
  bool missing() const { return status_.missing(); }
  const std::string& error() const { return status_.error(); }
  const Status& status() const { return status_; }

  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  Status status_;
  std::optional<T> value_;
};

}  // namespace engine
