// The updater's decisions: version order, when a check is due, which package names fit the
// edition, the file a signature names, and whether a restart note reports success.

#include <gtest/gtest.h>

#include "core/app/update_install.hpp"
#include "core/app/update_rules.hpp"
#include "platform/encoding/base64.hpp"
#include "support/minisign_signer.hpp"
#include "support/update_fixture.hpp"

namespace vorin {
namespace {

// EXPECT_TRUE doesn't stop the test, so a text that fails to parse is reported and then replaced
// by a default version instead of reading an empty optional.
SemanticVersion version(const char* text) {
  auto parsed = parse_semantic_version(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(SemanticVersion{});
}

TEST(ReleaseIsNewer, ByPrecedence) {
  struct Case {
    const char* running;
    const char* release;
    bool newer;
  };
  // The pairs follow Semantic Versioning. A pre-release comes before its release, numbers compare
  // as numbers (beta.2 before beta.11, 0.2.0 before 0.10.0), a number comes before a word (alpha.1
  // before alpha.beta), and the shorter of two otherwise equal lists comes first. Build text after
  // the plus doesn't count, so 1.0.0 and 1.0.0+build.7 are equal and neither is newer.
  for (const Case& c : {
           Case{"0.1.0-beta.1", "0.1.0", true},        Case{"0.1.0", "0.1.0-beta.1", false},
           Case{"0.1.0-beta.1", "0.1.0-beta.2", true}, Case{"0.1.0-beta.2", "0.1.0-beta.11", true},
           Case{"0.1.0-alpha", "0.1.0-alpha.1", true}, Case{"0.1.0-alpha.1", "0.1.0-alpha.beta", true},
           Case{"0.1.0-beta", "0.1.0-alpha", false},   Case{"0.2.0", "0.10.0", true},
           Case{"1.0.0", "1.0.0", false},              Case{"1.0.0", "1.0.0+build.7", false},
           Case{"1.0.0+build.7", "1.0.0", false},      Case{"0.9.9", "1.0.0", true},
           Case{"1.0.0", "0.99.99", false},            Case{"2.0.0-rc.1", "1.99.0", false},
       }) {
    EXPECT_EQ(release_is_newer(version(c.running), version(c.release)), c.newer) << c.running << " -> " << c.release;
  }
}

TEST(SemanticVersion, OnlyWellFormedVersionsParse) {
  // The large number is 2^64 - 1, the highest that fits 64 bits; the bad list has the next one up.
  // A leading zero is allowed in build text (build.05) but not in a pre-release number (1.2.3-01).
  for (const char* good : {"0.1.0-beta.1", "1.2.3+build.05", "18446744073709551615.0.0", "1.0.0-x-y.7"}) {
    const auto parsed = parse_semantic_version(good);
    ASSERT_TRUE(parsed) << good;
    // Writing the parsed version out again must give the same text, so build text and leading
    // zeros in it are kept.
    EXPECT_EQ(semantic_version_text(*parsed), good);
  }
  for (const char* bad : {"", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.3-a..b", "v1.2.3",
                          "18446744073709551616.0.0", "1.2.3 "}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
}

TEST(UpdateRules, WhenACheckIsDue) {
  // This is 10:00 UTC on 1 March 2025.
  const DateTime now = utc_date_time(1'740'823'200);
  // A negative count gives a time in the future: hours_ago(-2) is two hours after now.
  const auto hours_ago = [&](std::int64_t h) { return utc_date_time(now.unix_seconds - h * 3600); };
  struct Case {
    const char* name;
    bool auto_update;
    bool note_seen;
    std::optional<DateTime> checked_at;
    std::optional<std::string> last_found;
    bool manual;
    std::optional<DisabledReason> disabled;
    bool due;
  };
  // The rows show which rule wins. A disabled process refuses even a manual check, and a manual
  // check ignores the settings. An automatic one needs both settings on. It is then due if no
  // check was made, if 24 full hours have passed, if the last check lies in the future as after a
  // clock was set back, or if a version found earlier isn't the running one. An unreadable found
  // version is ignored, so that row falls back to the one hour passed.
  const Case cases[] = {
      {"off for the process", true, true, std::nullopt, std::nullopt, true, DisabledReason::Platform, false},
      {"manual, whatever the settings", false, false, hours_ago(1), std::nullopt, true, std::nullopt, true},
      {"note not seen", true, false, std::nullopt, std::nullopt, false, std::nullopt, false},
      {"auto off", false, true, std::nullopt, std::nullopt, false, std::nullopt, false},
      {"never checked", true, true, std::nullopt, std::nullopt, false, std::nullopt, true},
      {"23 hours ago", true, true, hours_ago(23), std::nullopt, false, std::nullopt, false},
      {"24 hours ago", true, true, hours_ago(24), std::nullopt, false, std::nullopt, true},
      {"two hours in the future", true, true, hours_ago(-2), std::nullopt, false, std::nullopt, true},
      {"found before, not running", true, true, hours_ago(1), "0.2.0", false, std::nullopt, true},
      {"found before and running", true, true, hours_ago(1), "0.1.0-beta.1", false, std::nullopt, false},
      {"found text not a version", true, true, hours_ago(1), "soon", false, std::nullopt, false},
      {"found before, note not seen", true, false, hours_ago(1), "0.2.0", false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    UpdateFile file;
    file.auto_update = c.auto_update;
    file.note_seen = c.note_seen;
    file.checked_at = c.checked_at;
    file.last_found = c.last_found;
    EXPECT_EQ(next_check_due(file, c.disabled, c.manual, now, version("0.1.0-beta.1")), c.due) << c.name;
  }
}

TEST(UpdateRules, PackageNamesOfTheEdition) {
  struct Case {
    const char* url;
    UpdateFlavour flavour;
    bool ok;
  };
  // The last part of the path decides, and it must begin with vorin-ai_ or vorin_ in exactly this
  // case. The two can't be confused, because the sixth character is a hyphen in one and an
  // underscore in the other. A folder called vorin-ai_ doesn't help other.exe, a query isn't
  // looked at, and an address without a file name fits neither edition.
  for (const Case& c : {
           Case{"https://updates.vorin.app/r/vorin_0.2.0_x64-setup.exe", UpdateFlavour::Ai, false},
           Case{"https://updates.vorin.app/r/vorin_0.2.0_x64-setup.exe", UpdateFlavour::Plain, true},
           Case{"https://updates.vorin.app/r/vorin-ai_0.2.0_x64-setup.exe", UpdateFlavour::Ai, true},
           Case{"https://updates.vorin.app/r/vorin-ai_0.2.0_x64-setup.exe", UpdateFlavour::Plain, false},
           Case{"https://updates.vorin.app/r/Vorin-ai_0.2.0_x64-setup.exe", UpdateFlavour::Ai, false},
           Case{"https://updates.vorin.app/vorin-ai_/other.exe", UpdateFlavour::Ai, false},
           Case{"https://updates.vorin.app/r/vorin-ai_0.2.0.exe?x=vorin_", UpdateFlavour::Ai, true},
           Case{"https://updates.vorin.app/", UpdateFlavour::Ai, false},
           Case{"https://updates.vorin.app", UpdateFlavour::Plain, false},
       }) {
    EXPECT_EQ(release_flavour_ok(*parse_url(c.url), c.flavour), c.ok) << c.url;
  }
}

TEST(UpdateRules, TheFileASignatureNames) {
  const test::MinisignSigner signer;
  // The package text is of no importance here: signed_file_name gets neither package nor key, so
  // it tells what a signature names and not whether it is good.
  const auto signed_with = [&](const char* comment) { return base64_encode(signer.sign("package", comment)); };
  struct Case {
    std::string signature;
    std::optional<std::string> file;
  };
  // The first file field wins, so a.exe is returned and b.exe is not. Space around the base64 is
  // dropped. A file field with nothing after it gives an empty name, which is different from
  // having no such field.
  const Case cases[] = {
      {signed_with("timestamp:1700000000\tfile:vorin-ai_0.2.0_x64-setup.exe"), "vorin-ai_0.2.0_x64-setup.exe"},
      {"  " + signed_with("file:a.exe\tversion:0.2.0\tfile:b.exe") + "\n", "a.exe"},
      {signed_with("timestamp:1700000000\tversion:0.2.0"), std::nullopt},
      {signed_with("timestamp:1700000000\tfile:"), ""},
      {signer.sign("package", "file:plain.exe"), std::nullopt},  // not base64
      {base64_encode("untrusted comment: x\nnot a signature\n"), std::nullopt},
      {base64_encode("\xff\xfe"), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(signed_file_name(c.signature), c.file) << c.signature;
}

TEST(UpdateRestartNote, TakenOnceAndOkOnlyForTheRunningVersion) {
  struct Case {
    const char* running;
    const char* to;
    bool ok;
  };
  // Equal precedence isn't enough for success: 0.2.0+build.1 ranks the same as 0.2.0 and still
  // counts as not installed.
  for (const Case& c : {Case{"0.2.0", "0.2.0", true}, Case{"0.1.0-beta.1", "0.2.0", false},
                        Case{"0.2.0", "0.2.0+build.1", false}, Case{"0.2.0", "v0.2.0", false},
                        Case{"0.2.0", "latest", false}}) {
    SCOPED_TRACE(c.to);
    // The saved file is set up as a program would find it on its first start after an install,
    // with the running version chosen by the case.
    test::UpdateFixture updates(c.running, UpdateFlavour::Ai,
                                std::string(R"({"last_found":"0.2.0","restart":{"from":"0.1.0-beta.1","to":")") +
                                    c.to + R"(","reopen":"/home/w/Novel"}})");
    const auto note = take_update_restart(updates.service());
    ASSERT_TRUE(note);
    EXPECT_EQ(*note, (UpdateRestart{"0.1.0-beta.1", c.to, c.ok, "/home/w/Novel"}));
    const UpdateFile saved = updates.saved_file();
    EXPECT_EQ(saved.restart, std::nullopt);
    // After a successful update the found version has done its work and is cleared. After a failed
    // one it stays, and since it isn't the running version it keeps the next automatic check due.
    EXPECT_EQ(saved.last_found, c.ok ? std::nullopt : std::optional<std::string>("0.2.0"));
    // Taking the note removes it from the file, so a second call finds nothing and the result is
    // reported once.
    EXPECT_EQ(take_update_restart(updates.service()), std::nullopt);
    EXPECT_TRUE(updates.published().empty());
  }
  test::UpdateFixture none;
  EXPECT_EQ(take_update_restart(none.service()), std::nullopt);
  // With no note to take, the call must not write the file, not even with default settings.
  EXPECT_FALSE(std::filesystem::exists(none.update_json()));
}

}  // namespace
}  // namespace vorin
