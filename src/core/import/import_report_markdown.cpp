/*
 * Renders an ImportReport as Markdown: a heading with source and title, a list of counts, then one
 * section for each issue kind that occurs. Every fixed phrase is a pair of English and Indonesian
 * texts from which the language code picks one. Section titles are found by the kind's number and
 * feature labels by their key. The output depends only on the report and the language.
 */
#include "core/import/import_report_markdown.hpp"

#include <array>
#include <cstddef>

namespace vorin {
namespace {

struct Texts {
  std::string_view en;
  std::string_view id;
};

// Bounds the length of a section; the issues beyond it are only counted.
constexpr std::size_t kListedPerKind = 50;

// The views point into string literals, so the result stays valid even when the pair was a
// temporary in the call.
std::string_view pick(std::string_view lang, const Texts& texts) { return lang == "id" ? texts.id : texts.en; }

// Indexed by ImportIssueKind, so the titles must follow the order of its enumerators, with one for
// each.
constexpr Texts kSectionTitles[] = {
    {"Files not imported", "File yang nggak diimpor"},
    {"Files that couldn't be read", "File yang nggak bisa dibaca"},
    {"Text read only in part", "Teks yang hanya terbaca sebagian"},
    {"Text in another encoding (converted)", "Teks dengan pengodean lain (sudah dikonversi)"},
    {"Images not found", "Gambar yang nggak ditemukan"},
    {"Images Vorin can't use", "Gambar yang nggak bisa dipakai Vorin"},
    {"Files too large to import", "File yang terlalu besar untuk diimpor"},
    {"Texts with sub-documents (now a folder and a scene)",
     "Teks dengan subdokumen (sekarang jadi folder dan adegan)"},
    {"Wiki links kept as text", "Link wiki yang dibiarkan sebagai teks"},
    {"Scrivener features Vorin doesn't carry over", "Fitur Scrivener yang nggak dibawa Vorin"},
};

struct FeatureLabel {
  std::string_view key;
  Texts texts;
};

constexpr FeatureLabel kFeatureLabels[] = {
    {"custom_metadata", {"Custom metadata", "Metadata khusus"}},
    {"project_targets", {"Project targets", "Target proyek"}},
    {"collections", {"Collections", "Koleksi"}},
    {"snapshots", {"Snapshots", "Snapshot"}},
    {"bookmarks", {"Bookmarks", "Bookmark"}},
};

// Why a file was left out, in words: the readers note a link as "link" and any other file by
// its extension, which alone tells a writer nothing.
std::string_view skipped_reason(std::string_view lang, std::string_view detail) {
  // The detail only selects the phrase; a missing one arrives as an empty text and gets the
  // second.
  if (detail == "link") return pick(lang, {"a link, not followed", "tautan, nggak diikuti"});
  return pick(lang, {"not a Markdown file", "bukan file Markdown"});
}

}  // namespace

std::string_view import_report_text(std::string_view lang, ImportIssueKind kind) {
  return pick(lang, kSectionTitles[static_cast<std::size_t>(kind)]);
}

std::optional<std::string_view> pick_by_lang(std::string_view lang, std::string_view key) {
  for (const FeatureLabel& label : kFeatureLabels) {
    if (label.key == key) return pick(lang, label.texts);
  }
  return std::nullopt;
}

std::string report_count_line(std::string_view lang, std::uint32_t count, std::string_view singular,
                              std::string_view plural, std::string_view indonesian) {
  // Zero takes the plural: "0 scenes", "1 scene", and "1 adegan" with "id".
  std::string_view word = lang == "id" ? indonesian : (count == 1 ? singular : plural);
  return std::to_string(count) + " " + std::string(word);
}

std::string import_report_markdown(const ImportReport& report, std::string_view lang) {
  const bool id = lang == "id";
  std::string out;
  out += "# ";
  out += pick(lang, {"Import report", "Laporan impor"});
  out += "\n\n- ";
  out += pick(lang, {"Imported from", "Diimpor dari"});
  out += ": " + report.source + " (";
  out += report.kind == ImportKind::scrivener ? pick(lang, {"Scrivener 3 project", "Proyek Scrivener 3"})
                                              : pick(lang, {"Markdown folder", "Folder Markdown"});
  out += ")\n- ";
  out += pick(lang, {"New project", "Proyek baru"});
  out += ": " + report.title + "\n\n## ";
  out += pick(lang, {"What came across", "Yang terbawa"});
  out += "\n\n";

  const auto count_line = [&](std::uint32_t count, std::string_view one, std::string_view many,
                              std::string_view indonesian) {
    out += "- " + report_count_line(lang, count, one, many, indonesian) + "\n";
  };
  count_line(report.docs, "scene", "scenes", "adegan");
  count_line(report.folders, "folder", "folders", "folder");
  count_line(report.images, "image", "images", "gambar");
  // The phrase doesn't change with the number, so singular and plural are the same.
  count_line(report.trashed, "in the trash", "in the trash", "di Sampah");
  count_line(report.research_files, "research file", "research files", "file riset");

  out += "\n## ";
  out += pick(lang, {"What needs a look", "Yang perlu diperiksa"});
  out += "\n\n";
  // With no issues the section still appears, with one reassuring line in place of the lists.
  if (report.issues.empty()) {
    out += pick(lang, {"Everything came across.", "Semuanya terbawa utuh."});
    out += "\n";
    return out;
  }

  // Goes through the whole list for each kind, so the sections follow the order of the kinds and
  // the items within one keep the order they were reported in.
  for (ImportIssueKind kind : kImportIssueKinds) {
    std::size_t n = 0;
    // Counted before listing, because the heading shows the full number even when the list is cut.
    for (const ImportIssue& issue : report.issues) n += issue.kind == kind ? 1 : 0;
    if (n == 0) continue;
    out += "### ";
    out += import_report_text(lang, kind);
    out += " (" + std::to_string(n) + ")\n\n";
    std::size_t listed = 0;
    for (const ImportIssue& issue : report.issues) {
      if (issue.kind != kind) continue;
      // With 53 issues of a kind, 50 are listed and the line after them says "and 3 more".
      if (listed == kListedPerKind) break;
      ++listed;
      std::string_view item = issue.item;
      if (kind == ImportIssueKind::unsupported) {
        // The item of an unsupported feature is a key such as "snapshots"; a key without a label
        // is printed as it stands.
        if (auto label = pick_by_lang(lang, issue.item)) item = *label;
      }
      out += "- ";
      out += item;
      if (kind == ImportIssueKind::skipped) {
        out += ": ";
        // The raw detail is replaced by a reason here, while the other kinds print theirs as
        // given, or just the item when there is none.
        out += skipped_reason(lang, issue.detail.value_or(""));
      } else if (issue.detail) {
        out += ": " + *issue.detail;
      }
      out += "\n";
    }
    if (n > kListedPerKind) {
      const std::string more = std::to_string(n - kListedPerKind);
      out += id ? "- dan " + more + " lainnya\n" : "- and " + more + " more\n";
    }
    out += "\n";
  }
  return out;
}

}  // namespace vorin
