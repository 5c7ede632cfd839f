/*
 * Follows a crash record from its text to a real process death. The first tests check the
 * shortened source path, the kind taken from the message and the finished line. The next ones
 * append to crash.log and check that it stays within its size cap in whole lines. Then a forked
 * child installs the hook and dies, and the parent reads the log, which must hold one record line
 * followed by one note line. The last test builds such a note from a written maps file, so its
 * addresses are known.
 */
#include "shell/logic/crash_log.hpp"

#include <gtest/gtest.h>

#include "core/app/crash_log_reader.hpp"
#include "support/temp_folder.hpp"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/logic/crash_hook.hpp"
#include "shell/logic/fatal_signal_note.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file in binary mode, so byte counts are exact. The stream closes on return,
// and the next call can read the file at once.
void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

using CrashLogFolder = testing_support::TempFolderTest;

TEST(CrashLine, SourcePathKindAndFormat) {
  struct PathCase {
    std::string file;
    std::string at;
  };
  // The folders before the project's own part are cut off and backslashes become slashes. A path
  // with no known part becomes "<unknown>" but keeps its line and column. The long case is cut to
  // 120 characters before the position is added: 4 for "src/" and 116 letters.
  const std::vector<PathCase> paths = {
      {"/work/app/src/core/a.cpp", "src/core/a.cpp:3:9"},
      {"C:\\build\\crates\\x\\src\\lib.rs", "crates/x/src/lib.rs:3:9"},
      {"/home/me/vorin/src/shell/app.cpp", "vorin/src/shell/app.cpp:3:9"},
      {"/usr/include/c++/12/vector", "<unknown>:3:9"},
      {"/x/src/" + std::string(200, 'a'), "src/" + std::string(116, 'a') + ":3:9"},
  };
  for (const auto& c : paths) EXPECT_EQ(short_source_path(c.file, 3, 9), c.at) << c.file;

  // The wording decides the kind, whatever numbers it holds: "index out of bounds: the len is 3"
  // gives slice_bounds here, and so does "index out of bounds: 9" in the hook test.
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"index out of bounds: the len is 3", "slice_bounds"},
      {"byte index 2 is not a char boundary", "slice_bounds"},
      {"bad optional access", "unwrap_none"},
      {"std::get: wrong index for variant", "unwrap_err"},
      {"already mutably borrowed", "borrow"},
      {"attempt to add with overflow", "arithmetic"},
      {"assertion failed: x", "assert"},
      {"internal error: entered unreachable code", "unreachable"},
      {"not yet implemented", "unreachable"},
      {"something else", "other"},
      {"", "other"},
  };
  for (const auto& [message, kind] : kinds) EXPECT_EQ(classify_crash(message), kind) << message;

  struct LineCase {
    std::string version, kind, line;
  };
  // Fields are separated by spaces, so a version must not contain any: "1.0 (build [7])" becomes
  // "1.0build7". One with nothing left becomes "unknown", and a long one is cut to 40 characters.
  // A kind that is empty or not in the expected form is written as "other".
  const std::vector<LineCase> lines = {
      {"0.1.0-beta.1", "assert", "ts=5 version=0.1.0-beta.1 at=src/a.cpp:1:2 kind=assert\n"},
      {"1.0 (build [7])", "other", "ts=5 version=1.0build7 at=src/a.cpp:1:2 kind=other\n"},
      {"   ", "other", "ts=5 version=unknown at=src/a.cpp:1:2 kind=other\n"},
      {std::string(50, 'v'), "other", "ts=5 version=" + std::string(40, 'v') + " at=src/a.cpp:1:2 kind=other\n"},
      {"1", "Bad-Kind", "ts=5 version=1 at=src/a.cpp:1:2 kind=other\n"},
      {"1", "", "ts=5 version=1 at=src/a.cpp:1:2 kind=other\n"},
  };
  for (const auto& c : lines) EXPECT_EQ(format_crash_line(5, c.version, "src/a.cpp:1:2", c.kind), c.line);
}

TEST_F(CrashLogFolder, AppendTrimsAndReplacesTheFile) {
  const fs::path log = root_ / "nested" / "crash.log";
  const std::string line = format_crash_line(7, "0.1.0", "src/a.cpp:1:2", "other");
  // Nothing has created the folder "nested" yet, so the append has to do it.
  append_crash_log(root_ / "nested", line);
  EXPECT_EQ(testing_support::read_text(log), line);
  EXPECT_FALSE(fs::exists(root_ / "nested" / "crash.log.tmp"));

  // 16,380 bytes of whole lines, then a 60-byte line: at most 16,384 bytes, whole lines only.
  std::string old;
  while (old.size() < 16380) old += std::string(59, 'x') + "\n";
  // The loop stops at 273 lines of 60 bytes, which is 16,380. This line and the next keep that
  // size and the closing line feed.
  old.resize(16379);
  old += "\n";
  spit(log, old);
  std::string sixty = format_crash_line(8, "0.1.0-beta.1", "src/a.cpp:1:2", "other");
  // The line has 54 bytes, so six zeros go in before " kind", which keeps the fields and the line
  // feed in place.
  sixty.insert(sixty.find(" kind"), std::string(60 - sixty.size(), '0'));
  ASSERT_EQ(sixty.size(), 60u);
  append_crash_log(root_ / "nested", sixty);
  const std::string kept = testing_support::read_text(log);
  // Together 16,380 and 60 bytes are 56 over the cap. Dropping 56 bytes would split the first
  // line, so all 60 of it must go.
  EXPECT_LE(kept.size(), kCrashLogMaxBytes);
  EXPECT_TRUE(kept.ends_with(sixty));
  // What is kept before the new line must be the unchanged end of the old text, and the byte just
  // before that part must be a line feed.
  EXPECT_EQ(old.substr(old.size() - (kept.size() - sixty.size())), kept.substr(0, kept.size() - sixty.size()));
  EXPECT_EQ(old[old.size() - (kept.size() - sixty.size()) - 1], '\n');

  // A file that is not UTF-8 is replaced by the new line alone.
  spit(log, "\xff\xfe broken\n");
  append_crash_log(root_ / "nested", line);
  EXPECT_EQ(testing_support::read_text(log), line);
  // The reader returns the record without its final line feed.
  EXPECT_EQ(read_crash_log(root_ / "nested"), line.substr(0, line.size() - 1));
}

TEST(CrashLine, KeepFromCutsAtAWholeLine) {
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += std::string(49, 'x') + "\n";  // 20,000 bytes
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\xC3\xA9" + std::string(47, 'y') + "\n";
  // Each accented line has 50 bytes, as the accented letter takes two, and the "z" shifts all
  // lines by one. The total is 25,001 bytes, 8,617 over the cap. That point lies 16 bytes into a
  // line, so the cut moves 34 further to the next line start.
  accented = "z" + accented + lines;
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {lines.substr(0, kCrashLogMaxBytes), 0},
      {lines, 3650},  // 3,616 falls inside the 73rd line
      {accented, accented.size() - kCrashLogMaxBytes + 34},
  };
  for (const auto& c : cases) {
    const std::size_t start = crash_log_keep_from(c.text.data(), c.text.size());
    EXPECT_EQ(start, c.expected);
    // A start of 0 keeps everything and has no byte before it to check.
    if (start > 0) {
      EXPECT_EQ(c.text[start - 1], '\n');
    }
  }
}

// Runs `body` in a child with the hook installed; answers the child's end and the log. The
// fatal signals start at their default action, as in the program, whatever a sanitizer's
// runtime installed in the test process.
std::pair<int, std::string> crash_child(const fs::path& root, void (*body)()) {
  // The crash happens in a copy of the process, so the test itself lives on to look at the result.
  // The body is a plain function pointer, so the lambdas passed in can't capture anything.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(2);  // the previous hooks print to standard error
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, SIG_DFL);
    // Comes after the reset above, which would otherwise remove the handlers the hook installs.
    install_crash_hook(root, "0.1.0-beta.1");
    // An exception leaving a noexcept function ends in std::terminate, as at the top of a thread.
    [body]() noexcept { body(); }();
    ::_exit(0);
  }
  // If the body returns, the child exits with 0. The caller's WIFSIGNALED check fails for that, so
  // a crash that did not happen is noticed.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The log is read only after the child has ended, when nothing more can be written to it.
  return {status, testing_support::read_text(root / "crash.log")};
}

// Address 16 is in the first page, which Linux normally leaves unmapped, so the write raises
// SIGSEGV. The note must then show it as fault=0x10. volatile keeps the compiler from dropping the
// write.
void write_to_a_bad_address() { *reinterpret_cast<volatile int*>(std::uintptr_t{16}) = 1; }

TEST_F(CrashLogFolder, HookRecordsFailuresThenRunsThePreviousHook) {
  // Frames are named by file, so the expected notes need the name of the running test program.
  const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
  struct Case {
    const char* name;
    void (*body)();
    int signal;
    std::string kind;
    // How the note line after the record begins, then parts it holds.
    std::vector<std::string> note;
  };
  // An uncaught exception and a direct abort both end in SIGABRT, but the first note begins with
  // "failure=terminate" and the second with the signal. A thrown 42 carries no message, so its
  // kind is "other". A signal sent with raise has code=-6, while the real bad write has code=1 and
  // its address.
  const std::vector<Case> cases = {
      {"uncaught exception", [] { throw std::out_of_range("index out of bounds: 9"); }, SIGABRT, "slice_bounds",
       {"failure=terminate frames=", " " + program + "+0x"}},
      {"non-text failure", [] { throw 42; }, SIGABRT, "other", {"failure=terminate frames="}},
      {"fatal signal", [] { ::raise(SIGSEGV); }, SIGSEGV, "other", {"signal=SIGSEGV number=11 code=-6 ", " frames="}},
      {"bad address", write_to_a_bad_address, SIGSEGV, "other",
       {"signal=SIGSEGV number=11 code=1 fault=0x10 frames=" + program + "+0x"}},
      {"arithmetic signal", [] { ::raise(SIGFPE); }, SIGFPE, "arithmetic", {"signal=SIGFPE number=8 "}},
      {"abort", [] { std::abort(); }, SIGABRT, "other", {"signal=SIGABRT number=6 "}},
  };
  for (const auto& c : cases) {
    // The hook appends, so a log left by the previous case would add a second record.
    fs::remove(root_ / "crash.log");
    const auto [status, log] = crash_child(root_, c.body);
    EXPECT_TRUE(WIFSIGNALED(status)) << c.name;
    // The child must still die from the original signal: the hook records the failure and does not
    // swallow it.
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    const auto lines = parse_crash_lines(log);
    ASSERT_TRUE(lines.has_value()) << c.name << ": " << log;
    // parse_crash_lines leaves the note out, so a line feed here would mean a second record, for
    // example one from the abort that follows std::terminate.
    EXPECT_EQ(lines->find('\n'), std::string::npos) << c.name << ": one record only";
    // The time at the start varies, so only the end of the record is compared. The hook has no
    // source position, hence "<unknown>:0:0".
    EXPECT_TRUE(lines->ends_with(" version=0.1.0-beta.1 at=<unknown>:0:0 kind=" + c.kind)) << *lines;
    const auto record_end = log.find('\n');
    ASSERT_NE(record_end, std::string::npos) << c.name;
    const std::string note = log.substr(record_end + 1);
    EXPECT_TRUE(note.starts_with(c.note[0])) << c.name << ": " << note;
    for (const auto& part : c.note) EXPECT_NE(note.find(part), std::string::npos) << c.name << ": " << note;
    EXPECT_TRUE(note.ends_with("\n")) << c.name;
    EXPECT_EQ(note.find('\n'), note.size() - 1) << c.name << ": one note line";
  }
}

// The note's frames: each address inside a mapped file is named by the file and its offset from
// the file's load base (the start of its mapping at offset 0), others stay bare addresses.
TEST_F(CrashLogFolder, SignalNoteNamesTheFilesOfTheFrames) {
  const fs::path maps = root_ / "maps";
  spit(maps,
       "55d000000000-55d000001000 r--p 00000000 08:01 1234   /opt/app/bin/vorin\n"
       "55d000001000-55d000005000 r-xp 00001000 08:01 1234   /opt/app/bin/vorin\n"
       "7f0000000000-7f0000010000 rw-p 00000000 00:00 0 \n"
       "7f1000000000-7f1000002000 r-xp 00028000 08:01 99     /usr/lib/x86_64-linux-gnu/libc.so.6\n"
       "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]");
  // The first address is 0x1234 above the program's mapping at offset 0. The second is 0x10 into a
  // mapping that starts at file offset 0x28000, which gives 0x28010. The third is in a mapping
  // without a name, the fourth is in the stack and the last is in no mapping, so these three stay
  // bare.
  const std::uintptr_t frames[] = {0x55d000001234, 0x7f1000000010, 0x7f0000000100, 0x7ffd00000040, 0x10};
  char out[kFatalSignalNoteMax];
  const std::size_t n = write_fatal_signal_note(SIGBUS, 2, 0x20, frames, 5, maps.c_str(), out, sizeof out);
  // The text is built from the returned length, so the buffer needs no closing zero.
  EXPECT_EQ(std::string(out, n),
            "signal=SIGBUS number=7 code=2 fault=0x20 frames=vorin+0x1234 libc.so.6+0x28010 0x7f0000000100 "
            "0x7ffd00000040 0x10\n");

  // A short buffer keeps whole frames and the line feed.
  char small[64];
  // The note with one frame takes 61 of the 64 bytes. The next frame needs 18 more, so it is left
  // out whole and the line feed still fits.
  const std::size_t cut = write_fatal_signal_note(SIGBUS, 2, 0x20, frames, 5, maps.c_str(), small, sizeof small);
  EXPECT_EQ(std::string(small, cut), "signal=SIGBUS number=7 code=2 fault=0x20 frames=vorin+0x1234\n");

  // No maps to read: bare addresses.
  const std::size_t bare = write_fatal_signal_note(SIGILL, 0, 0, frames, 1, (root_ / "none").c_str(), out, sizeof out);
  EXPECT_EQ(std::string(out, bare), "signal=SIGILL number=4 code=0 fault=0x0 frames=0x55d000001234\n");
}

}  // namespace
}  // namespace vorin
