// The statistics commands through the dispatcher, with the project's clock
// fixed: the series over the logs of every device, the session since local
// midnight or since opening, and logs that are not regular files.

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

// Pins the process to UTC for each test, because days and midnight are worked out in local time.
class StatsCommands : public ProjectSession {
 protected:
  StatsCommands() {
    // The value is copied because setenv may invalidate the pointer getenv returned. tzset makes
    // the C library take up the new zone.
    if (const char* old = std::getenv("TZ")) old_tz_ = old;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~StatsCommands() override {
    // A variable that was unset is removed again and not set to empty, which would be a different
    // state.
    if (old_tz_) {
      setenv("TZ", old_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> old_tz_;
};

TEST_F(StatsCommands, SeriesOverEveryDevice) {
  // kNow is 2023-11-14 22:13:20 UTC.
  std::filesystem::create_directories(root() / ".vorin/stats");
  write_file(root() / ".vorin/stats/laptop.csv",
             "ts,doc_id,delta_chars,delta_words\n2023-11-13T10:00:00+00:00,a,50,10\n2023-11-14T09:00:00+00:00,a,5,1\n");
  // 23:30 at +07:00 is 16:30 UTC, still the 14th, so that day sums to 1 + 4 = 5 words and 5 + 20 =
  // 25 characters over both logs.
  write_file(root() / ".vorin/stats/desk.20231101-1200.csv",
             "ts,doc_id,delta_chars,delta_words\n2023-11-14T23:30:00+07:00,b,20,4\n");
  // Not a .csv file, so it is neither read nor counted among the two devices.
  write_file(root() / ".vorin/stats/notes.txt", "not a log");
  const Answer series = call("stats_series", {{"days", 2}});
  ASSERT_TRUE(series.ok) << series;
  EXPECT_EQ(nlohmann::json::parse(series.json), nlohmann::json::parse(R"({
      "days":[{"date":"2023-11-13","words":10,"chars":50},{"date":"2023-11-14","words":5,"chars":25}],
      "today":"2023-11-14","streak":{"current":2,"longest":2},"devices":2})"));
  // The values just outside both ends of the allowed range.
  for (const std::uint32_t days : {0u, 367u})
    EXPECT_EQ(call("stats_series", {{"days", days}}),
              (Answer{false, R"({"kind":"invalid","message":"invalid request: days must be 1–366, not )" +
                                 std::to_string(days) + "\"}"}));

  // A log that is a FIFO is refused at once rather than read.
  ASSERT_EQ(mkfifo((root() / ".vorin/stats/fifo.csv").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so without the refusal this
  // call would hang.
  const Answer refused = call("stats_series", {{"days", 7}});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.json.find(R"("kind":"io")"), std::string::npos) << refused;
}

TEST_F(StatsCommands, SessionSinceMidnightAndSinceOpening) {
  const std::string doc = create("doc", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const Answer read = call("doc_read", {{"id", doc}});
  ASSERT_TRUE(read.ok);
  const Answer written = call(
      "doc_write", {{"id", doc}, {"body", "one two three\n"}, {"baseHash", nlohmann::json::parse(read.json)["hash"]}});
  ASSERT_TRUE(written.ok) << written;
  // The 11 characters are the letters alone, 3 + 3 + 5, without spaces or the line break.
  const Answer midnight = call("session_status", {{"mode", "midnight"}});
  ASSERT_TRUE(midnight.ok) << midnight;
  EXPECT_EQ(nlohmann::json::parse(midnight.json), nlohmann::json::parse(R"({
      "project":{"words":3,"chars":11},"session":{"words":3,"chars":11},"mode":"midnight",
      "since":"2023-11-14T00:00:00+00:00"})"));
  // The scene was written after the project was opened, so both modes give the same session.
  const Answer opened = call("session_status", {{"mode", "app_opened"}});
  ASSERT_TRUE(opened.ok) << opened;
  EXPECT_EQ(nlohmann::json::parse(opened.json)["session"], nlohmann::json::parse(R"({"words":3,"chars":11})"));

  // After midnight the day starts again; more deleted than written reads 0.
  clock_->set(kNow + 2 * 3600);
  // The clock now reads 00:13:20 on the 15th. Going from three words to one makes the new day's
  // change minus 2 words and minus 8 characters, which must be shown as 0.
  const Answer rewritten = call("doc_write", {{"id", doc}, {"body", "one\n"},
                                              {"baseHash", nlohmann::json::parse(written.json)["hash"]}});
  ASSERT_TRUE(rewritten.ok) << rewritten;
  const Answer next_day = call("session_status", {{"mode", "midnight"}});
  ASSERT_TRUE(next_day.ok) << next_day;
  EXPECT_EQ(nlohmann::json::parse(next_day.json)["session"], nlohmann::json::parse(R"({"words":0,"chars":0})"));
  EXPECT_EQ(nlohmann::json::parse(next_day.json)["since"], "2023-11-15T00:00:00+00:00");
}

}  // namespace
}  // namespace vorin::test
