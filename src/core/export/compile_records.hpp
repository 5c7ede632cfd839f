/*
 * Holds the values that describe a compile and its answer, with `json_form` overloads beside them
 * that give their JSON shape. A preset joins a format, a scope and layout choices, a config
 * gathers presets, and a result carries the figures and warnings of a finished run. Scope and
 * warning are variants, and their tags are listed in the order of the alternatives, so the two
 * lists must change together. Comparison is by value throughout.
 */
#pragma once
// The records of an export ("compile"): presets, the project's export
// settings and the answer of a compile (its progress events are `CompileProgress`).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/events/progress_payloads.hpp"

namespace vorin {

// The JSON words below follow the order of these enumerators. A format added in the middle needs
// its word at the same position.
enum class CompileFormat { md, html, docx, epub, pdf };
constexpr auto json_form(JsonFormOf<CompileFormat>) {
  return json_enum<CompileFormat>("md", "html", "docx", "epub", "pdf");
}

enum class CompileParagraphs { book, spaced };
constexpr auto json_form(JsonFormOf<CompileParagraphs>) {
  return json_enum<CompileParagraphs>("book", "spaced");
}

// The first enumerator is also the preset's default, so a value-initialized one and a fresh preset
// agree.
enum class CompileComments { drop, keep };
constexpr auto json_form(JsonFormOf<CompileComments>) { return json_enum<CompileComments>("drop", "keep"); }

enum class CompileSuggestions { accept, reject, marked };
constexpr auto json_form(JsonFormOf<CompileSuggestions>) {
  return json_enum<CompileSuggestions>("accept", "reject", "marked");
}

enum class PageSize { a5, a4, letter, trade };
constexpr auto json_form(JsonFormOf<PageSize>) { return json_enum<PageSize>("a5", "a4", "letter", "trade"); }

// Has no fields, so any two are equal. As the first alternative it is also what a
// default-constructed CompileScope holds.
struct CompileScopeManuscript {
  bool operator==(const CompileScopeManuscript&) const = default;
};

// The id must name a folder of the manuscript tree: planning answers not found for a document or
// an unknown id, and takes the manuscript's own id as the whole manuscript.
struct CompileScopeFolder {
  std::string id;
  bool operator==(const CompileScopeFolder&) const = default;
};
constexpr auto json_form(JsonFormOf<CompileScopeFolder>) {
  return json_record("CompileScope::Folder", json_field("id", &CompileScopeFolder::id));
}

// The id is turned into document ids before planning; the planner itself looks only at those ids
// and not at this field.
struct CompileScopeCollection {
  std::string id;
  bool operator==(const CompileScopeCollection&) const = default;
};
constexpr auto json_form(JsonFormOf<CompileScopeCollection>) {
  return json_record("CompileScope::Collection", json_field("id", &CompileScopeCollection::id));
}

using CompileScope = std::variant<CompileScopeManuscript, CompileScopeFolder, CompileScopeCollection>;
constexpr auto json_form(JsonFormOf<CompileScope>) {
  return json_tagged<CompileScope>("CompileScope", "manuscript", "folder", "collection");
}

// Every member but the font has a written default, so a fresh preset covers the whole manuscript,
// with front matter on and running heads and page numbers off.
struct CompilePreset {
  CompileFormat format = CompileFormat::md;
  CompileScope scope = CompileScopeManuscript{};
  // Goes to the book builder, not the planner, so it does not change which documents are counted.
  bool front_matter = true;
  CompileParagraphs paragraphs = CompileParagraphs::book;
  PageSize page = PageSize::a5;
  std::string font;
  bool running_heads = false;
  bool page_numbers = false;
  // This and `suggestions` are copied into CompileInput by the locked phase, and build_book is
  // handed that input rather than the preset. A change made to the preset between the two phases
  // does not reach those copies.
  CompileComments comments = CompileComments::drop;
  CompileSuggestions suggestions = CompileSuggestions::accept;
  bool operator==(const CompilePreset&) const = default;
};
// The last two fields are marked `or_default`, so a preset stored without them can still be read,
// as drop and accept.
constexpr auto json_form(JsonFormOf<CompilePreset>) {
  return json_record("CompilePreset", json_field("format", &CompilePreset::format),
                     json_field("scope", &CompilePreset::scope),
                     json_field("front_matter", &CompilePreset::front_matter),
                     json_field("paragraphs", &CompilePreset::paragraphs), json_field("page", &CompilePreset::page),
                     json_field("font", &CompilePreset::font),
                     json_field("running_heads", &CompilePreset::running_heads),
                     json_field("page_numbers", &CompilePreset::page_numbers),
                     json_field("comments", &CompilePreset::comments).or_default(),
                     json_field("suggestions", &CompilePreset::suggestions).or_default());
}

// Equality compares the presets in order, so the same presets arranged differently count as
// another config. An unset author also differs from one set to empty text.
struct CompileConfig {
  std::optional<std::string> author;
  std::optional<CompileFormat> last;
  std::vector<CompilePreset> presets;
  bool operator==(const CompileConfig&) const = default;
};
constexpr auto json_form(JsonFormOf<CompileConfig>) {
  return json_record("CompileConfig", json_field("author", &CompileConfig::author),
                     json_field("last", &CompileConfig::last), json_field("presets", &CompileConfig::presets));
}

struct WarningImagesSkipped {
  uint32_t count = 0;
  bool operator==(const WarningImagesSkipped&) const = default;
};
constexpr auto json_form(JsonFormOf<WarningImagesSkipped>) {
  return json_record("CompileWarning::ImagesSkipped", json_field("count", &WarningImagesSkipped::count));
}

struct WarningFontMissing {
  std::string font;
  bool operator==(const WarningFontMissing&) const = default;
};
constexpr auto json_form(JsonFormOf<WarningFontMissing>) {
  return json_record("CompileWarning::FontMissing", json_field("font", &WarningFontMissing::font));
}

struct WarningCommentsSkipped {
  uint32_t count = 0;
  bool operator==(const WarningCommentsSkipped&) const = default;
};
constexpr auto json_form(JsonFormOf<WarningCommentsSkipped>) {
  return json_record("CompileWarning::CommentsSkipped", json_field("count", &WarningCommentsSkipped::count));
}

// Text of a script that no installed font has (the PDF writer prints it as empty boxes).
struct WarningScriptMissing {
  std::string script;
  bool operator==(const WarningScriptMissing&) const = default;
};
constexpr auto json_form(JsonFormOf<WarningScriptMissing>) {
  return json_record("CompileWarning::ScriptMissing", json_field("script", &WarningScriptMissing::script));
}

using CompileWarning =
    std::variant<WarningImagesSkipped, WarningFontMissing, WarningCommentsSkipped, WarningScriptMissing>;
// These tags are separate from the record names used above: the alternative named
// "CompileWarning::ImagesSkipped" is tagged "images_skipped".
constexpr auto json_form(JsonFormOf<CompileWarning>) {
  return json_tagged<CompileWarning>("CompileWarning", "images_skipped", "font_missing", "comments_skipped",
                                     "script_missing");
}

struct CompileResult {
  // Made by a lossy UTF-8 conversion, so for a file name that is not valid UTF-8 this text may
  // differ from the real path.
  std::string path;
  CompileFormat format = CompileFormat::md;
  // Size of the main file alone, without the extra files; it stays at 4294967295 for anything
  // larger.
  uint32_t bytes = 0;
  // For a manuscript or folder scope, this and `excluded` add up to the documents in the scope: 12
  // documents with 2 left out give 10 and 2.
  uint32_t docs = 0;
  uint32_t excluded = 0;
  // Taken from the writer's output as it is, and empty when the writer gave no page count.
  std::optional<uint32_t> pages;
  std::vector<CompileWarning> warnings;
  // The main file plus the extra ones, so three extra files give 4.
  uint32_t files = 0;
  // Covers the unlocked phase only; planning and copying under the project lock happen before this
  // clock starts.
  uint32_t ms = 0;
  bool operator==(const CompileResult&) const = default;
};
constexpr auto json_form(JsonFormOf<CompileResult>) {
  return json_record("CompileResult", json_field("path", &CompileResult::path),
                     json_field("format", &CompileResult::format), json_field("bytes", &CompileResult::bytes),
                     json_field("docs", &CompileResult::docs), json_field("excluded", &CompileResult::excluded),
                     json_field("pages", &CompileResult::pages), json_field("warnings", &CompileResult::warnings),
                     json_field("files", &CompileResult::files), json_field("ms", &CompileResult::ms));
}

}  // namespace vorin
