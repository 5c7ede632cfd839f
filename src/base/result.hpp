#pragma once
// Result<T>: a value or an AppError. Expected failures are return values,
// never exceptions across module borders.

#include <cassert>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/app_error.hpp"

namespace vorin {

template <class T, class E = AppError>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(const E& error) : state_(std::in_place_index<1>, error) {}
  Result(E&& error) : state_(std::in_place_index<1>, std::move(error)) {}
  template <class U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, E> && !std::is_same_v<std::decay_t<U>, Result>)
  Result(U&& value) : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { assert(ok()); return std::get<0>(state_); }
  const T& value() const& { assert(ok()); return std::get<0>(state_); }
  T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const E& error() const& { assert(!ok()); return std::get<1>(state_); }
  E&& error() && { assert(!ok()); return std::get<1>(std::move(state_)); }

  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  Result(const E& error) : error_(error), failed_(true) {}
  Result(E&& error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const { assert(ok()); }
  const E& error() const& { assert(!ok()); return error_; }
  E&& error() && { assert(!ok()); return std::move(error_); }

 private:
  E error_{};
  bool failed_ = false;
};

using Status = Result<void>;

// TRY's operand, taken over by value; a named Result is refused at compile time.
template <class R>
std::remove_cvref_t<R> try_operand(R&& result) {
  static_assert(!std::is_lvalue_reference_v<R>, "TRY moves the value out: pass a temporary or std::move the named Result");
  return std::forward<R>(result);
}

// What MUST does when its Result failed: logs the expression, the place and the
// error, then aborts.
[[noreturn]] void must_failed(const char* expr, const char* file, int line, std::string_view error);
inline std::string must_error_text(const AppError& error) { return error.display(); }
template <class E>
std::string must_error_text(const E&) {
  return "an error of the reader";
}

}  // namespace vorin

// TRY(expr): evaluates a Result; returns its error from the enclosing function,
// otherwise yields its value. Uses a GNU statement expression (g++ and clang).
// It moves the value out, so it refuses a named Result: write TRY(std::move(r)),
// which says so at the call.
#define TRY(expr)                                              \
  ({                                                           \
    auto vorin_try_result_ = ::vorin::try_operand(expr);       \
    if (!vorin_try_result_.ok()) return std::move(vorin_try_result_).error(); \
    std::move(vorin_try_result_).value();                      \
  })

// MUST(expr): for a Result that cannot fail where it is called; a failure is a
// fault in the program, logged with its place before the program stops.
#define MUST(expr)                                             \
  ({                                                           \
    auto&& vorin_must_result_ = (expr);                        \
    if (!vorin_must_result_.ok()) ::vorin::must_failed(#expr, __FILE__, __LINE__, ::vorin::must_error_text(vorin_must_result_.error())); \
    std::move(vorin_must_result_).value();                     \
  })
