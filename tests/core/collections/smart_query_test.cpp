// Smart queries over a small manuscript: the filter table (status, label,
// keywords, custom fields with codex names, mentions), the text condition,
// manual items, and the subtree walk they start from.

#include "core/collections/smart_query.hpp"

#include <gtest/gtest.h>

#include "core/binder/collect_leaf_docs.hpp"
#include "core/collections/collection_operations.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Google Test builds this fixture anew for each test, so each one writes and opens its own copy of
// the project, and a file changed in one test is not seen by another.
class SmartQueries : public ::testing::Test {
 protected:
  SmartQueries() {
    // The texts are built around the cases below: Storm has a padded upper-case status and a codex
    // id in "pov", Calm has the word storm only in its synopsis, and Harbour has no status and a
    // body that starts with a space. Old lies in the trash and must not turn up in any result.
    test::write_project(
        dir_.path(),
        {{"vorin.yaml", test::minimal_project_yaml("Book")},
         {"manuscript/01 Storm.md",
          "---\nid: storm\ntitle: Storm\nstatus: '  DRAFT '\nkeywords: [Sea, night]\nmeta: {pov: mira1, act: 3}\n"
          "---\nThe STORM broke as Mira watched.\n"},
         {"manuscript/02 Calm.md",
          "---\nid: calm\ntitle: Calm\nstatus: done\nlabel: Blue\nsynopsis: after the storm\n"
          "meta: {pov: Joss, tags: [x, 2, {a: 1}]}\n---\nQuiet morning.\n"},
         {"manuscript/Part/_folder.yaml", "id: part\ntitle: Part\n"},
         {"manuscript/Part/03 Harbour.md", "---\nid: harbour\ntitle: Harbour\n---\n storm without a capital.\n"},
         {"trash/04 Old.md", "---\nid: old\ntitle: Old\ntrashed_from: part\n---\nStorm.\n"},
         {"codex/characters/mira.md",
          "---\nid: mira1\ntitle: Mira\naliases:\n  - {text: Mimi}\n  - {text: Hidden, disabled: true}\n---\n"}});
    // A fatal assertion cannot be used in a constructor, so a failed open only leaves the pointer
    // empty and each test has to begin with ASSERT_TRUE(project_).
    project_ = test::open_for_test(dir_.path());
  }

  // Holds the project lock for this one evaluation. A failed evaluation is recorded as a test
  // failure before the empty list is returned, so a case that expects no ids cannot pass because
  // of an error.
  std::vector<std::string> eval(const SmartQuery& query) {
    ProjectGuard state = project_lock(*project_);
    auto ids = smart_query_eval(*state, query);
    EXPECT_TRUE(ids.ok()) << (ids.ok() ? "" : ids.error().display());
    return ids.ok() ? ids.value() : std::vector<std::string>{};
  }

  // Members are destroyed in reverse order, so the project handle declared after the directory is
  // let go before the directory object.
  test::TempDir dir_;
  OpenProjectPtr project_;
};

using Ids = std::vector<std::string>;
using Filters = std::map<std::string, std::vector<std::string>>;

// The values under one key are alternatives, while separate keys must all pass. With status
// {draft, done} and label {blue}, the status admits Storm and Calm and the label then leaves only
// Calm.
TEST_F(SmartQueries, FilterTable) {
  ASSERT_TRUE(project_);
  struct Case {
    const char* name;
    Filters filters;
    Ids ids;
  };
  // The ids are compared as ordered lists, so a change in the binder order fails a case even when
  // the same documents are found.
  const std::vector<Case> cases = {
      {"no filters: every manuscript document in binder order", {}, {"storm", "calm", "harbour"}},
      {"status trimmed and case-folded on both sides", {{"status", {"draft", "Draft"}}}, {"storm"}},
      {"a document without a status never passes", {{"status", {"done", "draft"}}}, {"storm", "calm"}},
      {"label", {{"label", {" blue"}}}, {"calm"}},
      {"any one keyword", {{"keywords", {"NIGHT", "day"}}}, {"storm"}},
      {"an empty list is no condition", {{"status", {}}}, {"storm", "calm", "harbour"}},
      {"a key written with a capital is ignored", {{"Status", {"nothing"}}}, {"storm", "calm", "harbour"}},
      {"an unknown key is ignored", {{"colour", {"red"}}}, {"storm", "calm", "harbour"}},
      {"a custom field holding a codex id passes by the entry's name", {{"meta.pov", {"mira"}}}, {"storm"}},
      {"by an alias", {{"meta.pov", {"Mimi"}}}, {"storm"}},
      {"not by a disabled alias", {{"meta.pov", {"hidden"}}}, {}},
      {"by the id itself, and a name held as text", {{"meta.pov", {"mira1", "joss"}}}, {"storm", "calm"}},
      {"a number compared as its decimal text", {{"meta.act", {"3"}}}, {"storm"}},
      {"list items that are scalars", {{"meta.tags", {"2"}}}, {"calm"}},
      {"a document without the field fails", {{"meta.missing", {"x"}}}, {}},
      {"every entry must pass", {{"status", {"draft", "done"}}, {"label", {"blue"}}}, {"calm"}},
      {"mentions of a codex entry", {{"mentions", {" mira1 "}}}, {"storm"}},
      {"mentions of nothing known", {{"mentions", {"nobody"}}}, {}},
  };
  for (const Case& c : cases) {
    SmartQuery query;
    query.filters = c.filters;
    EXPECT_EQ(eval(query), c.ids) << c.name;
  }
}

// The braces fill a query in the order text, pattern flag, case-sensitive flag, scopes and
// filters. With no scopes given, the search goes beyond the body, or Calm could not match "Storm".
TEST_F(SmartQueries, TextCondition) {
  ASSERT_TRUE(project_);
  struct Case {
    const char* name;
    SmartQuery query;
    Ids ids;
  };
  // For "Storm" in any case, Calm matches through "after the storm" and Harbour through its body;
  // with case respected only Storm is left. Spaces alone set no condition, but a space before a
  // word counts: " storm" fits the start of Harbour's body and not "The STORM".
  const std::vector<Case> cases = {
      {"any case", {"Storm", false, false, {}, {}}, {"storm", "calm", "harbour"}},
      {"case-sensitive", {"Storm", false, true, {}, {}}, {"storm"}},
      {"only the body", {"STORM", false, true, {TextScope::Body}, {}}, {"storm"}},
      {"the synopsis alone", {"storm", false, false, {TextScope::Synopsis}, {}}, {"calm"}},
      {"a text of spaces is no condition", {"   ", false, false, {}, {}}, {"storm", "calm", "harbour"}},
      {"a leading space is sought", {" storm", false, true, {TextScope::Body}, {}}, {"harbour"}},
      {"a pattern", {"^quiet", true, false, {}, {}}, {"calm"}},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.query), c.ids) << c.name;

  // The call is made directly because eval() would record the expected error as a failure. An
  // unclosed group must give an error and not an empty result.
  ProjectGuard state = project_lock(*project_);
  auto bad = smart_query_eval(*state, SmartQuery{"(", true, false, {}, {}});
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind(), ErrorKind::Invalid);
}

// A manual collection keeps its own order and its repeats, so calm comes back twice. The folder,
// the trashed document, the unknown id and the codex entry are dropped without an error. A smart
// collection saved without a query returns every manuscript document.
TEST_F(SmartQueries, SavedCollectionsAndManualItems) {
  ASSERT_TRUE(project_);
  // The project was opened before this file is written, so the lookups below depend on collections
  // being read later than the opening.
  test::write_file(dir_.path() / "collections.yaml",
                   "- { id: m, name: M, kind: manual, items: [calm, storm, calm, part, old, gone, mira1] }\n"
                   "- { id: s, name: S, kind: smart }\n"
                   "- { id: bad, name: B, kind: smart, query: { text: '(', regex: true } }\n");
  ProjectGuard state = project_lock(*project_);
  EXPECT_EQ(collection_eval_by_id(*state, "m").value(), (Ids{"calm", "storm", "calm"}));
  EXPECT_EQ(collection_eval_by_id(*state, "s").value(), (Ids{"storm", "calm", "harbour"}));
  EXPECT_EQ(collection_eval_by_id(*state, "bad").error().kind(), ErrorKind::Invalid);
  EXPECT_EQ(collection_eval_by_id(*state, "none").error().kind(), ErrorKind::NotFound);
}

TEST_F(SmartQueries, LeafDocumentsUnderANode) {
  ASSERT_TRUE(project_);
  ProjectGuard state = project_lock(*project_);
  // The id is a std::string because the root's id is known only at run time.
  struct Case {
    std::string id;
    Ids ids;
  };
  for (const Case& c : {Case{"storm", {"storm"}}, Case{"nothing", {}}, Case{"part", {"harbour"}},
                        Case{state->store.root_id, {"storm", "calm", "harbour"}}}) {
    Ids out;
    // The results go into the caller's list, so each case starts with an empty one. A document
    // yields itself, a folder yields the documents below it, and an unknown id adds nothing.
    collect_leaf_docs(state->store, c.id, out);
    EXPECT_EQ(out, c.ids) << c.id;
  }
}

}  // namespace
}  // namespace vorin
