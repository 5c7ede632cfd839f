// Kills a process that keeps rewriting documents at random moments and checks
// that every document is always one whole version: never empty, never a mix,
// never older than before, and that a leftover temporary file is never taken
// for a document.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

constexpr int kDocs = 4;
constexpr int kKills = 200;

std::string doc_name(int doc) { return "chapter-" + std::to_string(doc) + ".md"; }

// Version v of a document: a header naming it, then a body whose length and
// bytes follow from (doc, v), so a torn or mixed file cannot pass as whole.
std::string version_text(int doc, long v) {
  const std::size_t body = 1000 + static_cast<std::size_t>((v * 7919 + doc * 104729) % (256 * 1024));
  std::string text = "---\nid: d" + std::to_string(doc) + "\nversion: " + std::to_string(v) + "\n---\n";
  text.reserve(text.size() + body);
  for (std::size_t i = 0; i < body; ++i) text.push_back(static_cast<char>('a' + (i + v + doc) % 26));
  return text;
}

// The version the text is, or -1 when it is not a whole version of `doc`.
long whole_version(int doc, const std::string& text) {
  const std::string head = "---\nid: d" + std::to_string(doc) + "\nversion: ";
  if (text.compare(0, head.size(), head) != 0) return -1;
  const long v = std::strtol(text.c_str() + head.size(), nullptr, 10);
  return v >= 0 && text == version_text(doc, v) ? v : -1;
}

[[noreturn]] void rewrite_forever(const std::filesystem::path& dir, const std::map<int, long>& start) {
  DiskFs disk;
  std::map<int, long> next = start;
  for (long round = 0;; ++round) {
    for (int doc = 0; doc < kDocs; ++doc) {
      (void)disk.write_atomic(dir / doc_name(doc), version_text(doc, ++next[doc]));
    }
  }
}

TEST(AtomicWriteCrash, KilledWritersLeaveOnlyWholeDocuments) {
  test::TempDir dir;
  DiskFs disk;
  std::map<int, long> seen;
  for (int doc = 0; doc < kDocs; ++doc) {
    ASSERT_TRUE(disk.write_atomic(dir / doc_name(doc), version_text(doc, 0)).ok());
    seen[doc] = 0;
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> pause_us(0, 6000);
  int kills_with_stray_tmp = 0;

  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) rewrite_forever(dir.path(), seen);
    usleep(static_cast<useconds_t>(pause_us(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    auto listed = disk.list_dir(dir.path());
    ASSERT_TRUE(listed.ok());
    int documents = 0;
    for (const auto& entry : *listed) {
      if (entry.name.ends_with(".vorin-tmp")) {
        ++kills_with_stray_tmp;
        continue;
      }
      ++documents;
      int doc = -1;
      for (int d = 0; d < kDocs; ++d) {
        if (entry.name == doc_name(d)) doc = d;
      }
      ASSERT_GE(doc, 0) << "unexpected entry " << entry.name << " after kill " << kill_no;
      auto text = disk.read(dir / entry.name);
      ASSERT_TRUE(text.ok());
      const long v = whole_version(doc, *text);
      ASSERT_GE(v, seen[doc]) << entry.name << " is torn or went back after kill " << kill_no << " ("
                              << text->size() << " bytes)";
      seen[doc] = v;
    }
    ASSERT_EQ(documents, kDocs) << "a document went missing after kill " << kill_no;
  }
  RecordProperty("kills_leaving_a_temporary_file", kills_with_stray_tmp);
  EXPECT_GT(kills_with_stray_tmp, 0) << "no kill landed in the middle of a write";

  long writes = 0;
  for (const auto& [doc, v] : seen) writes += v;
  EXPECT_GT(writes, 0) << "the writer never completed a write";

  // The next writes replace whatever temporary files the kills left.
  for (int doc = 0; doc < kDocs; ++doc) {
    ASSERT_TRUE(disk.write_atomic(dir / doc_name(doc), version_text(doc, seen[doc] + 1)).ok());
    EXPECT_EQ(whole_version(doc, test::read_file(dir / doc_name(doc))), seen[doc] + 1);
  }
  auto listed = disk.list_dir(dir.path());
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(static_cast<int>(listed->size()), kDocs);
}

}  // namespace
}  // namespace vorin
