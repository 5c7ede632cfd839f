/*
 * Tests the two checks an archive has to pass: the minisign signature, and the test that its
 * content can be read as the pack it claims to be. verify_pack_signature ties the signature to a
 * pack and version through the signed trusted comment and returns the version, while
 * validate_pack_archive looks only at the bytes and the pack id. Signatures are made on the spot
 * by a test signer, so each refusal can be traced to one altered input.
 */
#include <gtest/gtest.h>

#include "core/language_packs/pack_signature.hpp"
#include "platform/encoding/base64.hpp"
#include "support/minisign_signer.hpp"
#include "support/pack_fixture.hpp"

namespace vorin {
namespace {

using test::MinisignSigner;

struct CommentCase {
  std::string name;
  std::string comment;
  PackId pack;
  // The version the caller insists on. With none, the version in the comment is accepted as long
  // as it is usable and not below the minimum.
  std::optional<std::string> expected;
  std::optional<std::string> version;  // none: refused
};

// The trusted comment decides which pack and version a signature is for.
TEST(PackSignature, TrustedComments) {
  // All cases are signed and verified with this one key, so a refusal can come only from the
  // comment.
  const MinisignSigner signer;
  const std::string archive = "archive bytes";
  // Fields are separated by tabs, and the last one of each kind counts: with version:1 followed by
  // version:3.2.0 the result is 3.2.0. An expected version is compared as text, so 2025.1 does not
  // satisfy 2025.1.0. The version part of the file name need not agree with the version field, as
  // id-grammar_1.zip with 1.0.0 shows.
  const std::vector<CommentCase> cases = {
      {"matching", "file:en-thesaurus_2025.1.zip\tversion:2025.1", PackId::en_thesaurus, "2025.1", "2025.1"},
      {"no expected version", "file:en-thesaurus_2026.3.zip\tversion:2026.3", PackId::en_thesaurus, std::nullopt,
       "2026.3"},
      {"other pack's prefix", "file:en-thesaurus_2026.1.zip\tversion:2026.1", PackId::id_thesaurus, std::nullopt,
       std::nullopt},
      {"prefix in capitals", "file:EN-thesaurus_2025.1.zip\tversion:2025.1", PackId::en_thesaurus, std::nullopt,
       std::nullopt},
      {"no .zip", "file:en-thesaurus_2025.1.tar\tversion:2025.1", PackId::en_thesaurus, std::nullopt, std::nullopt},
      {"no file field", "version:2025.1", PackId::en_thesaurus, std::nullopt, std::nullopt},
      {"blank version", "file:en-thesaurus_x.zip\tversion:   ", PackId::en_thesaurus, std::nullopt, std::nullopt},
      {"expected differs in text only", "file:en-thesaurus_2025.1.zip\tversion:2025.1", PackId::en_thesaurus,
       "2025.1.0", std::nullopt},
      {"below the minimum", "file:en-thesaurus_2024.12.zip\tversion:2024.12", PackId::en_thesaurus, std::nullopt,
       std::nullopt},
      {"last field of a kind counts", "file:x.zip\tfile:en-grammar_3.2.0.zip\tversion:1\tversion:3.2.0",
       PackId::en_grammar, std::nullopt, "3.2.0"},
      {"version as signed, spaces kept", "file:id-grammar_1.0.0.zip\tversion: 1.0.0 ", PackId::id_grammar,
       std::nullopt, " 1.0.0 "},
      {"file field never read as version", "file:version:9.zip\tfile:id-grammar_1.zip\tversion:1.0.0",
       PackId::id_grammar, std::nullopt, "1.0.0"},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string signature = signer.sign(archive, c.comment);
    auto version = verify_pack_signature(signer.public_key_base64(), signature, archive, c.pack, c.expected);
    if (c.version) {
      // Fatal, because value() is read next.
      ASSERT_TRUE(version.ok());
      EXPECT_EQ(version.value(), *c.version);
    } else {
      ASSERT_FALSE(version.ok());
      EXPECT_EQ(version.error(), PackFailure::bad_signature);
    }
  }
}

TEST(PackSignature, KeysAndSignatureForms) {
  const MinisignSigner signer;
  const MinisignSigner other;
  const std::string archive = "archive bytes";
  const std::string comment = test::pack_comment(PackId::en_grammar, "3.2.0");
  const std::string signature = signer.sign(archive, comment);
  // Leaves the expected version open, so the results depend only on the key, the signature and the
  // bytes.
  const auto verify = [&](std::string_view key, std::string_view sig, std::string_view bytes) {
    return verify_pack_signature(key, sig, bytes, PackId::en_grammar, std::nullopt).ok();
  };
  EXPECT_TRUE(verify(signer.public_key_base64(), signature, archive));
  EXPECT_TRUE(verify(signer.public_key_file(), signature, archive)) << "the key file's text";
  EXPECT_TRUE(verify(signer.public_key_base64(), base64_encode(signature), archive)) << "base64 of the signature";
  EXPECT_FALSE(verify(other.public_key_base64(), signature, archive)) << "another key";
  // The same key, bytes and comment are used, so it is the legacy form alone that gets refused.
  EXPECT_FALSE(verify(signer.public_key_base64(), signer.sign(archive, comment, true), archive)) << "legacy";
  // A single letter differs from the signed text.
  EXPECT_FALSE(verify(signer.public_key_base64(), signature, "archive byteS")) << "changed bytes";
  EXPECT_FALSE(verify("", signature, archive)) << "no key";
}

TEST(PackSignature, ContentCheckUsesThePacksReader) {
  // Each pack's own archive must pass under its own id, and bytes that are no zip must be refused
  // under each id.
  for (PackId id : kPackIds) {
    SCOPED_TRACE(pack_id_texts(id).id);
    EXPECT_TRUE(validate_pack_archive(id, test::pack_archive(id)).ok());
    EXPECT_EQ(validate_pack_archive(id, "not a zip").error(), PackFailure::invalid_pack);
  }
  // A readable archive of the wrong kind is refused too, so the check depends on the id and not
  // just on the zip being intact.
  EXPECT_FALSE(validate_pack_archive(PackId::en_grammar, test::thesaurus_archive()).ok());
}

}  // namespace
}  // namespace vorin
