/*
 * Exercises the two operations that change installed packs without a download: importing an
 * archive with its signature, and removing a pack. The tests place archives and .sig files in the
 * fixture's folders, call pack_import or pack_remove, and compare the message, the returned status
 * and the files on disk. The refusals run against one manager in a fixed order, since later steps
 * reuse earlier files and finally mark a pack as downloading.
 */
#include <gtest/gtest.h>

#include "core/language_packs/pack_install.hpp"
#include "core/language_packs/pack_source.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/json_io.hpp"
#include "support/pack_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Gives the error message of an import, or an empty string when it succeeded, so success and
// refusal are checked in the same way. Without a signature path, the signature is looked for
// beside the archive under its name plus .sig.
std::string import_error(PackManager& m, PackId id, const std::filesystem::path& path,
                         std::optional<std::string> signature = std::nullopt) {
  auto imported = pack_import(m, id, path.string(), signature);
  return imported.ok() ? "" : imported.error().message();
}

TEST(PackInstall, ImportRefusals) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  const std::string grammar = test::pack_archive(PackId::en_grammar);
  const auto signed_path = packs.place_signed(PackId::en_grammar, "3.2.0", grammar);
  const auto unsigned_path = packs.data_folder() / "plain.zip";
  test::write_file(unsigned_path, grammar);
  EXPECT_EQ(import_error(m, PackId::en_grammar, unsigned_path), "missing signature file (.sig) beside the pack");
  // A signature path given by the caller replaces the search beside the archive: this pack has a
  // good .sig next to it and is still refused.
  EXPECT_EQ(import_error(m, PackId::en_grammar, signed_path, (packs.data_folder() / "none.sig").string()),
            "missing signature file (.sig) beside the pack");
  // The byte 0xff cannot occur in UTF-8, so the file is found but cannot be read as text.
  test::write_file(unsigned_path.string() + ".sig", "\xff\xfe");
  EXPECT_EQ(import_error(m, PackId::en_grammar, unsigned_path), "signature file is not valid UTF-8");
  // The signature is genuine but made for en-grammar, so it must not let the same file in as
  // id-grammar.
  EXPECT_EQ(import_error(m, PackId::id_grammar, signed_path), "pack signature could not be verified");
  // Signed correctly for en-grammar, so that only the content check can refuse it.
  const auto wrong_kind = packs.place_signed(PackId::en_grammar, "3.2.1", test::thesaurus_archive());
  EXPECT_EQ(import_error(m, PackId::en_grammar, wrong_kind), "pack archive is damaged or incompatible");
  EXPECT_EQ(pack_import(m, PackId::en_grammar, (packs.data_folder() / "gone.zip").string(), std::nullopt)
                .error()
                .kind(),
            ErrorKind::Io);
  const auto at_cap = packs.data_folder() / "big.zip";
  // An archive of exactly the cap gets past the size check and stops at the missing signature. One
  // byte more is refused for its size although the signature is missing too, so size is checked
  // first.
  test::write_file(at_cap, std::string(kPackArchiveCap, 'z'));
  EXPECT_EQ(import_error(m, PackId::en_grammar, at_cap), "missing signature file (.sig) beside the pack");
  test::write_file(at_cap, std::string(kPackArchiveCap + 1, 'z'));
  EXPECT_EQ(import_error(m, PackId::en_grammar, at_cap), "pack file exceeds size limit");
  // From here en-grammar counts as downloading, which blocks import and removal of that pack but
  // not of the others.
  m.state.of(PackId::en_grammar).state = PackState::downloading;
  EXPECT_EQ(import_error(m, PackId::en_grammar, signed_path), "pack download is in progress");
  EXPECT_EQ(pack_remove(m, PackId::en_grammar).error().message(), "pack download is in progress");
  EXPECT_EQ(import_error(m, PackId::id_grammar,
                         packs.place_signed(PackId::id_grammar, "1.0.0", test::pack_archive(PackId::id_grammar))),
            "")
      << "another pack imports while one downloads";
  EXPECT_FALSE(std::filesystem::exists(packs.packs_folder() / "en-grammar.zip"));
}

TEST(PackInstall, OlderVersionRecordedAndDigestOfTheStoredFile) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  const std::string newer = test::pack_archive(PackId::en_grammar);
  // Installs 3.4.0 first, so that the following import goes to a lower version. Import accepts
  // that and does not insist on a newer one.
  ASSERT_EQ(import_error(m, PackId::en_grammar, packs.place_signed(PackId::en_grammar, "3.4.0", newer)), "");
  // The extra zero byte gives the second archive a different size and digest while it remains
  // readable, so a record left over from the first import would show.
  const std::string older = test::pack_archive(PackId::en_grammar) + std::string(1, '\0');
  ASSERT_EQ(import_error(m, PackId::en_grammar, packs.place_signed(PackId::en_grammar, "3.2.0", older)), "");
  const auto file = read_json_text<PacksStateFile>(test::read_file(packs.packs_folder() / "packs.json")).value();
  const InstalledPackMeta& meta = file.installed.at(PackId::en_grammar);
  EXPECT_EQ(meta.version, "3.2.0");
  EXPECT_EQ(meta.bytes, older.size());
  EXPECT_EQ(meta.blake3, blake3_hex(test::read_file(packs.packs_folder() / "en-grammar.zip")));
}

TEST(PackInstall, RemovalOfAFileDeletedByHand) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  ASSERT_EQ(import_error(m, PackId::id_grammar,
                         packs.place_signed(PackId::id_grammar, "1.0.0", test::pack_archive(PackId::id_grammar))),
            "");
  // The record is now there without its archive; removal must still succeed and drop the record.
  std::filesystem::remove(packs.packs_folder() / "id-grammar.zip");
  const auto removed = pack_remove(m, PackId::id_grammar);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.value().packs[3].state, PackState::not_installed);
  // Searches the raw text, so the id may not remain anywhere in the file.
  EXPECT_EQ(test::read_file(packs.packs_folder() / "packs.json").find("id-grammar"), std::string::npos);
  EXPECT_TRUE(pack_remove(m, PackId::en_thesaurus).ok()) << "a pack never installed";
}

}  // namespace
}  // namespace vorin
