/*
 * Maps round numbers to folder names and back, recognises baseline file names, and reads and
 * writes the round file. Reading goes through a UTF-8 check, the YAML parse, a search for repeated
 * keys and then typed lookups; a failure at any step gives none, never a half-filled record.
 * Folder names and file values share parse_u32, so both have the same 32-bit limit.
 */
#include "core/revisions/round_file.hpp"

#include <charconv>
#include <set>

#include "base/utf8.hpp"
#include "core/files/sync_copy_names.hpp"
#include "core/values/object_id.hpp"
#include "platform/yaml/yaml_lookup.hpp"
#include "platform/yaml/yaml_reader.hpp"

namespace vorin {
namespace {

std::optional<std::uint32_t> parse_u32(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large is an error here, so "4294967296" gives none instead of wrapping to 0.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// A null node, which value_of gives for an absent key, yields none. Quoted numbers are refused;
// "+3" reads as 3, but "++3" fails because only one sign is dropped.
std::optional<std::uint32_t> number_of(const YamlNode* node) {
  if (node == nullptr || !node->is_scalar() || node->quoted()) return std::nullopt;
  std::string_view text = node->text;
  if (text.starts_with('+')) text.remove_prefix(1);
  return parse_u32(text);
}

const YamlNode* value_of(const YamlNode& mapping, std::string_view key) {
  const YamlKeyMatch match = yaml_find_key(mapping, key);
  return match.first == nullptr ? nullptr : &match.first->value;
}

}  // namespace

std::string revision_round_dir(std::uint32_t n) { return std::string(kRevisionsFolder) + "/r" + std::to_string(n); }

std::optional<std::uint32_t> round_folder_number(std::string_view name) {
  // Refusing a leading zero leaves one folder name per number: "r01" cannot stand beside "r1". It
  // also rules out "r0".
  if (name.size() < 2 || name[0] != 'r' || name[1] == '0') return std::nullopt;
  return parse_u32(name.substr(1));
}

std::optional<std::string> revision_file_id(std::string_view file_name) {
  if (!file_name.ends_with(".md")) return std::nullopt;
  const std::string_view stem = file_name.substr(0, file_name.size() - 3);
  if (!is_safe_id(stem) || is_conflict_copy_name(file_name)) return std::nullopt;
  return std::string(stem);
}

std::optional<StoredRevisionRound> read_revision_round(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return std::nullopt;
  auto node = read_yaml(bytes);
  if (!node.ok() || !node.value().is_mapping()) return std::nullopt;
  std::set<std::string, std::less<>> seen;
  // value_of takes the first match, so a repeated key would otherwise pass unnoticed; this covers
  // keys not used below too.
  for (const YamlEntry& entry : node.value().entries)
    if (entry.key.is_scalar() && !seen.insert(entry.key.text).second) return std::nullopt;
  const auto round = number_of(value_of(node.value(), "round"));
  const auto docs = number_of(value_of(node.value(), "docs"));
  const YamlNode* started = value_of(node.value(), "started");
  if (!round || !docs || started == nullptr || !started->is_scalar()) return std::nullopt;
  // `started` is kept as written, without being checked as a time.
  return StoredRevisionRound{*round, started->text, *docs};
}

std::string write_revision_round(std::uint32_t round, const DateTime& started, std::uint32_t docs) {
  return "round: " + std::to_string(round) + "\nstarted: " + format_rfc3339(started, Fraction::None, false) +
         "\ndocs: " + std::to_string(docs) + "\n";
}

}  // namespace vorin
