/*
 * Checks the order in which durable_write writes to a sink and flushes it, using an in-memory sink
 * that logs its calls and can fail a chosen one. Content of up to 8 MiB goes as one write and one
 * full flush. Longer content goes in pieces of at most 8 MiB, each followed by a data flush, with
 * the full flush last.
 */
#include "core/files/durable_write.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace vorin {
namespace {

constexpr std::size_t MiB = 1024 * 1024;

// Logs "w<bytes>", "data" and "all"; fails the call numbered `fail_at` (0: none).
class RecordingSink final : public FileSink {
 public:
  explicit RecordingSink(int fail_at = 0) : fail_at_(fail_at) {}
  FsStatus write(std::string_view bytes) override { return step("w" + std::to_string(bytes.size())); }
  FsStatus sync_data() override { return step("data"); }
  FsStatus sync_all() override { return step("all"); }
  std::vector<std::string> log;

 private:
  FsStatus step(std::string what) {
    log.push_back(std::move(what));
    // The call is logged before this check, so a failing call appears in the log itself and
    // numbering starts at 1. The size is at least 1 here, which is why a `fail_at` of 0 matches no
    // call.
    if (static_cast<int>(log.size()) == fail_at_) return OsError::from_errno(EIO);
    return {};
  }
  int fail_at_;
};

TEST(DurableWrite, LargeContentGoesInPiecesWithADataFlushAfterEach) {
  struct Case {
    std::size_t size;
    int fail_at;
    std::vector<std::string> log;
    bool ok;
  };
  const auto w = [](std::size_t n) { return "w" + std::to_string(n); };
  const std::vector<Case> cases = {
      {0, 0, {"w0", "all"}, true},
      {5, 0, {"w5", "all"}, true},
      {8 * MiB, 0, {w(8 * MiB), "all"}, true},
      {8 * MiB + 1, 0, {w(8 * MiB), "data", "w1", "data", "all"}, true},
      {20 * MiB, 0, {w(8 * MiB), "data", w(8 * MiB), "data", w(4 * MiB), "data", "all"}, true},
      // The first failure ends the write.
      {20 * MiB, 2, {w(8 * MiB), "data"}, false},
      {20 * MiB, 3, {w(8 * MiB), "data", w(8 * MiB)}, false},
      {5, 2, {"w5", "all"}, false},
  };
  const std::string content(20 * MiB, 'x');
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, failing call " << c.fail_at);
    RecordingSink sink(c.fail_at);
    auto written = durable_write(sink, std::string_view(content).substr(0, c.size));
    EXPECT_EQ(written.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(written.error().code, EIO);
    }
    EXPECT_EQ(sink.log, c.log);
  }
}

}  // namespace
}  // namespace vorin
