/*
 * Signs a small byte string with a test signer and checks minisign_verify_text from both sides:
 * the key and signature forms it must accept, giving back the trusted comment, and the altered
 * inputs it must refuse. A separate test feeds malformed key texts straight to parse_minisign_key,
 * with no signer. The signer tests share two signers, made once for the suite.
 */
#include "platform/minisign/minisign.hpp"

#include <gtest/gtest.h>

#include "platform/encoding/base64.hpp"
#include "support/minisign_signer.hpp"

namespace vorin {
namespace {

// A view of the same bytes without a copy, so the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class MinisignTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test; the tests use the signers without replacing them.
  static void SetUpTestSuite() {
    signer_ = new test::MinisignSigner();
    other_ = new test::MinisignSigner();
  }
  static void TearDownTestSuite() {
    delete signer_;
    delete other_;
  }
  static test::MinisignSigner* signer_;
  static test::MinisignSigner* other_;
};
test::MinisignSigner* MinisignTest::signer_ = nullptr;
test::MinisignSigner* MinisignTest::other_ = nullptr;

constexpr std::string_view kArchive = "PK\x03\x04 an archive's bytes";
constexpr std::string_view kComment = "file:en-thesaurus_2025.1.zip\tversion:2025.1";

TEST_F(MinisignTest, VerifiesTheSignersFileInEitherFormAndGivesTheTrustedComment) {
  const std::string signature = signer_->sign(kArchive, kComment);
  // The key is given as the whole key file, as its bare base64, and as that base64 with blanks and
  // line breaks around it.
  const std::string key_forms[] = {signer_->public_key_file(), signer_->public_key_base64(),
                                   "  \n" + signer_->public_key_base64() + "\n"};
  // The signature is given as its own text, then with that whole text encoded in base64 once more,
  // which makes six pairs with the keys.
  const std::string signature_forms[] = {signature, base64_encode(signature)};
  for (const auto& key : key_forms) {
    for (const auto& sig : signature_forms) {
      auto verified = minisign_verify_text(key, sig, bytes_of(kArchive));
      // An assertion that stops the test, since value() below needs a successful result.
      ASSERT_TRUE(verified.ok()) << verified.error().display();
      EXPECT_EQ(verified.value(), kComment);
    }
  }
}

TEST_F(MinisignTest, RefusesWhatTheSignerDidNotSign) {
  const std::string signature = signer_->sign(kArchive, kComment);
  std::string changed_file(kArchive);
  // Flips the lowest bit of the "a" after the four header bytes and the space, so the length stays
  // the same.
  changed_file[5] ^= 1;
  std::string changed_comment = signature;
  // Swaps six characters for six, so the text keeps its length and layout and only the version
  // differs.
  changed_comment.replace(changed_comment.find("2025.1.zip"), 6, "2026.1");
  // The key's base64 with its "=" taken off: the key file's length varies with the key, and
  // one that needs no padding loses a letter instead.
  std::string unpadded = signer_->public_key_base64();
  if (unpadded.back() != '=') unpadded.pop_back();
  while (unpadded.back() == '=') unpadded.pop_back();
  struct Case {
    const char* what;
    std::string key;
    std::string signature;
    std::string file;
  } cases[] = {
      {"a changed byte", signer_->public_key_file(), signature, changed_file},
      {"a changed trusted comment", signer_->public_key_file(), changed_comment, std::string(kArchive)},
      {"another key", other_->public_key_file(), signature, std::string(kArchive)},
      {"a legacy signature", signer_->public_key_file(), signer_->sign(kArchive, kComment, true),
       std::string(kArchive)},
      {"an empty key", "", signature, std::string(kArchive)},
      {"base64 without its padding", unpadded, signature, std::string(kArchive)},
      {"a signature without its trusted comment line", signer_->public_key_file(),
       signature.substr(0, signature.find("trusted comment:")), std::string(kArchive)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(minisign_verify_text(c.key, c.signature, bytes_of(c.file)).ok()) << c.what;
  }
}

TEST(MinisignParse, RefusesMalformedTexts) {
  // "RWQ=" is well-formed base64 but holds only two bytes. The last text has the same base64 line
  // as the key accepted below and differs only in its first line, which lacks "untrusted".
  const char* keys[] = {"", "untrusted comment: x", "untrusted comment: x\nnot base64!",
                        "untrusted comment: x\nRWQ=", "comment: x\nRWQuPoP4xRV6/PclAXCZ93rn+2UIVU9BklZ1XP87WM40SUJ4DMXoXEVA"};
  for (const char* key : keys) EXPECT_FALSE(parse_minisign_key(key).ok()) << key;
  EXPECT_TRUE(parse_minisign_key("untrusted comment: x\nRWQuPoP4xRV6/PclAXCZ93rn+2UIVU9BklZ1XP87WM40SUJ4DMXoXEVA").ok());
}

}  // namespace
}  // namespace vorin
