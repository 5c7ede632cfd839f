// Searching and replacing across a project's documents: scopes, fields, the
// hit limit, and the apply step (fresh reads, moved hits skipped, titles and
// synopses, bodies left alone when unchanged), here without a history.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/search/replace_operations.hpp"
#include "core/search/search_project.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Gives each test its own directory and project. Members are destroyed in reverse order, so
// project_ goes before dir_, whose files it was opened on.
class ProjectSearch : public ::testing::Test {
 protected:
  void open(const test::FileList& files) {
    test::write_project(dir_.path(), files);
    project_ = test::open_for_test(dir_.path());
    ASSERT_TRUE(project_);
  }
  // Holds the project lock for just this call. replace_preview and replace_apply are given the
  // open project instead of a guard, so the tests call them with no guard held.
  Result<SearchResults> search(const SearchQuery& query, std::optional<std::string> replacement = std::nullopt) {
    ProjectGuard state = project_lock(*project_);
    return search_project(*state, query, replacement, kSearchHitLimit);
  }
  // Keeps the ids in the order of the results, so comparing them checks the order as well as the
  // set. A failed search is recorded as a test failure and gives an empty list.
  std::vector<std::string> found_ids(const SearchQuery& query) {
    auto results = search(query);
    EXPECT_TRUE(results.ok()) << results.error().display();
    std::vector<std::string> ids;
    if (results.ok()) {
      for (const SearchDoc& doc : results.value().docs) ids.push_back(doc.id);
    }
    return ids;
  }
  // Reads in binary so that line endings are compared byte for byte. A file that cannot be opened
  // reads as an empty string.
  std::string file(const std::string& rel) const {
    std::ifstream in(dir_.path() / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes straight to disk without telling the open project, as another program would. The stream
  // is a temporary, so the file is flushed and closed when the statement ends.
  void write_file(const std::string& rel, const std::string& text) {
    std::ofstream(dir_.path() / rel, std::ios::binary) << text;
  }
  test::TempDir dir_;
  OpenProjectPtr project_;
};

// With no fields given, only bodies are searched: "cat" has three hits in kBook's manuscript, one
// in d1 and two in d3, although d1's title and synopsis hold it too.
SearchQuery query_for(std::string text, SearchScope scope = ScopeManuscript{}, std::vector<TextScope> fields = {}) {
  SearchQuery query;
  query.text = std::move(text);
  query.scope = std::move(scope);
  query.fields = std::move(fields);
  return query;
}

// Binder order is d1, d2, d3, set by the two order lists. The trashed t1 and the codex entry c1
// also contain "cat", so a scope that let them in would show extra ids.
const test::FileList kBook = {
    {"manuscript/_folder.yaml", "id: ms\ntitle: Manuscript\norder: [p1, d3]\n"},
    {"manuscript/Part/_folder.yaml", "id: p1\ntitle: Part\norder: [d1, d2]\n"},
    {"manuscript/Part/one.md", "---\nid: d1\ntitle: One cat\nsynopsis: a cat tale\n---\nThe cat sat.\n"},
    {"manuscript/Part/two.md", "---\nid: d2\n---\nNo animals.\n"},
    {"manuscript/three.md", "---\nid: d3\ntitle: Three\n---\nA cat and a cat.\n"},
    {"trash/gone.md", "---\nid: t1\ntitle: Gone cat\ntrashed_from: ms\n---\ncat\n"},
    {"codex/characters/cat.md", "---\nid: c1\ntitle: Cat\n---\nThe cat.\n"},
};

TEST_F(ProjectSearch, ScopesTakeManuscriptDocumentsInBinderOrder) {
  open(kBook);
  struct Case {
    const char* name;
    SearchScope scope;
    std::vector<std::string> found;
  };
  // Ids given in reverse still come back in binder order. A trashed or codex id is known to the
  // project but is not in the manuscript, so it adds nothing and raises no error.
  const Case cases[] = {
      {"manuscript", ScopeManuscript{}, {"d1", "d3"}},
      {"a folder", ScopeFolders{{"p1"}}, {"d1"}},
      {"a document listed as a folder", ScopeFolders{{"d3"}}, {"d3"}},
      {"documents in reverse order", ScopeDocs{{"d3", "d1"}}, {"d1", "d3"}},
      {"a trashed and a codex document", ScopeDocs{{"t1", "c1"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found_ids(query_for("cat", c.scope)), c.found) << c.name;

  // An id the project does not know fails the whole search, and the error's message is that id
  // alone.
  for (const SearchScope& scope : {SearchScope{ScopeDocs{{"nope"}}}, SearchScope{ScopeFolders{{"nope"}}}}) {
    const auto missing = search(query_for("cat", scope));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind(), ErrorKind::NotFound);
    EXPECT_EQ(missing.error().message(), "nope");
  }
}

TEST_F(ProjectSearch, FieldsInOrderAndTheTitleOfAnUntitledDocument) {
  open(kBook);
  // The "O" of "One cat" matches as well, since case is ignored by default. The fields are asked
  // for as body then title, yet the hits come title first.
  const auto results = search(query_for("o", ScopeDocs{{"d1", "d2"}}, {TextScope::Body, TextScope::Title}));
  ASSERT_TRUE(results.ok());
  const auto& docs = results.value().docs;
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].title, "One cat");
  EXPECT_EQ(docs[0].path, "manuscript/Part/one.md");
  ASSERT_EQ(docs[0].hits.size(), 1u);
  EXPECT_EQ(docs[0].hits[0].field, TextScope::Title);
  EXPECT_EQ(docs[1].title, "two");
  ASSERT_EQ(docs[1].hits.size(), 2u);
  EXPECT_EQ(docs[1].hits[0].field, TextScope::Title);  // "two" from the file name
  EXPECT_EQ(docs[1].hits[1].field, TextScope::Body);
  EXPECT_EQ(results.value().total, 3u);

  const auto synopsis = search(query_for("tale", ScopeManuscript{}, {TextScope::Synopsis}));
  ASSERT_TRUE(synopsis.ok());
  EXPECT_EQ(synopsis.value().total, 1u);

  // An empty search text is a success with no hits, not an error.
  const auto empty = search(query_for(""));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), SearchResults{});
}

TEST_F(ProjectSearch, TheHitLimitTruncatesOnlyBeyondAThousand) {
  struct Case {
    std::size_t first, second;
    std::uint32_t total;
    bool truncated;
  };
  // The limit counts hits over the whole project: 600 and 400 fit exactly and are not truncated,
  // while 600 and 401 stop at 1000 and are.
  const Case cases[] = {{1000, 0, 1000, false}, {1001, 0, 1000, true}, {600, 400, 1000, false}, {600, 401, 1000, true}};
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string a, b;
    for (std::size_t i = 0; i < c.first; ++i) a += "x ";
    for (std::size_t i = 0; i < c.second; ++i) b += "x ";
    test::write_project(dir.path(), {{"manuscript/_folder.yaml", "id: ms\norder: [a1, b1]\n"},
                                     {"manuscript/a.md", "---\nid: a1\n---\n" + a},
                                     {"manuscript/b.md", "---\nid: b1\n---\n" + b}});
    auto project = test::open_for_test(dir.path());
    // Declared after the project, so the lock is released before the project goes at the end of
    // each round.
    ProjectGuard state = project_lock(*project);
    const auto results = search_project(*state, query_for("x"), std::nullopt, kSearchHitLimit);
    ASSERT_TRUE(results.ok());
    EXPECT_EQ(results.value().total, c.total) << c.first << "+" << c.second;
    EXPECT_EQ(results.value().truncated, c.truncated) << c.first << "+" << c.second;
    // The total must equal the hits really listed, so a cut-off list cannot report hits it left
    // out.
    std::size_t listed = 0;
    for (const SearchDoc& doc : results.value().docs) listed += doc.hits.size();
    EXPECT_EQ(listed, c.total);
  }
}

TEST_F(ProjectSearch, ApplyReplacesChosenHitsReadFreshAndSkipsMovedOnes) {
  open(kBook);
  SearchQuery query = query_for("cat");
  const auto preview = replace_preview(*project_, query, "dog");
  ASSERT_TRUE(preview.ok());
  ASSERT_EQ(preview.value().total, 3u);
  EXPECT_EQ(preview.value().docs[1].hits[1].replacement, std::optional<std::string>("dog"));

  // The second document changes on disk after the preview: its first hit moves.
  write_file("manuscript/three.md", "---\nid: d3\ntitle: Three\n---\nNow a cat and a cat.\n");
  // A reference names a hit by document, field and range. "Now " pushes both cats of d3 four
  // characters along, so the range from the preview no longer covers a hit there.
  std::vector<HitRef> refs;
  for (const SearchDoc& doc : preview.value().docs) {
    for (const SearchHit& hit : doc.hits) refs.push_back(HitRef{doc.id, hit.field, hit.start, hit.end});
  }
  refs.pop_back();  // the last hit is unticked
  const auto applied = replace_apply(*project_, query, "dog", refs);
  ASSERT_TRUE(applied.ok()) << applied.error().display();
  EXPECT_EQ(applied.value().replaced, 1u);
  EXPECT_EQ(applied.value().skipped, 1u);
  EXPECT_EQ(applied.value().checkpoint, std::nullopt);
  EXPECT_EQ(applied.value().version, std::nullopt);
  // The only hit still chosen in d3 was skipped, so that document is not listed and its file keeps
  // the outside text.
  ASSERT_EQ(applied.value().changed.size(), 1u);
  EXPECT_EQ(applied.value().changed[0].id, "d1");
  EXPECT_EQ(file("manuscript/Part/one.md"), "---\nid: d1\ntitle: One cat\nsynopsis: a cat tale\n---\nThe dog sat.\n");
  EXPECT_EQ(file("manuscript/three.md"), "---\nid: d3\ntitle: Three\n---\nNow a cat and a cat.\n");
}

// The steps share one project and build on each other's files, so their order matters. Passing
// nullopt applies every hit, unlike an empty list, which applies none.
TEST_F(ProjectSearch, ApplyEdgeCases) {
  open(kBook);
  const std::string one_before = file("manuscript/Part/one.md");
  // An empty list applies nothing.
  auto none = replace_apply(*project_, query_for("cat"), "dog", std::vector<HitRef>{});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value().replaced, 0u);
  EXPECT_EQ(none.value().skipped, 0u);
  EXPECT_EQ(file("manuscript/Part/one.md"), one_before);

  // A replacement that changes nothing counts but writes nothing.
  auto same = replace_apply(*project_, query_for("cat"), "cat", std::nullopt);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(same.value().replaced, 3u);
  EXPECT_TRUE(same.value().changed.empty());

  // Titles and synopses: the untitled document gets a title from its file name.
  auto titles = replace_apply(*project_, query_for("t", ScopeDocs{{"d1", "d2"}}, {TextScope::Title, TextScope::Synopsis}),
                              "T", std::nullopt);
  ASSERT_TRUE(titles.ok()) << titles.error().display();
  // One "t" in "One cat", two in "a cat tale" and one in "two" make four.
  EXPECT_EQ(titles.value().replaced, 4u);
  // Both files were written, yet the list is empty: a change to a title or synopsis alone does not
  // put a document in it.
  EXPECT_TRUE(titles.value().changed.empty());
  EXPECT_EQ(file("manuscript/Part/one.md"), "---\nid: d1\ntitle: One caT\nsynopsis: a caT Tale\n---\nThe cat sat.\n");
  EXPECT_EQ(file("manuscript/Part/two.md"), "---\nid: d2\ntitle: Two\n---\nNo animals.\n");

  // Regular expressions with groups, and all hits.
  SearchQuery regex = query_for("(c)at");
  regex.regex = true;
  // Group 1 holds "c", so each "cat" becomes "cow". The braces keep the group number apart from
  // the letters after it.
  auto grouped = replace_apply(*project_, regex, "${1}ow", std::nullopt);
  ASSERT_TRUE(grouped.ok());
  EXPECT_EQ(file("manuscript/three.md"), "---\nid: d3\ntitle: Three\n---\nA cow and a cow.\n");
}

// Ranges are byte offsets with the end left out, in rising order. Bytes 1 to 2 ("b") become "XY";
// bytes 3 to 5 ("de") have no replacement set and are dropped, leaving "a", "XY", "c" and "f".
TEST(ApplyReplacements, CopiesBetweenHits) {
  SearchHit a;
  a.byte_start = 1;
  a.byte_end = 2;
  a.replacement = "XY";
  SearchHit b;
  b.byte_start = 3;
  b.byte_end = 5;
  const std::vector<SearchHit> hits{a, b};
  EXPECT_EQ(apply_replacements("abcdef", hits), "aXYcf");
  EXPECT_EQ(apply_replacements("abcdef", {}), "abcdef");
}

}  // namespace
}  // namespace vorin
