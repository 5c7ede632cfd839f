/*
 * Turns a raw label or status entry into a TagDef, settling its name and ink.
 */
#include "core/project/tag_def.hpp"

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {
namespace {

Ink default_ink(std::string_view id, TagList list) {
  // Each list has its own defaults: "draft" is Ai as a status but Nezumi as a label.
  if (list == TagList::Labels) {
    if (id == "chapter") return Ink::Kuchiba;
    if (id == "interlude") return Ink::Kaki;
    if (id == "vn-route") return Ink::Ai;
    return Ink::Nezumi;
  }
  if (id == "draft") return Ink::Ai;
  if (id == "revised") return Ink::Fuji;
  if (id == "done") return Ink::Koke;
  return Ink::Nezumi;
}

}  // namespace

TagDef tag_def_from_raw(const LenientTag& raw, TagList list) {
  TagDef tag;
  tag.id = raw.id;
  // Trimming only tests for blankness; the name is kept as written, outer spaces included.
  if (raw.name && !trim_white(*raw.name).empty()) tag.name = raw.name;
  tag.color = raw.color ? ink_from_text(*raw.color).value_or(Ink::Nezumi) : default_ink(raw.id, list);
  return tag;
}

}  // namespace vorin
