/*
 * Covers how the pack manager reads packs.json, turns it into a status and writes it back, with
 * two small checks on time text and language ids. Most tests write a file into the packs folder,
 * load a manager from it and compare the status, the log and the files. A dictionary change is the
 * usual way to force a save, because loading and asking for the status write no new packs.json.
 * The recurring rule is that a file that cannot be used is kept as packs.json.corrupt before
 * anything overwrites it.
 */
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/pack_word_lists.hpp"
#include "platform/json/json_io.hpp"
#include "support/fault_fs.hpp"
#include "support/pack_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::PackFixture;
using test::read_file;
using test::write_file;

// Empty lists are written out rather than left off, with an indent of two spaces and one line feed
// at the end.
constexpr char kEmptyPretty[] =
    "{\n  \"installed\": {},\n  \"custom_words\": [],\n  \"ignored_rules\": []\n}\n";

TEST(PacksState, FreshFolderShowsFourPacksAndWritesNothing) {
  PackFixture packs;
  const PacksStatus status = packs_status(*packs.manager());
  // Compared as exact text, so field order and the explicit nulls are part of the format. The
  // order of the packs here is also the one behind the indexes 0 to 3 used in the other tests.
  EXPECT_EQ(to_json_string(status),
            R"({"packs":[)"
            R"({"id":"en-thesaurus","state":"not_installed","version":null,"available_version":null,"installed_bytes":null,"download_bytes":null,"progress":null,"failure":null},)"
            R"({"id":"en-grammar","state":"not_installed","version":null,"available_version":null,"installed_bytes":null,"download_bytes":null,"progress":null,"failure":null},)"
            R"({"id":"id-thesaurus","state":"not_installed","version":null,"available_version":null,"installed_bytes":null,"download_bytes":null,"progress":null,"failure":null},)"
            R"({"id":"id-grammar","state":"not_installed","version":null,"available_version":null,"installed_bytes":null,"download_bytes":null,"progress":null,"failure":null}],)"
            R"("custom_words":[],"ignored_rules":[]})");
  // Even the folder must not exist yet: it is not created by loading or by asking for the status.
  EXPECT_FALSE(std::filesystem::exists(packs.packs_folder()));
  EXPECT_EQ(packs.event_count(), 0u);
}

struct StateFileCase {
  std::string name;
  std::string file;
  // Decides whether a backup and a log line are expected; an unreadable file gives neither words
  // nor installs.
  bool readable;
  std::vector<std::string> words;
};

// How packs.json reads: every key may be missing; a key that is no pack id, a repeated field
// or a record without a required key makes the whole file unreadable.
TEST(PacksState, StateFileReadings) {
  const std::string meta = R"({"version":"2025.1","bytes":3,"blake3":"ab","installed_at":"2025-03-01T10:00:00+00:00"})";
  // A pack id repeated inside installed is accepted, while a repeated top-level field is not. In
  // the case without installed_at the word "a" is well-formed but still lost, since one bad record
  // rejects the whole file.
  const std::vector<StateFileCase> cases = {
      {"empty object", "{}", true, {}},
      {"empty array", "[]", true, {}},
      {"all keys empty", R"({"installed":{},"custom_words":[],"ignored_rules":[]})", true, {}},
      {"only words", R"({"custom_words":["Zebra","apple"]})", true, {"Zebra", "apple"}},
      {"unknown key skipped", R"({"later":1,"custom_words":["a"]})", true, {"a"}},
      {"repeated id keeps the later entry", R"({"installed":{"en-grammar":)" + meta + R"(,"en-grammar":)" + meta + "}}",
       true, {}},
      {"unknown pack id", R"({"installed":{"fr-thesaurus":)" + meta + "}}", false, {}},
      {"missing installed_at",
       R"({"installed":{"en-grammar":{"version":"1","bytes":3,"blake3":"ab"}},"custom_words":["a"]})", false, {}},
      {"field given twice", R"({"custom_words":["a"],"custom_words":["b"]})", false, {}},
      {"not JSON", "{\"custom_words\": [", false, {}},
      {"not UTF-8", "{\"custom_words\":[\"\xff\"]}", false, {}},
  };
  for (const StateFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    PackFixture packs;
    std::filesystem::create_directories(packs.packs_folder());
    write_file(packs.packs_folder() / "packs.json", c.file);
    // The message is written during load, so the capture must begin before it and be ended before
    // the next case starts another.
    testing::internal::CaptureStderr();
    // Loads a manager only now, when this case's file is in place.
    const auto manager = packs.load();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(packs_status(*manager).custom_words, c.words);
    const bool backed_up = std::filesystem::exists(packs.packs_folder() / "packs.json.corrupt");
    EXPECT_EQ(backed_up, !c.readable);
    EXPECT_EQ(log.find("packs: packs.json unreadable, backed up to packs.json.corrupt") != std::string::npos,
              !c.readable);
    if (!c.readable) {
      // The backup is a copy: both files hold the original text, byte for byte, until something is
      // saved.
      EXPECT_EQ(read_file(packs.packs_folder() / "packs.json.corrupt"), c.file);
      EXPECT_EQ(read_file(packs.packs_folder() / "packs.json"), c.file) << "left in place until the next save";
    }
  }
}

TEST(PacksState, SavedFormIsPrettyWithOneLineFeed) {
  PackFixture packs;
  // Adding and removing the same word saves the file and leaves it empty again, which gives a
  // known text to compare.
  ASSERT_TRUE(pack_dict_add(*packs.manager(), "kata").ok());
  ASSERT_TRUE(pack_dict_remove(*packs.manager(), "kata").ok());
  EXPECT_EQ(read_file(packs.packs_folder() / "packs.json"), kEmptyPretty);
}

// An installed entry counts only while its archive is there; a stray archive is no install.
TEST(PacksState, InstalledNeedsBothEntryAndArchive) {
  PackFixture packs;
  std::filesystem::create_directories(packs.packs_folder());
  PacksStateFile file;
  // The digest is made up and does not match the one-byte archive written below, yet the pack
  // counts as installed: loading goes by the presence of the archive.
  file.installed[PackId::en_thesaurus] = {"2025.1", 1, std::string(64, 'a'), "2025-03-01T10:00:00+00:00"};
  file.installed[PackId::en_grammar] = {"3.2.0", 1, std::string(64, 'a'), "2025-03-01T10:00:00+00:00"};
  write_file(packs.packs_folder() / "packs.json", to_json_string(file, JsonLayout::pretty));
  write_file(packs.packs_folder() / "en-thesaurus.zip", "x");
  // An archive with no entry in packs.json, to be ignored by the load.
  write_file(packs.packs_folder() / "id-grammar.zip", "x");
  const auto manager = packs.load();
  const PacksStatus status = packs_status(*manager);
  EXPECT_EQ(status.packs[0].state, PackState::installed);
  EXPECT_EQ(status.packs[0].version, "2025.1");
  EXPECT_EQ(status.packs[1].state, PackState::not_installed);
  EXPECT_EQ(status.packs[1].version, std::nullopt) << "an entry without its archive is dropped";
  EXPECT_EQ(status.packs[3].state, PackState::not_installed);
  // Forces a save, which shows that the entry without an archive is gone from the file too and not
  // just hidden in the status.
  ASSERT_TRUE(pack_dict_add(*manager, "w").ok());
  const auto saved = read_json_text<PacksStateFile>(read_file(packs.packs_folder() / "packs.json"));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value().installed.size(), 1u);
  EXPECT_EQ(saved.value().installed.count(PackId::en_thesaurus), 1u);
}

TEST(PacksState, InstalledKeysAreWrittenInPackOrder) {
  PacksStateFile file;
  // The ids are inserted out of order on purpose. The expected order is that of the packs, not the
  // alphabet, which would put en-grammar before en-thesaurus.
  for (PackId id : {PackId::id_grammar, PackId::en_grammar, PackId::id_thesaurus, PackId::en_thesaurus}) {
    file.installed[id] = {"1", 1, "b", "t"};
  }
  const std::string text = to_json_string(file);
  EXPECT_LT(text.find("en-thesaurus"), text.find("en-grammar"));
  EXPECT_LT(text.find("en-grammar"), text.find("id-thesaurus"));
  EXPECT_LT(text.find("id-thesaurus"), text.find("id-grammar"));
}

TEST(PacksState, InstallTimeText) {
  using namespace std::chrono;
  const auto at = sys_days{March / 1 / 2025} + hours(10);
  // A whole second is written without a fraction, and 250 ms as three digits. The zero offset is
  // spelled +00:00 instead of Z.
  EXPECT_EQ(packs_time_text(at), "2025-03-01T10:00:00+00:00");
  EXPECT_EQ(packs_time_text(at + milliseconds(250)), "2025-03-01T10:00:00.250+00:00");
}

TEST(PacksState, IsLangId) {
  // In these cases "id" matches in either letter case, alone or followed by a hyphen. "idn" fails
  // because its third character is not a hyphen.
  for (const char* yes : {"id", "ID", "id-ID", "ID-id", "Id-x"}) EXPECT_TRUE(is_lang_id(yes)) << yes;
  for (const char* no : {"idn", "in", "", "en", "i"}) EXPECT_FALSE(is_lang_id(no)) << no;
}

// A packs.json that cannot be read now (a failing disk, a permission) is moved aside before
// anything can replace it: the next save writes a fresh file, and the writer's dictionary,
// ignored rules and install records stay in packs.json.corrupt.
TEST(PacksState, UnreadableFileIsBackedUpBeforeTheNextSave) {
  for (int error : {EIO, EACCES}) {
    SCOPED_TRACE(error);
    auto fs = std::make_shared<test::FaultFs>();
    PackFixture packs(fs);
    const std::string kept = R"({"custom_words":["mine"],"ignored_rules":["Rule"]})";
    std::filesystem::create_directories(packs.packs_folder());
    write_file(packs.packs_folder() / "packs.json", kept);
    // Set only after the file has been written, so the fault meets the read during load.
    fs->fail(test::FsOp::ReadRegularCapped, error);
    testing::internal::CaptureStderr();
    const auto manager = packs.load();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("packs: packs.json unreadable, backed up to packs.json.corrupt"), std::string::npos);
    // The manager starts empty rather than failing, which is why the old words must survive
    // elsewhere.
    EXPECT_TRUE(packs_status(*manager).custom_words.empty());
    ASSERT_TRUE(pack_dict_add(*manager, "new").ok());
    // Read after the save, the moment at which the original would be lost without a backup. The
    // full text has to be there although the load could not read it.
    EXPECT_EQ(read_file(packs.packs_folder() / "packs.json.corrupt"), kept);
  }
}

}  // namespace
}  // namespace vorin
