/*
 * Reads request lines on one thread, hands them to the dispatcher and writes answers from
 * whichever thread produces them. Events and answers share one locked output, so their lines never
 * mix. Each parsed call is counted until its reply has been written, and a synchronous call also
 * has a signal that holds the reading thread back. When reading ends, the driver waits for the
 * count to reach 0, closes the project, and then stops the thread pools.
 */
#include "commands/ipc/ipc_driver.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/dispatcher.hpp"
#include "commands/ipc/ipc_line.hpp"
#include "commands/ipc/ipc_line_buffer.hpp"
#include "core/clipping/web_clip.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

// Standard output: each line written whole under the lock. After a failed
// write nothing more is written.
class LineOutput {
 public:
  explicit LineOutput(int fd) : fd_(fd) {}

  Result<void, std::string> write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (failed_) return std::string("the output is closed");
    while (!line.empty()) {
      const ssize_t n = ::write(fd_, line.data(), line.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Part of a line may already be out, so a later line would run into the fragment; the flag
        // stays set for good.
        failed_ = true;
        const std::string error = n < 0 ? std::strerror(errno) : "nothing written";
        log_line("vorin-ipc: standard output failed: " + error);
        return error;
      }
      // A write may take only part of the line: if 4 of 10 bytes went out, the loop goes on with
      // the other 6.
      line.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }

  bool failed() {
    std::lock_guard lock(mutex_);
    return failed_;
  }

 private:
  std::mutex mutex_;
  int fd_;
  bool failed_ = false;
};

// Calls sent and not yet answered.
class Outstanding {
 public:
  void add() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void done() {
    std::lock_guard lock(mutex_);
    --count_;
    changed_.notify_all();
  }
  void wait_all() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t count_ = 0;
};

// A call answered on another thread, waited for on the reading thread.
struct AnswerSignal {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
};

class Driver {
 public:
  // Keeps a reference to the options, which must outlive the driver.
  Driver(const CommandTable& table, const IpcDriverOptions& options) : options_(options), output_(options.output_fd) {
    AppServices services;
    services.env = options.env;
    services.send_event = [this](std::string_view name, std::string_view payload) {
      return output_.write(ipc_event_line(name, payload));
    };
    dispatcher_ = std::make_unique<Dispatcher>(std::make_shared<AppState>(std::move(services)), table);
  }

  int run() {
    read_calls();
    // Accepted calls get their answers before the project is closed and the pools drop what is
    // queued.
    outstanding_.wait_all();
    AppState& state = *dispatcher_->state();
    state.close_on_exit();
    state.runtime().shutdown();
    // Checked last, so a write that fails during the exit steps also gives 1.
    return output_.failed() ? 1 : 0;
  }

 private:
  void read_calls() {
    IpcLineBuffer buffer;
    char chunk[1 << 16];
    for (;;) {
      if (output_.failed()) return;
      pollfd fds[2] = {{options_.input_fd, POLLIN, 0}, {options_.stop_fd, POLLIN, 0}};
      // Without a stop descriptor, only the first entry is passed to `poll`.
      const int count = options_.stop_fd >= 0 ? 2 : 1;
      if (::poll(fds, count, -1) < 0) {
        if (errno == EINTR) continue;
        log_line(std::string("vorin-ipc: cannot wait for input: ") + std::strerror(errno));
        return;
      }
      // Tested before the input, so when both are ready no more is read and an incomplete buffered
      // line is not run.
      if (count == 2 && (fds[1].revents & POLLIN)) return;
      // A hang-up or an error also sets `revents`, without `POLLIN`; the read below then reports
      // the end or the failure.
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(options_.input_fd, chunk, sizeof chunk);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        if (n < 0) log_line(std::string("vorin-ipc: cannot read input: ") + std::strerror(errno));
        // A last line without a newline is still handled, after a read error as well.
        if (const auto rest = ipc_line_buffer_rest(buffer); !rest.empty()) handle_line(rest);
        return;
      }
      ipc_line_buffer_append(buffer, std::string_view(chunk, static_cast<std::size_t>(n)));
      // One read can bring several lines or only a piece of one; an incomplete line stays buffered
      // for the next read.
      while (const auto line = ipc_line_buffer_next(buffer)) {
        handle_line(*line);
        if (output_.failed()) return;
      }
    }
  }

  void handle_line(std::string_view line) {
    auto request = parse_ipc_line(line);
    if (!request.ok()) {
      (void)output_.write(ipc_driver_error_line(request.error()));
      // A line that does not parse is answered here, without being dispatched or counted.
      return;
    }
    IpcRequest call = std::move(request).value();
    // Shared with the reply, so the mutex stays alive until the answering thread has unlocked it,
    // even if this function has already returned.
    auto signal = call.async ? nullptr : std::make_shared<AnswerSignal>();
    // Counted before dispatching, because the reply may run before `dispatch` returns, as it does
    // for an unknown name, and would otherwise lower the count below 0.
    outstanding_.add();
    // The order matters: the line is written before the signal lets the next line be read, and
    // `done` comes last so that the exit steps start after the answer is out.
    IpcCall ipc{std::move(call.cmd), std::move(call.args),
                [this, id = call.id_json, signal](bool ok, std::string body) {
                  (void)output_.write(ipc_answer_line(id, ok, body));
                  if (signal) {
                    std::lock_guard lock(signal->mutex);
                    signal->done = true;
                    signal->answered.notify_all();
                  }
                  outstanding_.done();
                }};
    dispatcher_->dispatch(std::move(ipc));
    if (signal) {
      std::unique_lock lock(signal->mutex);
      // The predicate also covers a reply that came before this wait began.
      signal->answered.wait(lock, [&] { return signal->done; });
    }
  }

  const IpcDriverOptions& options_;
  LineOutput output_;
  Outstanding outstanding_;
  // Declared last and so destroyed first: the event callback held by its state uses the output
  // above.
  std::unique_ptr<Dispatcher> dispatcher_;
};

IpcResult<void> test_emit(AppState& app, std::string event, nlohmann::json payload) {
  if (app.send_event()) (void)app.send_event()(event, ipc_reply_body(payload));
  return {};
}

IpcResult<std::uint32_t> test_sleep(AppState&, std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return ms;
}

IpcResult<void> test_fail_blocking(AppState& app) {
  // The throw comes back as an io error reading "the command didn't finish: the job failed: the
  // test job gave up".
  return run_blocking(app.runtime(), []() -> Status { throw std::runtime_error("the test job gave up"); });
}

// Later clips resolve these names ("name:port:address") and count these addresses as public.
IpcResult<void> test_clip_client(std::vector<std::string> resolve, std::vector<std::string> public_addresses) {
  ClipClientTestOptions options;
  options.resolve = std::move(resolve);
  options.public_addresses = std::move(public_addresses);
  set_web_clip_test_options(std::move(options));
  return {};
}

}  // namespace

int run_ipc_driver(const CommandTable& table, const IpcDriverOptions& options) {
  Driver driver(table, options);
  return driver.run();
}

CommandTable ipc_command_table(const EnvLookup& env) {
  CommandTable table = app_command_table();
  // Only the exact text "1" adds the test commands; unset, empty or "true" leaves the program's
  // table as it is.
  if (env("VORIN_IPC_TEST_HOOKS") == std::optional<std::string>("1")) {
    table.add_any("vorin_test:emit",
                  command(test_emit, arg<std::string>("event"), arg<nlohmann::json>("payload", kArgBodyLimit)));
    table.add_any("vorin_test:sleep", command(test_sleep, arg<std::uint32_t>("ms")));
    table.add_any("vorin_test:fail_blocking", command(test_fail_blocking));
    table.add_any("vorin_test:clip_client",
                  stateless_command(test_clip_client, arg<std::vector<std::string>>("resolve"),
                                    arg<std::vector<std::string>>("public")));
  }
  return table;
}

}  // namespace vorin
