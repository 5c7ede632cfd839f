#pragma once
// What the crash log keeps of a fatal signal (or of a failure that ended in std::terminate)
// beside its record line: the signal's name and
// number, its code, the faulting address and the frames, each frame as the file it lies in and
// its offset there ("vorin+0x1a2b3c", for addr2line), or as a bare address outside any file.
// Everything here is async-signal-safe: fixed buffers, no allocation, only open/read/close.

#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorin {

inline constexpr std::size_t kFatalSignalNoteMax = 2048;

// Text appended to a caller's fixed buffer, dropping what does not fit; safe in a signal handler.
struct FixedText {
  char* data;
  std::size_t cap;
  std::size_t size = 0;
  void put(std::string_view text);
  void put_unsigned(std::uint64_t value, unsigned base);
  void put_signed(std::int64_t value);
  void put_hex(std::uint64_t value);
};
inline constexpr std::size_t kFatalSignalFramesMax = 24;

// "SIGSEGV" for the fatal signals the hook catches; "SIG" followed by nothing otherwise.
std::string_view fatal_signal_name(int signal);

// The kind word a fatal signal gives the record: "arithmetic" for SIGFPE, "other" otherwise.
std::string_view fatal_signal_kind(int signal);

// The instruction the signal interrupted (from the saved machine context), or 0.
std::uintptr_t faulting_instruction(const void* ucontext);

// Writes "signal=SIGSEGV number=11 code=1 fault=0x10 frames=test+0x2f1c libc.so.6+0x3bfd0\n"
// into out (at most cap bytes, cut at a frame when full) and answers its length. The frames
// are located through `maps_path` (the process's /proc/self/maps form).
std::size_t write_fatal_signal_note(int signal, int code, std::uintptr_t fault, const std::uintptr_t* frames,
                                    std::size_t frame_count, const char* maps_path, char* out, std::size_t cap);

// Writes `head`, then " frames=" and the frames as above, and a line feed; the shared tail of
// the notes of a fatal signal and of a failure that ended in std::terminate.
std::size_t write_crash_frames_note(std::string_view head, const std::uintptr_t* frames, std::size_t frame_count,
                                    const char* maps_path, char* out, std::size_t cap);

// Called once before any signal: the first backtrace() loads the unwinder, which must not
// happen inside a signal handler.
void prepare_frame_walk();

// The faulting instruction first, then the callers below the signal frame; answers the count.
// Without a context (no signal), the callers of the caller.
std::size_t collect_fatal_frames(const void* ucontext, std::uintptr_t* frames, std::size_t cap);

}  // namespace vorin
