#pragma once
// A command's outcome as the front end gets it: the value, or the IpcError
// record. Core operations fail with AppError; this turns either into that form.

#include <type_traits>
#include <utility>

#include "base/result.hpp"

namespace vorin {

template <class T>
using IpcResult = Result<T, IpcError>;

// The value of a result; an operation that cannot fail answers its value itself.
template <class R>
struct ResultValue {
  using type = R;
};
template <class T, class E>
struct ResultValue<Result<T, E>> {
  using type = T;
};
template <class R>
using result_value_t = typename ResultValue<std::decay_t<R>>::type;

template <class R>
inline constexpr bool is_result_v = !std::is_same_v<result_value_t<R>, std::decay_t<R>>;

template <class R>
IpcResult<result_value_t<R>> to_ipc_result(R&& result) {
  if constexpr (!is_result_v<R>) {
    return IpcResult<result_value_t<R>>(std::forward<R>(result));
  } else {
    using E = typename std::decay_t<R>::error_type;
    if (!result.ok()) {
      if constexpr (std::is_same_v<E, IpcError>) {
        return std::move(result).error();
      } else {
        return to_ipc_error(std::move(result).error());
      }
    }
    if constexpr (std::is_void_v<result_value_t<R>>) {
      return {};
    } else {
      return std::move(result).value();
    }
  }
}

}  // namespace vorin
