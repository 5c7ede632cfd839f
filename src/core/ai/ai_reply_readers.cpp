#include "core/ai/ai_reply_readers.hpp"

#include <algorithm>

#include "core/ai/ai_reply_blocks.hpp"
#include "platform/unicode/collapse_white_space.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

constexpr std::size_t synopsis_chars = 600;
constexpr std::size_t synopsis_word_cut_after = 399;
constexpr std::string_view fence = "```";

const std::string* text_member(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::optional<std::string> parse_synopsis_reply(std::string_view answer) {
  std::string_view text = trim_white_space(answer);
  if (text.size() >= 2 * fence.size() && text.starts_with(fence) && text.ends_with(fence)) {
    text = text.substr(fence.size(), text.size() - 2 * fence.size());
    const std::size_t line_end = text.find('\n');
    if (line_end != std::string_view::npos) text.remove_prefix(line_end + 1);
  }
  std::vector<std::size_t> starts;
  std::string line = collapse_white_space(text, InvalidUtf8::replaced, &starts);
  if (line.empty()) return std::nullopt;
  if (starts.size() > synopsis_chars) {
    std::size_t cut = starts[synopsis_chars];
    if (line[cut] != ' ') {
      const std::size_t space = line.rfind(' ', cut - 1);
      if (space != std::string::npos) {
        const std::size_t chars_before = static_cast<std::size_t>(
            std::lower_bound(starts.begin(), starts.end(), space) - starts.begin());
        if (chars_before > synopsis_word_cut_after) cut = space;
      }
    }
    line.resize(cut);
    line.resize(trim_white_space_end(line).size());
  }
  return line;
}

std::optional<ReplyNotes> parse_feedback_notes(std::string_view answer, std::uint32_t end) {
  auto items = read_note_items(answer, feedback_note_cap);
  if (!items) return std::nullopt;
  ReplyNotes result{{}, items->dropped};
  for (const json& item : items->kept) {
    AiPlaceNote note;
    const std::string* quote = text_member(item, "quote");
    if (quote && !quote->empty()) note.anchor = *quote;
    note.text = *text_member(item, "note");
    if (!note.anchor) note.at = end;
    result.notes.emplace_back(std::move(note));
  }
  return result;
}

AiPlaceItem continuity_item_note(const json& item, const EntryNameOf& entry_name_of) {
  std::vector<std::string> names;
  const auto entries = item.find("entries");
  if (entries != item.end() && entries->is_array()) {
    for (const json& entry : *entries) {
      if (!entry.is_string()) continue;
      auto name = entry_name_of(entry.get_ref<const std::string&>());
      if (name && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(std::move(*name));
    }
  }
  AiPlaceNote note;
  const std::string* problem = text_member(item, "problem");
  note.text = problem ? std::string(trim_white_space(*problem)) : std::string();
  if (!names.empty()) {
    note.text += " (";
    for (std::size_t i = 0; i < names.size(); ++i) note.text += (i == 0 ? "" : "; ") + names[i];
    note.text += ")";
  }
  if (const std::string* quote = text_member(item, "quote")) note.anchor = std::string(trim_white_space(*quote));
  return note;
}

std::optional<ReplyNotes> parse_continuity_notes(std::string_view answer, const EntryNameOf& entry_name_of) {
  auto items = read_problem_items(answer, continuity_note_cap);
  if (!items) return std::nullopt;
  ReplyNotes result{{}, items->dropped};
  for (const json& item : items->kept) result.notes.push_back(continuity_item_note(item, entry_name_of));
  return result;
}

std::string ai_note_comment(std::string_view text) {
  std::string line = collapse_white_space(text);
  replace_all(line, "<<}", "<< }");
  return line.empty() ? "{>>@ai:<<}" : "{>>@ai: " + line + "<<}";
}

bool ai_item_text_found(std::string_view text, const AiPlaceItem& item) {
  const auto* note = std::get_if<AiPlaceNote>(&item);
  if (!note || !note->anchor) return false;
  const std::string marks = "{==" + std::string(trim_white_space(*note->anchor)) + "==}" + ai_note_comment(note->text);
  return text.find(marks) != std::string_view::npos;
}

}  // namespace vorin
