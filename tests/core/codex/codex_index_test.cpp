// The codex index of an open project: filled when the project opens, kept
// current after document writes and binder changes, with the events it queues.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/editing/binder_operations.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/codex/codex_kind_operations.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/values/content_hash.hpp"
#include "core/trash/trash_operations.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;

// Opens a project from files written into a temporary folder and collects its events as `name
// payload` strings. `mutex_` guards `events_`, which the emitter callback fills and `take_events`
// drains. `dir_` is declared before `project_`, so it is destroyed after it.
class CodexIndexTest : public ::testing::Test {
 protected:
  // The emitter is set once the project is already open, so the callback does not see the opening
  // itself; the test for that asks the state through `take_project_events`.
  void open(const test::FileList& files) {
    test::write_project(dir_.path(), files);
    project_ = test::open_for_test(dir_.path());
    ASSERT_TRUE(project_);
    project_set_emitter(*project_, std::make_shared<const ProjectEventCallback>([this](ProjectEvent event) {
                          std::lock_guard lock(mutex_);
                          events_.push_back(std::string(event.name()) + " " + event.payload);
                        }));
  }
  // Empties the list as it returns it, so each call gives the events since the last one.
  std::vector<std::string> take_events() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  // `doc_write` is handed the hash the document has now. The inner scope releases the project lock
  // before that call, which takes the project and not the locked state.
  void write(const std::string& id, const std::string& body) {
    std::string hash;
    {
      ProjectGuard state = project_lock(*project_);
      hash = state->store.nodes.at(id).doc()->hash;
    }
    auto written = doc_write(*project_, id, body, hash);
    ASSERT_TRUE(written.ok()) << written.error().display();
  }
  // Gives an empty map both for a missing record and for one without mentions; a test that needs
  // the difference looks at `records` directly.
  MentionMap record_of(const std::string& id) {
    ProjectGuard state = project_lock(*project_);
    const auto it = codex_index_of(*state).records.find(id);
    return it == codex_index_of(*state).records.end() ? MentionMap{} : it->second.mentions;
  }

  TempDir dir_;
  OpenProjectPtr project_;
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// `one` mentions both entries and `two` neither. The place title carries a macron while the text
// has plain `Osaka`, so the match depends on the title's other spellings.
const test::FileList kBook = {
    {"codex/characters/anna.md", "---\nid: anna1\ntitle: Anna\naliases: [Annie]\n---\nShe is tall.\n"},
    {"codex/places/osaka.md", "---\nid: osaka1\ntitle: \xC5\x8Csaka\n---\n"},
    {"manuscript/one.md", "---\nid: one\ntitle: One\n---\nAnna went to Osaka.\n"},
    {"manuscript/two.md", "---\nid: two\ntitle: Two\n---\nNobody.\n"},
};

TEST_F(CodexIndexTest, OpeningFillsTheIndexWithoutEvents) {
  open(kBook);
  ProjectGuard state = project_lock(*project_);
  ASSERT_EQ(codex_list_locked(*state).size(), 2u);
  EXPECT_EQ(codex_list_locked(*state)[0].id, "anna1");  // characters before places
  EXPECT_EQ(codex_patterns_locked(*state).size(), 5u);    // Anna, Annie and three spellings of Ōsaka
  // A record holds the count, then the start and end of the first hit, end exclusive: in `Anna
  // went to Osaka.` Anna is 0 to 4 and Osaka 13 to 18.
  EXPECT_EQ(codex_index_of(*state).records.at("one").mentions,
            (MentionMap{{"anna1", {1, 0, 4}}, {"osaka1", {1, 13, 18}}}));
  EXPECT_TRUE(doc_mentions_any(*state, "one", {"x", "osaka1"}));
  EXPECT_FALSE(doc_mentions_any(*state, "two", {"anna1"}));
  EXPECT_FALSE(codex_index_of(*state).records.count("anna1"));  // codex documents are not under the manuscript
  EXPECT_TRUE(take_project_events(*state).empty());
}

TEST_F(CodexIndexTest, AWriteUpdatesThatDocumentsMentions) {
  open(kBook);
  write("two", "Annie and Anna.\n");
  EXPECT_EQ(record_of("two"), (MentionMap{{"anna1", {2, 0, 5}}}));
  EXPECT_EQ(take_events(), (std::vector<std::string>{R"(vorin://mentions-updated {"entries":["anna1"]})"}));

  // The same count at another place: the record moves, no event.
  write("two", "Then Anna.\n");
  // From two mentions the counts go 1, 2, 2, so three writes send two events. The last write moves
  // the first hit from 9..13 to 0..5 and stays silent.
  write("two", "And then Anna and Annie.\n");
  write("two", "Annie; Anna.\n");
  EXPECT_EQ(record_of("two"), (MentionMap{{"anna1", {2, 0, 5}}}));
  EXPECT_EQ(take_events(), (std::vector<std::string>{R"(vorin://mentions-updated {"entries":["anna1"]})",
                                                     R"(vorin://mentions-updated {"entries":["anna1"]})"}));
}

TEST_F(CodexIndexTest, MovingAMentionIsNoChange) {
  open(kBook);
  // The entries swap places but keep a count of 1 each, and events follow counts, not positions.
  write("one", "Osaka. Anna.\n");
  EXPECT_EQ(record_of("one"), (MentionMap{{"anna1", {1, 7, 11}}, {"osaka1", {1, 0, 5}}}));
  EXPECT_TRUE(take_events().empty());
}

TEST_F(CodexIndexTest, TheBodyOfAnEntryIsNotTheCodex) {
  open(kBook);
  // Titles and aliases come from the front matter, so a new body leaves the codex list as it was.
  write("anna1", "She is short now.\n");
  EXPECT_TRUE(take_events().empty());
  ProjectGuard state = project_lock(*project_);
  EXPECT_EQ(codex_index_of(*state).entries[0].title, "Anna");
}

TEST_F(CodexIndexTest, RenamingAnEntrySearchesEveryDocumentAgain) {
  open(kBook);
  // `Anna` in document `one` is neither the new title nor the alias `Annie`, so the entry drops
  // out of that record, and the count event follows the codex event.
  ASSERT_TRUE(node_rename(*project_, "anna1", "Annabel").ok());
  const auto events = take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].starts_with("vorin://codex-changed [{\"id\":\"anna1\"")) << events[0];
  EXPECT_NE(events[0].find("\"title\":\"Annabel\""), std::string::npos);
  EXPECT_EQ(events[1], R"(vorin://mentions-updated {"entries":["anna1"]})");
  EXPECT_EQ(record_of("one"), (MentionMap{{"osaka1", {1, 13, 18}}}));
}

TEST_F(CodexIndexTest, TrashingADocumentDropsItsRecord) {
  open(kBook);
  ASSERT_TRUE(node_trash(*project_, "one").ok());
  // Both counts fall from 1 to 0, and one event carries both ids.
  EXPECT_EQ(take_events(), (std::vector<std::string>{R"(vorin://mentions-updated {"entries":["anna1","osaka1"]})"}));
  ProjectGuard state = project_lock(*project_);
  EXPECT_FALSE(codex_index_of(*state).records.count("one"));
  // The entry still exists, so the answer is an empty list and not the not-found error an unknown
  // id gets.
  EXPECT_EQ(mentions_locked(*state, "anna1").value(), std::vector<Mention>{});
}

TEST_F(CodexIndexTest, TrashingAnEntryChangesTheCodex) {
  open(kBook);
  ASSERT_TRUE(node_trash(*project_, "osaka1").ok());
  const auto events = take_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].starts_with("vorin://codex-changed [{\"id\":\"anna1\"")) << events[0];
  EXPECT_EQ(events[1], R"(vorin://mentions-updated {"entries":["osaka1"]})");
}

TEST_F(CodexIndexTest, DocumentsOutsideTheManuscriptKeepNoMentions) {
  test::FileList files = kBook;
  files.push_back({"research/notes.md", "---\nid: notes\ntitle: Notes\n---\nNothing yet.\n"});
  open(files);
  {
    ProjectGuard state = project_lock(*project_);
    // Without this check the empty record below would also pass if the file had not been loaded at
    // all.
    ASSERT_TRUE(state->store.nodes.count("notes"));
  }
  write("notes", "Anna, Anna, Anna.\n");
  EXPECT_EQ(record_of("notes"), MentionMap{});
  EXPECT_TRUE(take_events().empty());
  // A later refresh of the whole index has nothing of it to drop.
  ProjectGuard state = project_lock(*project_);
  refresh_codex_index(*state, true);
  EXPECT_TRUE(take_project_events(*state).empty());
}

TEST_F(CodexIndexTest, MentionsAnswerInBinderOrder) {
  open(kBook);
  // Offsets count UTF-16 units: the emoji takes two and the space one, so Anna is 3 to 7. Bytes
  // would give 5 to 9.
  write("two", "\xF0\x9F\x98\x80 Anna\n");
  ProjectGuard state = project_lock(*project_);
  const auto found = mentions_locked(*state, "anna1");
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found.value(), (std::vector<Mention>{{"one", "One", "manuscript/one.md", 1, 0, 4},
                                                 {"two", "Two", "manuscript/two.md", 1, 3, 7}}));
  EXPECT_EQ(mentions_locked(*state, "nobody").error(), AppError::not_found("nobody"));
  EXPECT_EQ(find_codex_entry(*state, "osaka1").value().title, "\xC5\x8Csaka");
}

TEST_F(CodexIndexTest, EntryChangesMadeByCommandsPublishWithoutTheEvent) {
  open(kBook);
  {
    ProjectGuard state = project_lock(*project_);
    // The title is changed straight in the store, then refreshed with emit off. That holds back
    // the codex event but not the mention event, which is due because `Anna` in `one` no longer
    // matches.
    state->store.nodes.at_to_change("anna1").meta().title = "Hanna";
    refresh_codex_index(*state, false);
    const auto events = take_project_events(*state);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name(), "vorin://mentions-updated");
    EXPECT_EQ(codex_index_of(*state).entries[0].title, "Hanna");
    // Published: the same list later with emit on sends nothing.
    refresh_codex_index(*state, true);
    EXPECT_TRUE(take_project_events(*state).empty());
  }
}

// The entry commands answer the entries themselves: their refresh sends only the
// changed mention counts. Moving entries by deleting their kind answers no
// entries, so there the list is sent.
TEST_F(CodexIndexTest, EntryCommandsAnswerTheListAndSendOnlyMentionCounts) {
  open(kBook);
  // The title hits the word `Nobody` in document `two`, so the new entry goes from 0 to 1 mentions
  // and gets an event.
  const auto made = codex_create(*project_, CodexKind::Place, std::nullopt, "Nobody", {}, std::string());
  ASSERT_TRUE(made.ok()) << made.error().display();
  const std::string nobody = made.value().id;
  EXPECT_EQ(take_events(), (std::vector<std::string>{R"(vorin://mentions-updated {"entries":[")" + nobody + R"("]})"}));
  {
    ProjectGuard state = project_lock(*project_);
    EXPECT_EQ(made.value().entries, codex_list_locked(*state));
    EXPECT_EQ(made.value().entries.size(), 3u);
  }

  CodexPatch patch;
  // The alias `went` is what changes a count, lifting this entry from 1 to 2 in `one`; `Annie`
  // occurs in neither manuscript text.
  patch.aliases = std::vector<Alias>{{"Annie", AliasCase::Auto, false}, {"went", AliasCase::Insensitive, false}};
  const auto changed = codex_set(*project_, "anna1", patch);
  ASSERT_TRUE(changed.ok()) << changed.error().display();
  EXPECT_EQ(changed.value().aliases.size(), 2u);
  {
    ProjectGuard state = project_lock(*project_);
    EXPECT_EQ(changed.value(), find_codex_entry(*state, "anna1").value());
  }
  EXPECT_EQ(take_events(), (std::vector<std::string>{R"(vorin://mentions-updated {"entries":["anna1"]})"}));

  const auto kind = codex_kind_create(*project_, "Guilds", Ink::Kaki);
  ASSERT_TRUE(kind.ok()) << kind.error().display();
  const auto guild = codex_create(*project_, CodexKind::Custom, kind.value().id, "Masons", {}, std::string());
  ASSERT_TRUE(guild.ok()) << guild.error().display();
  (void)take_events();
  // Earlier events were just drained, so the one left is from the delete. `Masons` stands in no
  // document, which is why no mention event joins the codex one.
  ASSERT_TRUE(codex_kind_delete(*project_, kind.value().id, CodexKindMove{CodexKind::Item, std::nullopt}).ok());
  const auto after_delete = take_events();
  ASSERT_EQ(after_delete.size(), 1u);
  EXPECT_TRUE(after_delete[0].starts_with("vorin://codex-changed [")) << after_delete[0];
  EXPECT_NE(after_delete[0].find("\"path\":\"codex/items/Masons.md\""), std::string::npos) << after_delete[0];
}

// New and removed entries search again only the documents they may touch; every
// record must still be what a search of the whole document with the new matcher
// finds: where a new name covers an old one, where it stands alone, where it stands
// nowhere, where a new title takes a text over from another entry's alias, and where
// an entry that was found goes.
TEST_F(CodexIndexTest, EntryChangesLeaveEveryRecordAsAWholeSearchFindsIt) {
  test::FileList files = kBook;
  files.push_back({"manuscript/three.md", "---\nid: three\ntitle: Three\n---\nAnna Berg met Annie at the Red Inn.\n"});
  open(files);
  // Compares the stored records with a fresh search by the current matcher, the reference for
  // whatever shortcut an update took. The guard ends with the call, before the next command runs.
  auto expect_whole_search = [&] {
    ProjectGuard state = project_lock(*project_);
    for (const std::string id : {"one", "two", "three"}) {
      SCOPED_TRACE(id);
      EXPECT_EQ(codex_index_of(*state).records.at(id).mentions,
                doc_mentions(codex_index_of(*state).matcher, state->store.nodes.at(id).doc()->body));
    }
    return codex_index_of(*state).records.at("three").mentions;
  };
  struct Step {
    CodexKind kind;
    std::string title;
  };
  // At first `anna1` has 2 hits in `Anna Berg met Annie at the Red Inn.` The title `Anna Berg`
  // covers `Anna` and leaves 1, `Red Inn` stands alone, `Zed` hits nothing, and the title `Annie`
  // beats the alias, leaving `anna1` with none.
  const Step steps[] = {{CodexKind::Character, "Anna Berg"}, {CodexKind::Place, "Red Inn"},
                        {CodexKind::Character, "Zed"}, {CodexKind::Character, "Annie"}};
  std::vector<std::string> made;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.title);
    auto created = codex_create(*project_, step.kind, std::nullopt, step.title, {}, std::string());
    ASSERT_TRUE(created.ok());
    made.push_back(created.value().id);
    const MentionMap three = expect_whole_search();
    if (step.title == "Anna Berg") EXPECT_EQ(three.at("anna1").count, 1u);
    if (step.title == "Annie") EXPECT_FALSE(three.count("anna1"));
  }
  ASSERT_TRUE(node_trash(*project_, made[0]).ok());  // Anna Berg: Anna is found there again
  // The one hit is `Anna`; `Annie` still belongs to the entry created last.
  EXPECT_EQ(expect_whole_search().at("anna1").count, 1u);
  ASSERT_TRUE(node_trash(*project_, made[2]).ok());  // Zed, found nowhere
  expect_whole_search();
}

}  // namespace
}  // namespace vorin
