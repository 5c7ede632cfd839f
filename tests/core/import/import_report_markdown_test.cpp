/*
 * Pins the text of the import report in English and Indonesian, since it is saved for the user
 * inside the new project. The sample report is rendered in full in both languages, so a changed
 * blank line or word order shows up at once. Further tests cover a report without issues, the cap
 * on long lists, and the helpers that choose a word by count and language.
 */
#include "core/import/import_report_markdown.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// Counts of 1, 0 and 3 bring out singular and plural forms. The two kinds of issue are interleaved
// on purpose of grouping: the report must gather them under one heading per kind, with skipped
// files first and the given order kept within a kind.
ImportReport sample_report() {
  ImportReport report;
  report.kind = ImportKind::scrivener;
  report.source = "/home/ana/Novel.scriv";
  report.title = "Novel";
  report.docs = 1;
  report.folders = 0;
  report.images = 3;
  report.trashed = 0;
  report.research_files = 1;
  report.issues = {
      ImportIssue{ImportIssueKind::unsupported, "snapshots", std::nullopt},
      ImportIssue{ImportIssueKind::skipped, "notes.txt", "txt"},
      ImportIssue{ImportIssueKind::skipped, "Drafts/old", "link"},
      ImportIssue{ImportIssueKind::unsupported, "shiny_feature", std::nullopt},
  };
  return report;
}

TEST(ImportReportMarkdown, EnglishReportByteForByte) {
  // The details "txt" and "link" are turned into phrases, and "snapshots" into a label.
  // "shiny_feature" has no label, so its raw name is printed instead of being lost.
  EXPECT_EQ(import_report_markdown(sample_report(), "en"),
            "# Import report\n\n"
            "- Imported from: /home/ana/Novel.scriv (Scrivener 3 project)\n"
            "- New project: Novel\n\n"
            "## What came across\n\n"
            "- 1 scene\n- 0 folders\n- 3 images\n- 0 in the trash\n- 1 research file\n\n"
            "## What needs a look\n\n"
            "### Files not imported (2)\n\n"
            "- notes.txt: not a Markdown file\n"
            "- Drafts/old: a link, not followed\n\n"
            "### Scrivener features Vorin doesn't carry over (2)\n\n"
            "- Snapshots\n- shiny_feature\n\n");
}

TEST(ImportReportMarkdown, IndonesianReportByteForByte) {
  // Sections and their order are the same as in English. The nouns keep one form whatever the
  // count, and an unknown feature name is again printed raw.
  EXPECT_EQ(import_report_markdown(sample_report(), "id"),
            "# Laporan impor\n\n"
            "- Diimpor dari: /home/ana/Novel.scriv (Proyek Scrivener 3)\n"
            "- Proyek baru: Novel\n\n"
            "## Yang terbawa\n\n"
            "- 1 adegan\n- 0 folder\n- 3 gambar\n- 0 di Sampah\n- 1 file riset\n\n"
            "## Yang perlu diperiksa\n\n"
            "### File yang nggak diimpor (2)\n\n"
            "- notes.txt: bukan file Markdown\n"
            "- Drafts/old: tautan, nggak diikuti\n\n"
            "### Fitur Scrivener yang nggak dibawa Vorin (2)\n\n"
            "- Snapshot\n- shiny_feature\n\n");
}

TEST(ImportReportMarkdown, ReportWithoutIssuesEndsWithTheSentence) {
  ImportReport report;
  report.kind = ImportKind::markdown;
  report.source = "/notes";
  report.title = "Notes";
  report.docs = 2;
  report.folders = 1;
  // With no issues, one sentence replaces the groups, and the text ends in a single newline
  // instead of the blank line that closes a list.
  EXPECT_EQ(import_report_markdown(report, "en"),
            "# Import report\n\n- Imported from: /notes (Markdown folder)\n- New project: Notes\n\n"
            "## What came across\n\n- 2 scenes\n- 1 folder\n- 0 images\n- 0 in the trash\n- 0 research files\n\n"
            "## What needs a look\n\nEverything came across.\n");
  EXPECT_TRUE(import_report_markdown(report, "id").ends_with("## Yang perlu diperiksa\n\nSemuanya terbawa utuh.\n"));
  // Language codes are matched by exact case, so "ID" falls back to English.
  EXPECT_EQ(import_report_markdown(report, "ID"), import_report_markdown(report, "en"));
}

TEST(ImportReportMarkdown, ListsFiftyIssuesOfAKindAndCountsTheRest) {
  ImportReport report;
  // Three more than the fifty that are listed, numbered from 0, so big49 is the last one shown and
  // big50 the first left out.
  for (int i = 0; i < 53; ++i) {
    report.issues.push_back(ImportIssue{ImportIssueKind::too_large, "big" + std::to_string(i) + ".md", "12 MB"});
  }
  for (const char* lang : {"en", "id"}) {
    SCOPED_TRACE(lang);
    const std::string text = import_report_markdown(report, lang);
    // The heading carries the full count of 53, not the number of lines shown.
    const std::string heading = std::string("### ") + std::string(import_report_text(lang, ImportIssueKind::too_large)) + " (53)\n\n";
    const std::size_t start = text.find(heading);
    // Must stop the test here, because the substr below would be given a start computed from npos.
    ASSERT_NE(start, std::string::npos);
    const std::string section = text.substr(start + heading.size());
    std::size_t lines = 0;
    // The closing "3 more" line also starts with a dash but lacks "big", so it isn't counted. The
    // section can run to the end of the text since the report has just one kind of issue.
    for (std::size_t at = section.find("- big"); at != std::string::npos; at = section.find("- big", at + 1)) ++lines;
    EXPECT_EQ(lines, 50u);
    EXPECT_TRUE(section.find("- big49.md: 12 MB\n") != std::string::npos);
    EXPECT_TRUE(section.find("big50") == std::string::npos);
    EXPECT_TRUE(section.ends_with(std::string(lang) == "id" ? "- dan 3 lainnya\n\n" : "- and 3 more\n\n"));
  }
}

TEST(ImportReportMarkdown, CountLinesChooseTheWordByCountAndLanguage) {
  EXPECT_EQ(report_count_line("en", 1, "scene", "scenes", "adegan"), "1 scene");
  // Only a count of exactly 1 takes the English singular; zero takes the plural. Indonesian uses
  // its one word in both cases.
  EXPECT_EQ(report_count_line("en", 0, "scene", "scenes", "adegan"), "0 scenes");
  EXPECT_EQ(report_count_line("id", 1, "scene", "scenes", "adegan"), "1 adegan");
  EXPECT_EQ(pick_by_lang("en", "bookmarks"), std::optional<std::string_view>("Bookmarks"));
  EXPECT_EQ(pick_by_lang("id", "custom_metadata"), std::optional<std::string_view>("Metadata khusus"));
  // An unknown key yields no label, which lets the report fall back to the raw feature name.
  EXPECT_EQ(pick_by_lang("en", "other"), std::nullopt);
}

}  // namespace
}  // namespace vorin
