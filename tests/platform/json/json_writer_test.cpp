/*
 * Checks the exact text produced by the two ways of writing JSON: to_json_string for strings and
 * for types with a json_form, and json_value_text for nlohmann::json values already in memory.
 * Whole output strings are compared, so key order, spacing and left-out keys all count. Both ways
 * take an optional JsonLayout and write compactly without one.
 */
#include "platform/json/json_writer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/json/json_io.hpp"
#include "platform/json/json_value_writer.hpp"
#include "platform/json/json_test_records.hpp"

namespace vorin {
namespace {

using namespace json_test;

struct EscapeCase {
  std::string text;
  std::string written;
};

TEST(JsonWriter, EscapesExactlyTheTable) {
  const std::vector<EscapeCase> cases = {
      {"plain", R"("plain")"},
      {"\x01", R"("\u0001")"},
      {"\x1f", R"("\u001f")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\x0b", R"("\u000b")"},
      {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
      {"a/b", R"("a/b")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""},
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
      {"cut \xc3", "\"cut \xef\xbf\xbd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_json_string(c.text), c.written);
}

TEST(JsonWriter, CompactAndPrettyLayouts) {
  // nlohmann::json keeps object keys sorted, so c, a, b in the text come out as a, b, c.
  const auto value = nlohmann::json::parse(R"({"c":[],"a":[1,{"x":null}],"b":{}})");
  EXPECT_EQ(json_value_text(value), R"({"a":[1,{"x":null}],"b":{},"c":[]})");
  // Pretty output indents by two spaces per level, and empty containers stay on one line.
  EXPECT_EQ(json_value_text(value, JsonLayout::pretty),
            "{\n  \"a\": [\n    1,\n    {\n      \"x\": null\n    }\n  ],\n  \"b\": {},\n  \"c\": []\n}");
  EXPECT_EQ(json_value_text(nlohmann::json::object(), JsonLayout::pretty), "{}");
  EXPECT_EQ(json_value_text(nlohmann::json::array(), JsonLayout::pretty), "[]");
}

TEST(JsonWriter, InMemoryValuesNeverThrowAndSortKeys) {
  nlohmann::json value;
  // A byte that is not UTF-8 makes nlohmann's own dump throw by default; here it has to come out
  // as U+FFFD.
  value["title"] = "x\xff";
  value["path"] = "/p";
  value["opened_at"] = 1e16;
  value["B"] = -3;
  EXPECT_EQ(json_value_text(value), "{\"B\":-3,\"opened_at\":1e+16,\"path\":\"/p\",\"title\":\"x\xef\xbf\xbd\"}");
}

// got holds text already written while the table is built, which lets records of different types
// share one table.
struct RecordCase {
  std::string name;
  std::string written;
  std::string got;
};

TEST(JsonWriter, RecordsKeepDeclaredOrderAndLeaveOutRules) {
  Note full{"t", 3, "l", true, {"a"}, Phase::final};
  Note bare{"t", 0, std::nullopt, false, {}, Phase::draft};
  // The first argument engages the outer optional with an empty inner one, so the key is written
  // as null. A plain std::nullopt there would drop the key.
  NotePatch cleared{std::optional<std::string>{}, std::nullopt};
  PackState state;
  state.counts = {{Phase::revised, 1}, {Phase::draft, 2}, {Phase::final, 3}};
  // Uppercase B sorts before a, since the order is by byte.
  state.installed = {{"b", bare}, {"a", bare}, {"B", bare}};
  // JSON has no NaN, so ratio is expected as null.
  state.ratio = std::nan("");
  const std::vector<RecordCase> cases = {
      {"all keys", R"({"title":"t","words":3,"label":"l","pinned":true,"tags":["a"],"phase":"final"})",
       to_json_string(full)},
      {"optional written as null, empty and false left out",
       R"({"title":"t","words":0,"label":null,"phase":"draft"})", to_json_string(bare)},
      {"nothing to write", "{}", to_json_string(NotePatch{})},
      {"patch key cleared", R"({"label":null})", to_json_string(cleared)},
      {"no fields", "{}", to_json_string(Empty{})},
      {"variant without data", R"({"kind":"busy"})", to_json_string(Change{Busy{}})},
      {"variant fields follow kind", R"({"kind":"moved","from":"a","to":"b"})",
       to_json_string(Change{Moved{"a", "b"}})},
      {"variant leaves out absent", R"({"kind":"renamed","name":"n"})", to_json_string(Change{Renamed{"n", std::nullopt}})},
      {"kept keys follow, sorted", R"({"theme":"dark","alpha":1,"zeta":2})",
       to_json_string(Settings{"dark", {{"zeta", 2}, {"alpha", 1}, {"theme", "shadowed"}}})},
      {"tuple record", R"(["n",["w"],null])", to_json_string(Synset{"n", {"w"}, std::nullopt})},
      {"maps in byte order, NaN as null",
       R"({"installed":{"B":{"title":"t","words":0,"label":null,"phase":"draft"},)"
       R"("a":{"title":"t","words":0,"label":null,"phase":"draft"},)"
       R"("b":{"title":"t","words":0,"label":null,"phase":"draft"}},)"
       R"("counts":{"draft":2,"final":3,"revised":1},"changes":[],"pair":["",""],"ratio":null,"offset":0,"extra":null})",
       to_json_string(state)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.written) << c.name;
}

TEST(JsonWriter, PrettyRecord) {
  // The empty braces leave rest as a null JSON value, which adds no keys after theme.
  EXPECT_EQ(to_json_string(Settings{"dark", {}}, JsonLayout::pretty), "{\n  \"theme\": \"dark\"\n}");
}

}  // namespace
}  // namespace vorin
