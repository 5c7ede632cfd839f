#include "core/app/signed_release.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(VersionAtLeast, ComparesNumbersFromTheLeft) {
  struct Case {
    const char* a;
    const char* b;
    bool at_least;
  } cases[] = {
      {"2025.10", "2025.9", true},  {"3.2", "3.2.0", true},     {"3.1.99", "3.2.0", false},
      {"+3.2.0", "3.2.0", true},    {" 2025.1 ", "2025.1", true}, {"3..2", "1", false},
      {"3.2a", "1", false},         {"1", "3.x", false},        {"", "0", false},
      {"-1", "0", false},           {"18446744073709551615", "1", true},
      {"18446744073709551616", "1", false}, {"2024.12", "2025.1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(version_at_least(c.a, c.b), c.at_least) << c.a << " vs " << c.b;
}

TEST(SignedFields, TakesTheLastOfEachAndNeverAFileFieldAsAVersion) {
  struct Case {
    const char* comment;
    std::optional<std::string> file;
    std::optional<std::string> version;
  } cases[] = {
      {"file:a_1.zip\tversion:1", "a_1.zip", "1"},
      {"version:1\tfile:a.zip\tversion: 2 ", "a.zip", " 2 "},
      {"timestamp:1\tfile:version:9", "version:9", std::nullopt},
      {"version:1 file:a.zip", std::nullopt, "1 file:a.zip"},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const SignedFields fields = signed_fields(c.comment);
    EXPECT_EQ(fields.file, c.file) << c.comment;
    EXPECT_EQ(fields.version, c.version) << c.comment;
  }
}

TEST(CheckPackUrl, AcceptsTheMakersHostsOrTheLocalServersOwnOrigin) {
  struct Case {
    const char* archive;
    const char* manifest;
    bool accepted;
  } cases[] = {
      {"https://updates.vorin.app/packs/en-thesaurus_2025.1.zip", "https://updates.vorin.app/packs.json", true},
      {"https://vorin.app/a.zip", "https://updates.vorin.app/packs.json", true},
      {"https://vorin.app:443/a.zip", "https://updates.vorin.app/packs.json", true},
      {"https://vorin.app:8443/a.zip", "https://updates.vorin.app/packs.json", false},
      {"http://updates.vorin.app/a.zip", "https://updates.vorin.app/packs.json", false},
      {"https://evilvorin.app/a.zip", "https://updates.vorin.app/packs.json", false},
      {"https://vorin.app.evil.example/a.zip", "https://updates.vorin.app/packs.json", false},
      {"http://127.0.0.1:8080/a.zip", "http://127.0.0.1:8080/packs.json", true},
      {"http://localhost:8080/a.zip", "http://127.0.0.1:8080/packs.json", false},
      {"http://127.0.0.1:8081/a.zip", "http://127.0.0.1:8080/packs.json", false},
      {"https://127.0.0.1:8080/a.zip", "http://127.0.0.1:8080/packs.json", false},
      {"http://[::1]:9/a.zip", "http://[::1]:9/packs.json", true},
      {"http://127.0.0.1:8080/a.zip", "http://192.168.1.2:8080/packs.json", false},
  };
  for (const auto& c : cases) {
    const auto archive = parse_url(c.archive);
    const auto manifest = parse_url(c.manifest);
    ASSERT_TRUE(archive && manifest) << c.archive;
    EXPECT_EQ(check_pack_url(*archive, *manifest), c.accepted) << c.archive << " from " << c.manifest;
  }
}

TEST(SigningPublicKey, TheEnvironmentReplacesTheBuildsKey) {
  const auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(signing_public_key(none).size(), 152u);
  const auto given = [](const char* name) -> std::optional<std::string> {
    return std::string_view(name) == "VORIN_UPDATE_PUBKEY" ? std::optional<std::string>("K") : std::nullopt;
  };
  EXPECT_EQ(signing_public_key(given), "K");
}

}  // namespace
}  // namespace vorin
