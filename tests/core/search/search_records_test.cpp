// The JSON forms of the search and replace records: what the front end sends
// is read leniently where the records allow and refused with the reader's
// errors where they do not; what the core answers always has every key.

#include <gtest/gtest.h>

#include "core/search/search_records.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// A scope is accepted as an object with its kind beside its data, or as an array with the kind
// first and the data second. The manuscript kind carries no data, so the stray "ids" key is passed
// over rather than refused.
TEST(SearchRecordsJson, ReadingScopesQueriesAndHitRefs) {
  const auto manuscript = read_json_text<SearchScope>(R"({"kind":"manuscript","ids":["x"]})");
  ASSERT_TRUE(manuscript.ok());
  EXPECT_TRUE(std::holds_alternative<ScopeManuscript>(manuscript.value()));
  const auto docs = read_json_text<SearchScope>(R"(["docs",["a","b"]])");
  ASSERT_TRUE(docs.ok());
  EXPECT_EQ(std::get<ScopeDocs>(docs.value()).ids, (std::vector<std::string>{"a", "b"}));

  // The field list mixes both spellings of a unit value, a bare string and an object with one null
  // member, and both must give the same enum. The unknown key "extra" must not make the read fail.
  const auto query = read_json_text<SearchQuery>(
      R"({"text":"cat","regex":false,"case":true,"whole_word":false,"fields":["title",{"body":null}],)"
      R"("scope":{"kind":"collection","id":"c1"},"extra":1})");
  ASSERT_TRUE(query.ok()) << query.error().text();
  EXPECT_TRUE(query.value().case_);
  EXPECT_EQ(query.value().fields, (std::vector<TextScope>{TextScope::Title, TextScope::Body}));
  EXPECT_EQ(std::get<ScopeCollection>(query.value().scope).id, "c1");

  // Each refusal answers the reader's error, naming what was wrong.
  struct Refused {
    const char* json;
    std::string (*read)(const char*);
    const char* words;
  };
  // The unary plus turns a lambda without captures into a plain function pointer, so one table can
  // hold readers of three record types. Each answers "read" on success, a value the loop below
  // counts as a failure.
  static const auto scope = +[](const char* json) {
    auto r = read_json_text<SearchScope>(json);
    return r.ok() ? std::string("read") : r.error().text();
  };
  static const auto query_of = +[](const char* json) {
    auto r = read_json_text<SearchQuery>(json);
    return r.ok() ? std::string("read") : r.error().text();
  };
  static const auto hit_ref = +[](const char* json) {
    auto r = read_json_text<HitRef>(json);
    return r.ok() ? std::string("read") : r.error().text();
  };
  // The array form needs its six elements: the fifth case stops after the fields, leaves out the
  // scope, and the error names the expected count. A bad field name is answered with the names
  // that are allowed, hence "synopsis".
  const Refused refused[] = {
      {R"({"kind":"folders"})", scope, "ids"},
      {R"({"kind":"shelf"})", scope, "manuscript"},
      {R"({"text":"x","regex":false,"case":false,"fields":[],"scope":{"kind":"manuscript"}})", query_of, "whole_word"},
      {R"(["x",false,false,false,[]])", query_of, "SearchQuery with 6 elements"},
      {R"({"doc":"a","field":"body","start":-1,"end":2})", hit_ref, "-1"},
      {R"({"doc":"a","field":"margin","start":1,"end":2})", hit_ref, "synopsis"},
  };
  for (const Refused& r : refused) {
    const std::string error = r.read(r.json);
    EXPECT_NE(error, "read") << r.json;
    EXPECT_NE(error.find(r.words), std::string::npos) << r.json << ": " << error;
  }
}

TEST(SearchRecordsJson, WritingHitsKeepsEveryKeyAndNoByteOffsets) {
  SearchHit hit;
  // The character offsets 3 and 6 differ from the byte offsets 9 and 12, so a mix-up would show in
  // the text. Members left unset here still appear in the JSON: field as "body", line as 1, after
  // as an empty string and replacement as null.
  hit.start = 3;
  hit.end = 6;
  hit.before = "a ";
  hit.text = "cat";
  hit.byte_start = 9;
  hit.byte_end = 12;
  SearchResults results{{SearchDoc{"d1", "One", "manuscript/one.md", {hit}}}, 1, false};
  EXPECT_EQ(to_json_string(results),
            R"({"docs":[{"id":"d1","title":"One","path":"manuscript/one.md","hits":[{"field":"body","start":3,)"
            R"("end":6,"line":1,"before":"a ","text":"cat","after":"","replacement":null}]}],"total":1,)"
            R"("truncated":false})");
}

}  // namespace
}  // namespace vorin
