/*
 * Records a crash and then passes it on to whatever handled it before. Installation copies the
 * version and log paths into static storage, then registers one terminate handler and one handler
 * for the fatal signals. Both append through append_crash_log_raw, call the earlier handler and
 * end the process. The per-thread inside_hook and the process-wide terminating flag keep one
 * failure from being logged twice.
 */
#include "shell/logic/crash_hook.hpp"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/app/app_identity.hpp"
#include "shell/logic/crash_log.hpp"
#include "shell/logic/fatal_signal_note.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/private_folder.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

// Hook state, set once at installation and read by any thread afterwards.
CrashLogPaths hook_paths;
// Holds the cleaned version, at most 40 characters and a NUL, in a plain array that a signal
// handler can read without allocating.
char hook_version[48] = "unknown";
std::terminate_handler previous_terminate = nullptr;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Shares its indexes with kFatalSignals; on_fatal_signal finds the earlier action by that
// position.
struct sigaction previous_actions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::atomic<bool> installed{false};
// Set once the terminate path has logged: the abort it ends in is not a second crash.
std::atomic<bool> terminating{false};
// The signal handler runs on this memory, because after a stack overflow the normal stack has no
// room left for it. The registration holds for the installing thread.
alignas(16) char signal_stack[65536];

// The initial-exec model reaches the flag at a fixed offset from the thread pointer, so reading it
// in a signal handler cannot set off a lazy allocation of thread storage.
__attribute__((tls_model("initial-exec"))) thread_local bool inside_hook = false;

std::uint64_t now_seconds() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // A clock set before 1970 gives 0 instead of wrapping to a huge number.
  return ts.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(ts.tv_sec);
}

// The record line, then the note of the signal, the fault and the frames on a line of its own
// (the reader keeps only record lines, so bug reports carry the record alone).
void record_fatal_signal(int sig, const siginfo_t* info, const void* context) {
  // The record line needs at most 106 bytes (20 for the time, 40 for the version, 10 for the kind,
  // the rest fixed text), so the note keeps at least its full kFatalSignalNoteMax.
  char data[256 + kFatalSignalNoteMax];
  FixedText line{data, sizeof data};
  line.put("ts=");
  line.put_unsigned(now_seconds(), 10);
  line.put(" version=");
  line.put(hook_version);
  line.put(" at=<unknown>:0:0 kind=");
  line.put(fatal_signal_kind(sig));
  line.put("\n");
  std::uintptr_t frames[kFatalSignalFramesMax];
  const std::size_t frame_count = collect_fatal_frames(context, frames, kFatalSignalFramesMax);
  const std::uintptr_t fault = info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  const int code = info != nullptr ? info->si_code : 0;
  line.size += write_fatal_signal_note(sig, code, fault, frames, frame_count, "/proc/self/maps", data + line.size,
                                       sizeof data - line.size);
  append_crash_log_raw(hook_paths, data, line.size);
}

void on_fatal_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  // Skips the record when this thread crashed while recording, or when the signal is the abort
  // that ends on_terminate. The steps below run either way.
  if (!inside_hook && !terminating.load()) {
    inside_hook = true;
    record_fatal_signal(sig, info, context);
    inside_hook = false;
  }
  std::size_t index = 0;
  while (index < sizeof kFatalSignals / sizeof kFatalSignals[0] && kFatalSignals[index] != sig) ++index;
  if (index < sizeof kFatalSignals / sizeof kFatalSignals[0]) {
    const struct sigaction& previous = previous_actions[index];
    // The two handler members may share storage, so SA_SIGINFO must decide which one is read.
    if (previous.sa_flags & SA_SIGINFO) {
      if (previous.sa_sigaction != nullptr) previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
      previous.sa_handler(sig);
    }
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // The signal stays blocked while its own handler runs, so the raise below is held back until
  // this handler returns and then takes the default action set above.
  errno = saved_errno;
  ::raise(sig);
}

void record_crash_line(std::string_view message, std::optional<std::string_view> file, std::uint32_t line,
                       std::uint32_t column, std::string_view note) {
  // A failure raised while this thread is already recording is dropped, which prevents endless
  // recursion.
  if (inside_hook) return;
  inside_hook = true;
  const std::string at = file ? short_source_path(*file, line, column) : std::string("<unknown>:0:0");
  std::string text = format_crash_line(now_seconds(), hook_version, at, classify_crash(message));
  text.append(note);
  append_crash_log_raw(hook_paths, text.data(), text.size());
  inside_hook = false;
}

void on_terminate() {
  std::string message;
  // There is no current exception when terminate was called directly. That case, and an exception
  // not derived from std::exception, leave the message empty, which classifies as "other".
  if (auto failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
  }
  // Where the failure left the program: the frames below this handler and the runtime's
  // terminate call, on a note line after the record.
  std::uintptr_t frames[kFatalSignalFramesMax];
  const std::size_t frame_count = collect_fatal_frames(nullptr, frames, kFatalSignalFramesMax);
  char note[kFatalSignalNoteMax];
  const std::size_t note_size =
      write_crash_frames_note("failure=terminate", frames, frame_count, "/proc/self/maps", note, sizeof note);
  record_crash_line(message, std::nullopt, 0, 0, std::string_view(note, note_size));
  // Set before the previous handler runs, since that one may abort by itself; the resulting
  // SIGABRT then adds no second record.
  terminating.store(true);
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

void record_crash(std::string_view message, std::optional<std::string_view> file, std::uint32_t line,
                  std::uint32_t column) {
  record_crash_line(message, file, line, column, {});
}

void install_crash_hook(const std::optional<std::filesystem::path>& data_root, std::string_view version) {
  // Only the first call installs. A second one would save this hook's own handlers as the previous
  // ones, and they would then call themselves.
  if (installed.exchange(true)) return;
  const std::string cleaned = clean_crash_version(version);
  std::memcpy(hook_version, cleaned.c_str(), cleaned.size() + 1);
  if (data_root) make_crash_log_paths(*data_root, hook_paths);
  // The version and paths are filled in before any handler is registered, so a crash during
  // installation never reads them half written.
  previous_terminate = std::set_terminate(on_terminate);
  prepare_frame_walk();

  stack_t stack{};
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  ::sigaltstack(&stack, nullptr);
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(kFatalSignals[i], &action, &previous_actions[i]);
  }
}

void install_crash_reporting(const EnvLookup& env) {
  const DataRoot root = app_data_root_info(env);
  std::optional<std::filesystem::path> folder = root.path;
  if (root.private_base) {
    // A failed check only drops the folder; the hook is still installed below.
    if (auto checked = ensure_private_folder(*root.private_base); !checked) {
      log_line("crash log off: " + checked.error().display());
      folder.reset();
    }
  }
  install_crash_hook(folder, kAppVersion);
}

}  // namespace vorin
