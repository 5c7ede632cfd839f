// Bug reports: the form's checks in their order, what the body keeps of the diagnostics, the
// install id kept in report.json, and the system's name read from os-release.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/reports/bug_report.hpp"
#include "core/reports/install_id.hpp"
#include "core/reports/report_details.hpp"
#include "platform/encoding/base64.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using nlohmann::json;

// Shared by the reports built here, so bodies differ only through their drafts. The install id and
// system version are compared with the finished body later.
const ReportDetails kDetails{"0.1.0-beta.1", "ai", "linux", "Debian GNU/Linux 12", "x86_64",
                             "0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt};

// Gives a draft that passes the checks with just a story and a locale, so a test changes only the
// field it is about.
ReportDraft draft_with(std::string story) {
  ReportDraft draft;
  draft.story = std::move(story);
  draft.locale = "en-GB";
  return draft;
}

// Folds success and refusal into one string, which lets accepted and refused drafts share a table.
std::string refusal_of(const ReportDraft& draft) {
  auto built = build_bug_report(draft, kDetails);
  return built ? "ok" : built.error().message();
}

TEST(BugReport, TheFormIsCheckedInOrder) {
  // Exactly 2 MiB before encoding, about 2.8 million characters after it. The row that uses it
  // expects "ok", so the limit applies to the decoded bytes and not to the base64 text or the data
  // URL prefix.
  const std::string png = "data:image/png;base64," + base64_encode(std::string(2'097'152, 'p'));
  struct Case {
    const char* what;
    std::function<void(ReportDraft&)> change;
    std::string answer;
  };
  // Trimming comes before counting: two spaces, 10,000 letters and a newline are 10,003 characters
  // but pass. The long email is 246 + 9 = 255 bytes. An email of spaces counts as none given, and
  // a second @ is accepted. The screenshot type is compared with its case, so image/PNG is
  // refused.
  const std::vector<Case> cases = {
      {"white space only", [](ReportDraft& d) { d.story = " \n\t "; }, "the report is empty"},
      {"10,000 characters", [](ReportDraft& d) { d.story = "  " + std::string(10'000, 'a') + "\n"; }, "ok"},
      {"10,000 characters of two bytes", [](ReportDraft& d) {
         // The draft already holds "It stopped."; without clearing, the loop would end at 10,011
         // characters and be refused.
         d.story.clear();
         // Makes 10,000 characters but 20,000 bytes, so a limit counted in bytes would fail this
         // row.
         for (int i = 0; i < 10'000; ++i) d.story += "é";
       }, "ok"},
      {"10,001 characters", [](ReportDraft& d) { d.story = std::string(10'001, 'a'); },
       "the report is longer than 10000 characters"},
      {"email without a dot after @", [](ReportDraft& d) { d.email = "me@host"; }, "that email address doesn't look right"},
      {"email with a leading dot", [](ReportDraft& d) { d.email = "me@.host.org"; }, "that email address doesn't look right"},
      {"email with a trailing dot", [](ReportDraft& d) { d.email = "me@host.org."; }, "that email address doesn't look right"},
      {"email with a space", [](ReportDraft& d) { d.email = "m e@host.org"; }, "that email address doesn't look right"},
      {"email without a local part", [](ReportDraft& d) { d.email = "@host.org"; }, "that email address doesn't look right"},
      {"email of 255 bytes", [](ReportDraft& d) { d.email = std::string(246, 'a') + "@host.org"; },
       "that email address doesn't look right"},
      {"email of spaces", [](ReportDraft& d) { d.email = "   "; }, "ok"},
      {"email with two @", [](ReportDraft& d) { d.email = "a@b.c@d"; }, "ok"},
      {"screenshot in capitals", [](ReportDraft& d) { d.screenshot = ReportScreenshot{"image/PNG", "AAAA"}; },
       "a screenshot must be a PNG or a JPEG"},
      {"screenshot not base64", [](ReportDraft& d) { d.screenshot = ReportScreenshot{"image/jpeg", "a!b"}; },
       "the screenshot isn't readable"},
      {"screenshot of 2 MiB", [&](ReportDraft& d) { d.screenshot = ReportScreenshot{"image/png", png}; }, "ok"},
      {"screenshot a byte larger", [](ReportDraft& d) {
         // 2,097,153 is divisible by three, so it encodes to 2,796,204 characters, the same length
         // as the 2 MiB image with its padding. The length of the base64 text alone can't tell the
         // two apart.
         d.screenshot = ReportScreenshot{"image/png", base64_encode(std::string(2'097'153, 'p'))};
       }, "the screenshot is larger than 2 MB"},
      {"the story is checked before the email", [](ReportDraft& d) {
         // Both fields are wrong, so the answer shows which check runs first.
         d.story = "";
         d.email = "bad";
       }, "the report is empty"},
  };
  for (const Case& c : cases) {
    // A fresh draft for each row keeps one change from reaching the next.
    ReportDraft draft = draft_with("It stopped.");
    c.change(draft);
    EXPECT_EQ(refusal_of(draft), c.answer) << c.what;
  }
}

TEST(BugReport, TheBodyKeepsWhatFitsAndDropsTheRest) {
  ReportDraft draft = draft_with("  It stopped when I saved.  ");
  draft.email = " me@example.org ";
  // The spaces and the data URL prefix must both go; the body keeps only AAAA.
  draft.screenshot = ReportScreenshot{"image/jpeg", " data:image/jpeg;base64,AAAA "};
  draft.no_ai = true;
  draft.locale = "pt_BR";
  draft.window = "1280x820";
  // Gives doc_write:ea to doc_write:ey, 25 distinct entries that are well formed.
  for (int i = 0; i < 25; ++i) draft.recent_errors.push_back("doc_write:e" + std::string(1, char('a' + i)));
  // Put in front so that the filter meets them first. The repeat, the capital, the entry without a
  // colon and the empty one fall away, leaving 1 + 25 = 26 candidates, of which the first 20 are
  // kept.
  draft.recent_errors.insert(draft.recent_errors.begin(), {"doc_write:io", "doc_write:io", "Doc:io", "nocolon", ""});
  // Only the first has the accepted form of two parts around one colon. The others are dropped
  // without failing the report.
  draft.sync_states = std::vector<std::string>{"a1:b2", "a:b:c", std::string(81, 'a')};
  draft.crash_log = "not a crash line\n";
  const json body = build_bug_report(draft, kDetails).value();
  EXPECT_EQ(body["story"], "It stopped when I saved.");
  EXPECT_EQ(body["email"], "me@example.org");
  EXPECT_EQ(body["screenshot"], json({{"type", "image/jpeg"}, {"data", "AAAA"}}));
  EXPECT_EQ(body["noAi"], true);
  const json& d = body["details"];
  // The underscore is removed and the rest of the locale kept, so pt_BR becomes ptBR.
  EXPECT_EQ(d["locale"], "ptBR");
  EXPECT_EQ(d["window"], "1280x820");
  EXPECT_EQ(d["installId"], kDetails.install_id);
  EXPECT_EQ(d["osVersion"], "Debian GNU/Linux 12");
  ASSERT_EQ(d["recentErrors"].size(), 20u);
  EXPECT_EQ(d["recentErrors"][0], "doc_write:io");
  EXPECT_EQ(d["recentErrors"][1], "doc_write:ea");
  EXPECT_EQ(d["syncStates"], json({"a1:b2"}));
  EXPECT_FALSE(d.contains("crashLog"));
  // Keys in ascending byte order, as the server reads them.
  EXPECT_EQ(body.dump().substr(0, 12), R"({"details":{)");

  struct Window {
    const char* size;
    bool kept;
  };
  // A size of the wrong shape costs only the window field: value() still needs the report to be
  // built. Too few digits, spaces and a six-digit width are turned down.
  for (const Window& w : {Window{"800x600", true}, Window{"80x6", false}, Window{"800 x 600", false},
                          Window{"123456x600", false}}) {
    ReportDraft sized = draft_with("x");
    sized.window = w.size;
    EXPECT_EQ(build_bug_report(sized, kDetails).value()["details"].contains("window"), w.kept) << w.size;
  }
  ReportDraft plain = draft_with("x");
  // Nothing is left once the underscores are removed, so the locale falls back to "en".
  plain.locale = "___";
  const json minimal = build_bug_report(plain, kDetails).value();
  EXPECT_EQ(minimal["details"]["locale"], "en");
  // Unset fields are left out of the JSON altogether, not written as null, false or an empty list.
  for (const char* absent : {"email", "screenshot", "noAi"}) EXPECT_FALSE(minimal.contains(absent)) << absent;
  for (const char* absent : {"window", "recentErrors", "syncStates", "crashLog"}) {
    EXPECT_FALSE(minimal["details"].contains(absent)) << absent;
  }
}

TEST(InstallId, AValidStoredIdIsKeptAnyOtherIsReplaced) {
  EXPECT_TRUE(is_valid_install_id(new_install_id()));
  const std::string made = new_install_id();
  // In a UUID's text form, position 14 holds the version digit and position 19 the variant, which
  // is 8, 9, a or b for a random version 4 id.
  EXPECT_EQ(made[14], '4');
  EXPECT_NE(std::string("89ab").find(made[19]), std::string::npos);
  struct Case {
    std::string stored;
    bool kept;
  };
  // Capitals are accepted. The refused ids are one digit short, end in a letter that isn't
  // hexadecimal, or have a digit where the first hyphen belongs. A number, an array and text that
  // isn't JSON are replaced as well.
  const std::vector<Case> cases = {
      {R"({"install_id":"0F8FAD5B-D9CB-469F-A165-70867728950E","other":1})", true},
      {R"({"install_id":"0f8fad5b-d9cb-469f-a165-70867728950"})", false},
      {R"({"install_id":"0f8fad5b-d9cb-469f-a165-70867728950g"})", false},
      {R"({"install_id":"0f8fad5b0d9cb-469f-a165-70867728950e"})", false},
      {R"({"install_id":7})", false},
      {R"(["0f8fad5b-d9cb-469f-a165-70867728950e"])", false},
      {"not json", false},
  };
  for (const Case& c : cases) {
    test::TempDir root;
    test::write_file(root / "report.json", c.stored);
    const std::string id = load_install_id(DataRoot{root.path(), std::nullopt});
    ASSERT_TRUE(is_valid_install_id(id)) << id;
    if (c.kept) {
      // Compares the whole file, so a valid id is neither rewritten in lower case nor stripped of
      // the neighbouring "other" key.
      EXPECT_EQ(test::read_file(root / "report.json"), c.stored);
    } else {
      EXPECT_EQ(test::read_file(root / "report.json"), json({{"install_id", id}}).dump()) << c.stored;
      // The second load must return the id just written; otherwise an installation would get a new
      // one at each start.
      EXPECT_EQ(load_install_id(DataRoot{root.path(), std::nullopt}), id);
    }
  }
}

TEST(OsRelease, TheFirstPrettyNameDecides) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
  };
  // An empty first PRETTY_NAME gives none even though a later line has a value. Spaces and either
  // kind of quote around the value are removed, an indented key doesn't count, and 100 letters are
  // cut to 80.
  const std::vector<Case> cases = {
      {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME=  'Fedora 40'  \n", "Fedora 40"},
      {"PRETTY_NAME=\"\"\nPRETTY_NAME=\"Later\"\n", std::nullopt},
      {"NAME=x\n", std::nullopt},
      {" PRETTY_NAME=Indented\n", std::nullopt},
      {"PRETTY_NAME=" + std::string(100, 'a') + "\n", std::string(80, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(read_os_release(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace vorin
