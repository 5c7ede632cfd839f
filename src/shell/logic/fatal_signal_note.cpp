/*
 * Writes a crash as one line of text: what happened, then the stack as file names with offsets.
 * collect_fatal_frames gathers the addresses, locate_frames matches them against the process's
 * memory map, and write_crash_frames_note prints the result through FixedText, which silently
 * drops what does not fit. Everything lives in local buffers of fixed size, as a signal handler
 * needs. prepare_frame_walk has to run before the first crash.
 */
#include "shell/logic/fatal_signal_note.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorin {
namespace {

constexpr std::size_t kModuleNameMax = 64;
constexpr std::size_t kMapsLineMax = 1024;

// Where one frame lies: the file's name (without its folders) and the offset from its load base.
struct FrameFile {
  char name[kModuleNameMax] = {};
  std::uintptr_t offset = 0;
  bool found = false;
};

// Reads a hexadecimal number at `pos`, moving past it.
std::uintptr_t read_hex(const char* line, std::size_t size, std::size_t& pos) {
  std::uintptr_t value = 0;
  while (pos < size) {
    const char c = line[pos];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      // Only lower-case digits are read, as the memory map prints them; any other character ends
      // the number and pos stays on it.
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      break;
    }
    value = value * 16 + digit;
    ++pos;
  }
  return value;
}

// Leaves pos at the start of the next field, or at size when the line ends first.
void skip_field(const char* line, std::size_t size, std::size_t& pos) {
  while (pos < size && line[pos] != ' ') ++pos;
  while (pos < size && line[pos] == ' ') ++pos;
}

// The state carried from one line of the maps to the next: the start of the last mapping at
// file offset 0, which is the load base of the file the following mappings belong to.
struct MapsWalk {
  const std::uintptr_t* frames;
  std::size_t count;
  FrameFile* files;
  std::uintptr_t base = 0;
  char base_path[kMapsLineMax] = {};
};

// One line: "start-end perms offset dev inode   path".
void take_maps_line(MapsWalk& walk, const char* line, std::size_t size) {
  std::size_t pos = 0;
  const std::uintptr_t start = read_hex(line, size, pos);
  if (pos >= size || line[pos] != '-') return;
  ++pos;
  const std::uintptr_t end = read_hex(line, size, pos);
  while (pos < size && line[pos] == ' ') ++pos;
  skip_field(line, size, pos);  // permissions
  const std::uintptr_t file_offset = read_hex(line, size, pos);
  while (pos < size && line[pos] == ' ') ++pos;
  skip_field(line, size, pos);  // device
  skip_field(line, size, pos);  // inode
  const char* path = line + pos;
  const std::size_t path_size = size - pos;
  if (path_size == 0 || path[0] != '/') return;  // anonymous memory, [stack], [vdso] ...
  // Compared before base_path is replaced below, so it tells whether this mapping continues the
  // file of the last one at offset 0.
  const bool same_file = std::strlen(walk.base_path) == path_size && std::memcmp(walk.base_path, path, path_size) == 0;
  if (file_offset == 0 && path_size < sizeof walk.base_path) {
    walk.base = start;
    std::memcpy(walk.base_path, path, path_size);
    walk.base_path[path_size] = '\0';
  }
  const bool has_base = same_file || file_offset == 0;
  std::size_t name_at = path_size;
  while (name_at > 0 && path[name_at - 1] != '/') --name_at;
  for (std::size_t i = 0; i < walk.count; ++i) {
    const std::uintptr_t address = walk.frames[i];
    // A mapping covers start up to but not including end, and a frame already matched keeps its
    // first match.
    if (walk.files[i].found || address < start || address >= end) continue;
    FrameFile& file = walk.files[i];
    const std::size_t n = path_size - name_at < kModuleNameMax - 1 ? path_size - name_at : kModuleNameMax - 1;
    std::memcpy(file.name, path + name_at, n);
    file.name[n] = '\0';
    // With a base of 0x400000, a mapping at 0x402000 with file offset 0x1000 and the address
    // 0x402234, the result is 0x2234. Without a known base it is the position in the file, here
    // 0x1234.
    file.offset = has_base ? address - walk.base : address - start + file_offset;
    file.found = true;
  }
}

void locate_frames(const char* maps_path, const std::uintptr_t* frames, std::size_t count, FrameFile* files) {
  const int fd = ::open(maps_path, O_RDONLY | O_CLOEXEC);
  // Without the map no frame is marked found, and the note falls back to bare addresses.
  if (fd < 0) return;
  MapsWalk walk{frames, count, files};
  char chunk[4096];
  char line[kMapsLineMax];
  // Lives outside the read loop because a line may be split between two chunks.
  std::size_t line_size = 0;
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] == '\n') {
        take_maps_line(walk, line, line_size);
        line_size = 0;
      } else if (line_size < sizeof line) {
        line[line_size++] = chunk[i];
      }
    }
  }
  // The last line may end without a line feed.
  if (line_size > 0) take_maps_line(walk, line, line_size);
  ::close(fd);
}

}  // namespace

void FixedText::put(std::string_view text) {
  for (const char c : text)
    if (size < cap) data[size++] = c;
}

void FixedText::put_unsigned(std::uint64_t value, unsigned base) {
  // Enough for a 64-bit value in the bases used here: 20 digits in base 10, 16 in base 16.
  char digits[24];
  int n = 0;
  // Digits come out lowest first and are written back in reverse. The body runs at least once, so
  // zero gives "0".
  do {
    digits[n++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  while (n > 0 && size < cap) data[size++] = digits[--n];
}

void FixedText::put_signed(std::int64_t value) {
  if (value < 0) put("-");
  // Negating as unsigned also works for the smallest value, whose positive counterpart does not
  // fit in int64_t.
  put_unsigned(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value), 10);
}

void FixedText::put_hex(std::uint64_t value) {
  put("0x");
  put_unsigned(value, 16);
}

std::string_view fatal_signal_name(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "unknown";
  }
}

std::string_view fatal_signal_kind(int signal) { return signal == SIGFPE ? "arithmetic" : "other"; }

// Gives 0 without a context or on other processors; collect_fatal_frames takes that as an unknown
// address.
std::uintptr_t faulting_instruction(const void* ucontext) {
  if (ucontext == nullptr) return 0;
  const auto* context = static_cast<const ucontext_t*>(ucontext);
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.pc);
#else
  (void)context;
  return 0;
#endif
}

std::size_t write_crash_frames_note(std::string_view head, const std::uintptr_t* frames, std::size_t frame_count,
                                    const char* maps_path, char* out, std::size_t cap) {
  // The array below has a fixed size, so a larger count is cut to it.
  if (frame_count > kFatalSignalFramesMax) frame_count = kFatalSignalFramesMax;
  FrameFile files[kFatalSignalFramesMax];
  locate_frames(maps_path, frames, frame_count, files);
  // Room for the line feed is kept back from the start.
  FixedText note{out, cap > 0 ? cap - 1 : 0};
  note.put(head);
  note.put(" frames=");
  for (std::size_t i = 0; i < frame_count; ++i) {
    // The longest entry takes 83 bytes: a space, a name of 63, "+", "0x" and 16 digits.
    char frame[kModuleNameMax + 24];
    FixedText one{frame, sizeof frame};
    if (i > 0) one.put(" ");
    if (files[i].found) {
      one.put(files[i].name);
      one.put("+");
      one.put_hex(files[i].offset);
    } else {
      one.put_hex(frames[i]);
    }
    // An entry that does not fit ends the list, so a file name or offset is never cut in half.
    if (note.size + one.size > note.cap) break;
    note.put(std::string_view(frame, one.size));
  }
  // The text stopped at cap - 1, so the line feed always fits; a cap of 0 writes nothing and
  // returns 0.
  if (cap > 0) out[note.size++] = '\n';
  return note.size;
}

std::size_t write_fatal_signal_note(int signal, int code, std::uintptr_t fault, const std::uintptr_t* frames,
                                    std::size_t frame_count, const char* maps_path, char* out, std::size_t cap) {
  // The longest head is 75 bytes, so no field is lost here.
  char head[128];
  FixedText note{head, sizeof head};
  note.put("signal=");
  note.put(fatal_signal_name(signal));
  note.put(" number=");
  note.put_signed(signal);
  note.put(" code=");
  note.put_signed(code);
  note.put(" fault=");
  note.put_hex(fault);
  return write_crash_frames_note(std::string_view(head, note.size), frames, frame_count, maps_path, out, cap);
}

void prepare_frame_walk() {
  // The first backtrace call may load a library and allocate memory. Making it now keeps that work
  // out of a signal handler.
  void* frames[2];
  ::backtrace(frames, 2);
}

std::size_t collect_fatal_frames(const void* ucontext, std::uintptr_t* frames, std::size_t cap) {
  if (cap == 0) return 0;
  // The 16 extra slots make up for the handler's own entries, which are dropped before copying.
  void* walked[kFatalSignalFramesMax + 16];
  const int walked_count = ::backtrace(walked, static_cast<int>(sizeof walked / sizeof walked[0]));
  const std::uintptr_t pc = faulting_instruction(ucontext);
  // The walk passes through this function, the handler and the signal frame before it reaches
  // the interrupted instruction; start there when it is found.
  int first = 0;
  while (first < walked_count && reinterpret_cast<std::uintptr_t>(walked[first]) != pc) ++first;
  std::size_t count = 0;
  // The interrupted address was not in the walk, or there is no context, as on the terminate path.
  // A known address is put first, then the walk follows without its two innermost entries: 10
  // walked entries give those from index 2 on, as far as cap allows.
  if (first == walked_count) {
    if (pc != 0) frames[count++] = pc;
    first = walked_count > 2 ? 2 : walked_count;
  }
  for (int i = first; i < walked_count && count < cap; ++i) frames[count++] = reinterpret_cast<std::uintptr_t>(walked[i]);
  return count;
}

}  // namespace vorin
