/*
 * Builds a template from a document's text and stores it in the templates folder. The document's
 * front matter is filtered as text, group by group, so what stays keeps its spelling and comments;
 * a fresh head goes in front and the body is appended as it stands. The assembled text must parse
 * again before anything is written. The kind decides both the head's lines and which keys are
 * filtered out.
 */
#include "core/templates/template_save.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/binder/codex_kind_of_path.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/documents/document.hpp"
#include "core/binder/file_names.hpp"
#include "core/templates/template_read.hpp"
#include "core/templates/templates_folder.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

// These keys are dropped for each document: they identify it, or are written anew in the head,
// where a second copy would duplicate the key.
constexpr std::array<std::string_view, 5> kDocumentKeys = {"id", "title", "trashed_from", "template_for",
                                                           "template_kind"};
// These are dropped only when the document has a codex kind; a plain document keeps them.
constexpr std::array<std::string_view, 4> kEntryKeys = {"kind", "aliases", "name", "family"};

bool starts_block_line(std::string_view line) {
  return !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '#' && line[0] != '-';
}

bool continues_group(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

bool is_dropped(std::string_view key, bool codex_entry) {
  auto in = [&](const auto& keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  return in(kDocumentKeys) || (codex_entry && in(kEntryKeys));
}

// Lines with their own line ends.
std::vector<std::string_view> lines_with_ends(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Works on groups: a line plus the indented lines after it, kept or dropped together so no value
// is left without its key. For a codex entry, "aliases:" followed by "  - Ann" and "  - Bo" loses
// all three lines, while a following "tags: x" stays. Groups that begin with a comment or hold no
// colon in their first line are kept.
std::string kept_front_matter(std::string_view yaml, bool codex_entry) {
  const auto lines = lines_with_ends(yaml);
  std::string out;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    while (end < lines.size() && continues_group(lines[end])) ++end;
    const std::string_view first = lines[i];
    const std::size_t colon = first.find(':');
    const bool drop = starts_block_line(first) && colon != std::string_view::npos &&
                      is_dropped(trim_white_space(first.substr(0, colon)), codex_entry);
    if (!drop)
      for (std::size_t j = i; j < end; ++j) out += lines[j];
    i = end;
  }
  return out;
}

std::string replace_line_feeds(std::string_view text, std::string_view eol) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += eol;
    else out += c;
  }
  return out;
}

}  // namespace

// The path wins; the tag is parsed only when the path names no kind.
std::optional<CodexKindRef> template_kind_of_document(std::string_view path, std::string_view kind_tag) {
  if (auto kind = codex_kind_of_path(path)) return kind;
  return parse_codex_kind_tag(kind_tag);
}

std::optional<std::string> template_text_from_document(std::string_view doc_text, std::string_view title,
                                                       const std::optional<CodexKindRef>& kind) {
  const FrontMatterSplit split = read_document_lenient(doc_text);
  const std::string_view eol = split.eol;
  std::string copied = kept_front_matter(split.yaml, kind.has_value());
  // Without a line end here, the closing "---" would be joined to the last copied line.
  if (!copied.empty() && !copied.ends_with('\n')) copied += eol;

  // The head is composed with "\n" and converted below to the document's own line end, so a "\r\n"
  // document doesn't get mixed ones. The title goes through the YAML writer because it may hold
  // characters that need quoting.
  std::string head = yaml_block_entry("title", nlohmann::json(std::string(title)));
  head += "template_for: ";
  head += kind ? codex_kind_word(kind->kind) : std::string_view("scene");
  head += '\n';
  if (kind && kind->kind == CodexKind::Custom) head += "template_kind: " + kind->custom_id + "\n";

  std::string text = "---";
  text += eol;
  text += replace_line_feeds(head, eol);
  text += copied;
  text += "---";
  text += eol;
  text += split.body;
  if (!read_document(text)) return std::nullopt;
  return text;
}

Result<std::vector<TemplateInfo>> save_document_as_template(ProjectFiles& files, std::string_view lang,
                                                            std::string_view doc_id, std::string_view doc_path,
                                                            const std::optional<CodexKindRef>& kind,
                                                            std::string_view title) {
  const auto doc_text = TRY(project_files_read_opt(files, doc_path));
  if (!doc_text) return AppError::not_found(std::string(doc_id));
  const auto text = template_text_from_document(*doc_text, title, kind);
  if (!text) return AppError::invalid(std::string(doc_path) + ": its frontmatter can't be copied");
  // The folder is made only after the text has proved readable, so a document that can't be copied
  // leaves no new folder behind. The taken names are read afterwards, so the built-in files just
  // written count too.
  TRY(ensure_templates_folder(files, lang));
  const auto names = TRY(project_files_taken_names(files, kTemplatesFolder));
  const std::string name = free_file_name(file_stem_from_title(title), ".md", names);
  TRY(project_files_write_recorded(files, std::string(kTemplatesFolder) + "/" + name, *text));
  return templates_folder_list(files, lang);
}

}  // namespace vorin
