#pragma once
// Templates: Markdown documents in the project's "templates" folder (or one
// of the four built-in codex templates) that new documents and codex entries
// start from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/doc_meta.hpp"
#include "base/json_form.hpp"

namespace vorin {

// What a template makes: a plain binder document or an entry of a codex kind.
enum class TemplateFor : std::uint8_t { Scene = 0, Character = 1, Place = 2, Item = 3, Lore = 4, Custom = 5 };

constexpr auto json_form(JsonFormOf<TemplateFor>) {
  return json_enum<TemplateFor>("scene", "character", "place", "item", "lore", "custom");
}

struct ProjectTemplate {
  std::string id;  // "builtin:" and the kind word, or the file's project-relative path (NFC)
  std::string title;
  std::vector<std::string> fields;    // the keys of the `meta` mapping
  std::vector<std::string> headings;  // the body's headings, in order
  std::optional<std::string> custom_kind;
  bool builtin = false;
  TemplateFor for_ = TemplateFor::Scene;
  DocMeta front_matter;           // what a new document inherits
  std::vector<std::string> keys;  // top-level keys as written in the front matter, in order
  std::string body;
};

// The listing view the front end gets.
struct TemplateInfo {
  std::string id;
  std::string title;
  TemplateFor for_ = TemplateFor::Scene;
  std::optional<std::string> custom_kind;
  bool builtin = false;
  std::vector<std::string> fields;
  std::vector<std::string> headings;
  bool operator==(const TemplateInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<TemplateInfo>) {
  return json_record("TemplateInfo", json_field("id", &TemplateInfo::id), json_field("title", &TemplateInfo::title),
                     json_field("for", &TemplateInfo::for_),
                     json_field("custom_kind", &TemplateInfo::custom_kind).omit_when_absent(),
                     json_field("builtin", &TemplateInfo::builtin), json_field("fields", &TemplateInfo::fields),
                     json_field("headings", &TemplateInfo::headings));
}

TemplateInfo template_info_of(const ProjectTemplate& project_template);

}  // namespace vorin
