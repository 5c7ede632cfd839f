#pragma once
// Building a command's task from its body and its declared arguments. A task
// reads its arguments by key, in declaration order, before the body runs; the
// first that cannot be read refuses the call with
//   "invalid args `{key}` for command `{name}`: {reason}"
// and nothing else runs. Then the body runs and its result is the answer: the
// value as compact JSON (null for a body without a value) or the IpcError
// record (an AppError is converted).
//
//   {"doc_read", project_command(doc_read, arg<std::string>("id"))},
//
// Argument types are any type with a JSON codec; a std::optional argument may
// be absent or null. A text in an argument longer than its limit (kArgTextLimit
// unless the declaration gives one: arg<std::string>("body", kArgBodyLimit)) is
// refused as `invalid` before anything is read. Bodies:
//   command(body, args...)             body(AppState&, T...) on the worker
//   stateless_command(op, args...)     op(T...) on the worker
//   blocking_command(body, args...)    body(AppState&, T...) on the blocking pool
//   project_command(op, args...)       op(OpenProject&, T...) with the open-project slot held
//   shared_project_command(op, args...) op(OpenProject&, T...), the slot released and the
//                                      project's handle held while it runs
//   blocking_project_command(op, args...) the same on the blocking pool
//   blocking_slot_command(op, args...) op(OpenProject&, T...) on the blocking pool, the slot
//                                      held for the whole operation
//   history_command(op, args...)       op(HistoryContext&, T...) of the open project, as
//                                      shared_project_command runs it
// each returning Result<R, AppError>, Result<R, IpcError> or, where it cannot fail, the value
// itself. Core operations are registered as they are; a body of the command layer is written
// only where it adds something of its own. Each also records the command's contract
// (command_contract.hpp): the declared arguments and R.

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "commands/framework/app_state.hpp"
#include "commands/framework/arg_text_limit.hpp"
#include "commands/framework/command_call.hpp"
#include "commands/framework/command_contract.hpp"
#include "commands/ipc/ipc_result.hpp"
#include "commands/framework/runtime.hpp"
#include "commands/ipc/ipc_reply.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

template <class T>
struct Arg {
  std::string_view key;
  // The longest text anywhere in the value, in bytes (arg_text_limit.hpp).
  std::size_t max_text = kArgTextLimit;
};

template <class T>
constexpr Arg<T> arg(std::string_view key, std::size_t max_text = kArgTextLimit) {
  return Arg<T>{key, max_text};
}

namespace command_detail {

template <class T>
bool read_arg(CommandCall& call, const Arg<T>& declared, T& out) {
  const auto found = call.args.find(declared.key);
  if constexpr (is_std_optional<T>) {
    if (found == call.args.end() || found->is_null()) {
      out.reset();
      return true;
    }
  } else if (found == call.args.end()) {
    call.reply.reject(
        ipc_invalid_args_reply(declared.key, call.name, ipc_missing_key_text(call.name, declared.key)));
    return false;
  }
  if (auto refusal = arg_text_refusal(declared.key, *found, declared.max_text)) {
    call.reply.reject(ipc_reply_body(to_ipc_error(*refusal)));
    return false;
  }
  auto value = read_json_value<T>(*found);
  if (!value.ok()) {
    call.reply.reject(ipc_invalid_args_reply(declared.key, call.name, value.error().text()));
    return false;
  }
  out = std::move(value).value();
  return true;
}

// The values of the declared arguments, or nothing when the call was refused.
template <class... T>
std::optional<std::tuple<T...>> read_args(CommandCall& call, const Arg<T>&... declared) {
  std::tuple<T...> values;
  const bool read = std::apply(
      [&](auto&... out) { return (read_arg(call, declared, out) && ...); }, values);
  if (!read) return std::nullopt;
  return values;
}

template <class R>
void answer(CommandReply& reply, R&& result) {
  auto outcome = to_ipc_result(std::forward<R>(result));
  if (!outcome.ok()) return reply.reject(ipc_reply_body(outcome.error()));
  if constexpr (std::is_void_v<result_value_t<R>>) {
    reply.resolve("null");
  } else {
    reply.resolve(ipc_reply_body(outcome.value()));
  }
}

// Runs the body and answers; a body that throws answers that it did not finish.
template <class F>
void run_and_answer(CommandReply& reply, F&& run) {
  try {
    answer(reply, run());
  } catch (...) {
    reply.reject(ipc_unfinished_reply(failed_job_text(std::current_exception())));
  }
}

}  // namespace command_detail

// The task with the contract of a body answering `BodyResult` (a Result) to the declared arguments.
template <class BodyResult, class... T>
ContractedTask contracted(CommandTask task, const Arg<T>&... declared) {
  return ContractedTask{std::move(task),
                        CommandContract{{CommandArgContract{declared.key, &json_shape<T>}...},
                                        &json_shape<result_value_t<BodyResult>>}};
}

template <class Body, class... T>
ContractedTask command(Body body, Arg<T>... declared) {
  using Out = decltype(body(std::declval<AppState&>(), std::declval<T>()...));
  return contracted<Out>([body, declared...](CommandCall& call) {
    auto values = command_detail::read_args(call, declared...);
    if (!values) return;
    command_detail::run_and_answer(call.reply, [&] {
      return std::apply([&](auto&... v) { return body(*call.state, std::move(v)...); }, *values);
    });
  }, declared...);
}

template <class Body, class... T>
ContractedTask blocking_command(Body body, Arg<T>... declared) {
  using Out = decltype(body(std::declval<AppState&>(), std::declval<T>()...));
  return contracted<Out>([body, declared...](CommandCall& call) {
    auto values = command_detail::read_args(call, declared...);
    if (!values) return;
    struct Job {
      std::shared_ptr<AppState> state;
      std::tuple<T...> values;
      CommandReply reply;
    };
    auto job = std::make_shared<Job>(Job{call.state, std::move(*values), std::move(call.reply)});
    job->reply.set_drop_text(std::string(kCancelledJobText));
    AppState& state = *job->state;
    state.runtime().blocking().submit([body, job] {
      command_detail::run_and_answer(job->reply, [&] {
        return std::apply([&](auto&... v) { return body(*job->state, std::move(v)...); }, job->values);
      });
    });
  }, declared...);
}

template <class Op, class... T>
ContractedTask project_command(Op op, Arg<T>... declared) {
  using Out = decltype(op(std::declval<OpenProject&>(), std::declval<T>()...));
  return contracted<Out>([op, declared...](CommandCall& call) {
    auto values = command_detail::read_args(call, declared...);
    if (!values) return;
    command_detail::run_and_answer(call.reply, [&] {
      return call.state->with_open_project([&](OpenProject& project) {
        return std::apply([&](auto&... v) { return op(project, std::move(v)...); }, *values);
      });
    });
  }, declared...);
}

// Runs `op(OpenProject&, values...)` on the open project, taken from the slot as a shared
// handle held while it runs; an empty slot is no_project.
template <class Op, class... T>
auto with_shared_project(AppState& app, const Op& op, T&&... values)
    -> decltype(to_ipc_result(op(std::declval<OpenProject&>(), std::forward<T>(values)...))) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  const std::shared_ptr<OpenProject> held = std::move(project).value();
  return to_ipc_result(op(*held, std::forward<T>(values)...));
}

template <class Op, class... T>
ContractedTask shared_project_command(Op op, Arg<T>... declared) {
  using Out = decltype(to_ipc_result(op(std::declval<OpenProject&>(), std::declval<T>()...)));
  return contracted<Out>([op, declared...](CommandCall& call) {
    auto values = command_detail::read_args(call, declared...);
    if (!values) return;
    command_detail::run_and_answer(call.reply, [&] {
      return std::apply(
          [&](auto&... v) { return with_shared_project(*call.state, op, std::move(v)...); },
          *values);
    });
  }, declared...);
}

template <class Op, class... T>
ContractedTask stateless_command(Op op, Arg<T>... declared) {
  return command([op](AppState&, T... values) { return op(std::move(values)...); }, declared...);
}

template <class Op, class... T>
ContractedTask blocking_project_command(Op op, Arg<T>... declared) {
  return blocking_command(
      [op](AppState& app, T... values) {
        return with_shared_project(app, op, std::move(values)...);
      },
      declared...);
}

// op(OpenProject&, T...) on the blocking pool with the open-project slot held for the whole
// operation: no other command that needs the project runs meanwhile.
template <class Op, class... T>
ContractedTask blocking_slot_command(Op op, Arg<T>... declared) {
  return blocking_command(
      [op](AppState& app, T... values) {
        return app.with_open_project([&](OpenProject& project) { return op(project, std::move(values)...); });
      },
      declared...);
}

template <class Op, class... T>
ContractedTask history_command(Op op, Arg<T>... declared) {
  return shared_project_command(
      [op](OpenProject& project, T... values) { return op(*project.history, std::move(values)...); }, declared...);
}

}  // namespace vorin
