/*
 * Checks how the contents of grammar packs are validated and served. The first tests pack a
 * payload in memory, change one thing at a time and give it to read_id_grammar or
 * read_grammar_wasm, so that the exact message shows which check refused it. The last test goes
 * through a PackManager: it asks for packs before they are installed, imports signed ones, and
 * then damages and removes a file on disk. Its steps build on each other and can't be reordered.
 */
#include <gtest/gtest.h>

#include "core/language_packs/grammar_payloads.hpp"
#include "core/language_packs/pack_install.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/zip/zip_write.hpp"
#include "support/pack_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The small grammar of the fixture with one key's value replaced.
std::string grammar_with(const std::string& key, const std::string& value) {
  // The values are raw JSON text, so a case can put in a wrong type as easily as a wrong value. A
  // key that isn't in this list changes nothing, and the case would then test the unchanged
  // grammar.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"v", "1"}, {"kata_baku", R"({"apotik":"apotek"})"}, {"kata_baku_phrases", "{}"},
      {"di_locations", R"(["rumah"])"}, {"di_valid_words", R"(["dia"])"}, {"di_verbs", R"(["makan"])"},
      {"pleonasms", R"([["naik","ke atas"]])"}, {"plural_quantifiers", R"(["para"])"},
      {"lexical_reduplications", R"(["kupu-kupu"])"}, {"dialogue_tags", R"(["kata"])"},
      {"crutch_words", R"(["sebenarnya"])"}, {"stopwords", R"(["dan"])"}};
  std::string json = "{";
  for (const auto& [k, v] : fields) {
    // A length over 1 means that a field already follows the opening brace, so a comma is due.
    json += (json.size() > 1 ? "," : "") + ("\"" + k + "\":") + (k == key ? value : v);
  }
  return json + "}";
}

// Gives a JSON list of distinct words: words(2) is ["w0","w1"]. As none repeats, the length of the
// list is also the number of different words.
std::string words(std::size_t count, const std::string& stem = "w") {
  std::string list = "[";
  for (std::size_t i = 0; i < count; ++i) list += std::string(i ? "," : "") + "\"" + stem + std::to_string(i) + "\"";
  return list + "]";
}

struct GrammarCase {
  std::string name;
  std::string json;
  std::string error;  // empty: accepted
};

// Three messages separate the failures. Text that isn't UTF-8 has its own; a wrong type, a pair of
// three or a repeated key makes the JSON invalid; a payload of the right shape with a value out of
// range fails the bounds. So v as 2 and v as "1" are refused with different messages.
TEST(GrammarPayloads, IndonesianBounds) {
  // 128 characters of two bytes each make 256 bytes and must pass, while 129 plain letters must
  // not: the limit counts characters, not bytes.
  std::string multibyte;
  for (int i = 0; i < 128; ++i) multibyte += "\u00e9";
  const std::string bounds = "Indonesian grammar pack schema or bounds check failed";
  const std::vector<GrammarCase> cases = {
      {"small", test::small_id_grammar_json(), ""},
      {"phrases may be empty", grammar_with("kata_baku_phrases", "{}"), ""},
      {"kata_baku empty", grammar_with("kata_baku", "{}"), bounds},
      {"stopwords empty", grammar_with("stopwords", "[]"), bounds},
      {"20000 words", grammar_with("stopwords", words(20000)), ""},
      {"20001 words", grammar_with("stopwords", words(20001)), bounds},
      {"leading space", grammar_with("crutch_words", R"([" padahal"])"), bounds},
      {"tab inside", grammar_with("crutch_words", R"(["a\tb"])"), bounds},
      {"C1 control", grammar_with("crutch_words", R"(["a\u0085b"])"), bounds},
      {"129 characters", grammar_with("crutch_words", "[\"" + std::string(129, 'a') + "\"]"), bounds},
      {"128 multi-byte characters", grammar_with("crutch_words", "[\"" + multibyte + "\"]"), ""},
      {"pair member blank", grammar_with("pleonasms", R"([["naik",""]])"), bounds},
      {"pair of three", grammar_with("pleonasms", R"([["a","b","c"]])"), "Indonesian grammar pack JSON is invalid"},
      {"v 2", grammar_with("v", "2"), bounds},
      {"v as text", grammar_with("v", "\"1\""), "Indonesian grammar pack JSON is invalid"},
      {"key twice", R"({"v":1,)" + test::small_id_grammar_json().substr(1), "Indonesian grammar pack JSON is invalid"},
      {"not UTF-8", grammar_with("stopwords", "[\"\xff\"]"), "Indonesian grammar pack is not valid UTF-8"},
  };
  for (const GrammarCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_id_grammar(test::id_grammar_archive(c.json));
    if (c.error.empty()) {
      EXPECT_TRUE(read.ok()) << read.error().display();
    } else {
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error().message(), c.error);
    }
  }
}

// The reader returns its own rendering, not the input: unknown keys are gone, the entries of
// kata_baku are sorted (aa before zz), and there are no spaces.
TEST(GrammarPayloads, IndonesianWrittenBackCompactAndOrdered) {
  const std::string json = grammar_with("kata_baku", R"({"zz":"z","aa":"a"})");
  // Dropping the opening brace lets another key be put in front.
  const std::string with_extra = "{\"extra\":1," + json.substr(1);
  auto read = read_id_grammar(test::id_grammar_archive(with_extra));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().find("extra"), std::string::npos);
  EXPECT_TRUE(read.value().starts_with(R"({"v":1,"kata_baku":{"aa":"a","zz":"z"},"kata_baku_phrases":{})"));
}

TEST(GrammarPayloads, WasmMember) {
  const auto wasm = [](std::string bytes) { return read_grammar_wasm(zip_write({{"vorin_harper.wasm", bytes}}).value()); };
  // The length is given because the text begins with a NUL; without it the string would be empty.
  // These 8 bytes are the wasm magic and version 1, the least that is accepted.
  const std::string header("\0asm\x01\0\0\0", 8);
  EXPECT_TRUE(wasm(header).ok());
  EXPECT_EQ(wasm(header.substr(0, 7)).error().message(), "invalid wasm binary in grammar pack");
  EXPECT_EQ(wasm(std::string("\0asm\x02\0\0\0", 8)).error().message(), "invalid wasm binary in grammar pack");
  EXPECT_EQ(read_grammar_wasm(zip_write({{"engine.wasm", header}}).value()).error().message(),
            "grammar pack is missing vorin_harper.wasm");
  EXPECT_EQ(read_grammar_wasm("nope").error().message(), "invalid grammar pack archive");
}

TEST(GrammarPayloads, ServedFromTheInstalledPack) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  // Asking for the wrong kind of pack is refused as such even while nothing is installed; only the
  // right kind gets as far as not being found.
  EXPECT_EQ(pack_wasm_bytes(m, PackId::id_grammar).error().message(), "only the grammar pack provides wasm");
  EXPECT_EQ(pack_grammar_json(m, PackId::en_grammar).error().message(),
            "only the Indonesian grammar pack provides json rules");
  EXPECT_EQ(pack_wasm_bytes(m, PackId::en_grammar).error().kind(), ErrorKind::NotFound);
  EXPECT_EQ(pack_grammar_json(m, PackId::id_grammar).error().message(), "Indonesian grammar pack is not installed");
  for (PackId id : {PackId::en_grammar, PackId::id_grammar}) {
    const std::string version = id == PackId::en_grammar ? "3.2.0" : "1.0.0";
    const auto path = packs.place_signed(id, version, test::pack_archive(id));
    ASSERT_TRUE(pack_import(m, id, path.string(), std::nullopt).ok());
  }
  EXPECT_EQ(pack_wasm_bytes(m, PackId::en_grammar).value(), base64_encode(std::string("\0asm\x01\0\0\0\x01\x02", 10)));
  EXPECT_TRUE(pack_grammar_json(m, PackId::id_grammar).value().starts_with(R"({"v":1,"kata_baku":{"apotik")"));
  // Every call reads the file again: one changed byte, then the file gone.
  const auto file = packs.packs_folder() / "id-grammar.zip";
  std::string bytes = test::read_file(file);
  // The XOR is sure to change the byte and keeps the file's length, so comparing sizes wouldn't
  // notice the damage.
  bytes[bytes.size() - 3] ^= 1;
  test::write_file(file, bytes);
  EXPECT_EQ(pack_grammar_json(m, PackId::id_grammar).error().message(),
            "installed Indonesian grammar pack failed integrity check");
  std::filesystem::remove(file);
  EXPECT_EQ(pack_grammar_json(m, PackId::id_grammar).error().message(), "Indonesian grammar pack is not installed");
}

}  // namespace
}  // namespace vorin
