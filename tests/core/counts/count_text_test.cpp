/*
 * Checks count_text and critic_apply_for_count against rows of a shared JSON table. The
 * parameterized suites fetch their rows through cases() while tests are being registered, before a
 * test body can assert anything, so read_table collects bad rows in problems and IsReadWhole
 * reports them later. Each row gets its input from case_text and becomes a CountCase or a
 * ReviewCase; the table is built once and handed out by reference.
 */
#include "core/counts/count_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The cases live in tests/data/counts/count_cases.json, which the front end's tests read too
// (frontend/tests/editor/counts.test.ts): the live count and the stored count follow one table.
// A case marked "only": "ts" is one this side cannot check; it is skipped with its reason.

struct CountCase {
  std::string name;
  std::string text;
  uint64_t words = 0;
  uint64_t chars = 0;
  std::string only;
  std::string why;
};

struct ReviewCase {
  std::string name;
  std::string text;
  bool reject = false;
  std::string result;
  std::string only;
  std::string why;
};

// A row that does not fit leaves an entry in problems instead of joining counts or review, so the
// remaining rows still run.
struct CaseTable {
  std::vector<CountCase> counts;
  std::vector<ReviewCase> review;
  std::vector<std::string> problems;
};

// A missing key and a value of another type both come back empty. A caller that requires the field
// has to test for that, as read_table does for the name.
std::string string_field(const nlohmann::json& c, const char* key) {
  const auto it = c.find(key);
  return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "61ff" -> the bytes 0x61 0xff; false when the text is not pairs of hex digits.
bool bytes_from_hex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    // Needed ahead of stoi, which would accept "+1", stop early in "1g" without complaint and
    // throw on "zz".
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    out += static_cast<char>(std::stoi(pair, nullptr, 16));
  }
  return true;
}

// The text of a case: "text", or "text_hex" for bytes that are not UTF-8.
bool case_text(const nlohmann::json& c, std::string& out) {
  // When a row has both keys, text wins and text_hex is not looked at.
  if (const auto it = c.find("text"); it != c.end() && it->is_string()) {
    out = it->get<std::string>();
    return true;
  }
  if (const auto it = c.find("text_hex"); it != c.end() && it->is_string()) return bytes_from_hex(*it, out);
  return false;
}

CaseTable read_table() {
  CaseTable table;
  const auto path = std::filesystem::path(VORIN_TEST_DATA_DIR) / "counts" / "count_cases.json";
  // The last argument turns parse exceptions off: broken JSON yields a discarded value, which the
  // next check turns into a problem entry.
  const nlohmann::json doc = nlohmann::json::parse(test::read_file(path), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    table.problems.push_back(path.string() + " is missing or not JSON");
    return table;
  }
  for (const auto& c : doc.value("counts", nlohmann::json::array())) {
    CountCase cc{string_field(c, "name"), {}, 0, 0, string_field(c, "only"), string_field(c, "why")};
    const auto words = c.find("words");
    const auto chars = c.find("chars");
    // Both counts must be written as non-negative integers: -1 and 3.0 are turned down here, so
    // the conversions to uint64_t below cannot wrap or truncate.
    if (cc.name.empty() || !case_text(c, cc.text) || words == c.end() || !words->is_number_unsigned() ||
        chars == c.end() || !chars->is_number_unsigned()) {
      table.problems.push_back("bad count case: " + c.dump());
      continue;
    }
    cc.words = words->get<uint64_t>();
    cc.chars = chars->get<uint64_t>();
    table.counts.push_back(std::move(cc));
  }
  for (const auto& c : doc.value("review", nlohmann::json::array())) {
    ReviewCase rc{string_field(c, "name"), {}, false, string_field(c, "result"), string_field(c, "only"),
                  string_field(c, "why")};
    const auto reject = c.find("reject");
    // The result key has to be present but its type is not checked: a null passes, and
    // string_field has already made it an empty string.
    if (rc.name.empty() || !case_text(c, rc.text) || reject == c.end() || !reject->is_boolean() ||
        !c.contains("result")) {
      table.problems.push_back("bad review case: " + c.dump());
      continue;
    }
    rc.reject = reject->get<bool>();
    table.review.push_back(std::move(rc));
  }
  return table;
}

const CaseTable& cases() {
  static const CaseTable table = read_table();
  return table;
}

// A missing counts or review array reads as an empty list and adds no problem entry, so the two
// emptiness checks are what catches it.
TEST(CountCaseTable, IsReadWhole) {
  EXPECT_TRUE(cases().problems.empty()) << ::testing::PrintToString(cases().problems);
  EXPECT_FALSE(cases().counts.empty());
  EXPECT_FALSE(cases().review.empty());
}

class CountTextTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTextTest, CountsWordsAndVisibleCharacters) {
  const CountCase& c = GetParam();
  if (c.only == "ts") GTEST_SKIP() << "front end only: " << c.why;
  const Counts counts = count_text(c.text);
  EXPECT_EQ(counts.words, c.words) << "plain text: [" << count_plain_text(c.text) << "]";
  EXPECT_EQ(counts.chars, c.chars) << "plain text: [" << count_plain_text(c.text) << "]";
}

// The row's name becomes part of the test name, so gtest needs it unique in the list and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CountTextTest, ::testing::ValuesIn(cases().counts),
                         [](const auto& info) { return info.param.name; });

class ReviewMarksTest : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewMarksTest, ResolvesEveryMark) {
  const ReviewCase& c = GetParam();
  if (c.only == "ts") GTEST_SKIP() << "front end only: " << c.why;
  EXPECT_EQ(critic_apply_for_count(c.text, c.reject), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewMarksTest, ::testing::ValuesIn(cases().review),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vorin
