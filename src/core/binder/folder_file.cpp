#include "core/binder/folder_file.hpp"

#include <algorithm>

#include "core/documents/doc_meta_fast_read.hpp"
#include "core/documents/doc_meta_yaml.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "base/utf8.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"
#include "platform/yaml/yaml_scalar_form.hpp"

namespace vorin {

namespace {

Result<FolderFile, YamlError> read_whole_folder_file(std::string_view bytes) {
  auto node = read_yaml(bytes);
  if (!node.ok()) return std::move(node).error();
  const YamlNode& root = node.value();
  FolderFile folder;
  if (root.is_scalar() && resolve_scalar(root).type == YamlScalarType::Null) return folder;
  if (!root.is_mapping())
    return yaml_record_error("invalid type: expected struct FolderFile", root);
  std::vector<const YamlEntry*> rest;
  bool have_order = false;
  for (const auto& e : root.entries) {
    if (!(e.key.is_scalar() && e.key.text == "order")) {
      rest.push_back(&e);
      continue;
    }
    if (have_order) return yaml_record_error("duplicate field `order`", e.key);
    have_order = true;
    const YamlNode& v = e.value;
    if (v.is_scalar() && resolve_scalar(v).type == YamlScalarType::Null) continue;
    if (!v.is_sequence()) return yaml_record_error("order: invalid type, expected a sequence", v);
    for (const auto& item : v.items) {
      if (!item.is_scalar() || resolve_scalar(item).type == YamlScalarType::Null)
        return yaml_record_error("order: invalid type, expected a string", item);
      folder.order.push_back(item.text);
    }
  }
  auto meta = read_doc_meta_entries(rest);
  if (!meta.ok()) return std::move(meta).error();
  folder.meta = std::move(meta).value();
  return folder;
}

// An order item read as it stands: letters, digits, "_" and "-" (not first), and
// not one of the words YAML reads as null.
bool is_plain_order_item(std::string_view item) {
  if (item.empty() || item.front() == '-' || item == "null" || item == "Null" || item == "NULL") return false;
  return std::all_of(item.begin(), item.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The items of a one-line list "[a, b]" of such items (spaces around them only).
std::optional<std::vector<std::string>> plain_order_items(std::string_view value) {
  if (value.size() < 2 || value.front() != '[' || value.back() != ']') return std::nullopt;
  std::string_view inner = value.substr(1, value.size() - 2);
  auto trim_spaces = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
  };
  std::vector<std::string> items;
  if (trim_spaces(inner).empty()) return items;
  for (;;) {
    const std::size_t comma = inner.find(',');
    const std::string_view item = trim_spaces(inner.substr(0, comma));
    if (!is_plain_order_item(item)) return std::nullopt;
    items.emplace_back(item);
    if (comma == std::string_view::npos) return items;
    inner.remove_prefix(comma + 1);
  }
}

// Stands for the order list while the rest of the file is read; a real list
// holding just this item sends the file to the whole reading.
constexpr std::string_view kOrderStandInId = "vorin-order-stand-in";
constexpr std::string_view kOrderStandIn = "order: [vorin-order-stand-in]";

// The one line of the file starting "order:", as byte offsets: where the line
// starts and where its text ends (before the line end).
struct OrderLine {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string_view value(std::string_view bytes) const {
    const std::size_t from = start + std::string_view("order:").size();
    return trim_white(bytes.substr(from, end - from));
  }
};

// Where such a line is the top-level `order` key: the rest is read with a
// one-item list in that line's place, and the stand-in must come back as the
// file's order (a line inside a multi-line quoted value, say, does not).
enum class OrderLinePlace { Key, NotTheKey, Unreadable };

struct FoundOrderLine {
  OrderLine line;
  OrderLinePlace place = OrderLinePlace::Unreadable;
  FolderFile rest;  // the file read with the stand-in, when the line is the key
};

// None when no line, or more than one, starts "order:".
std::optional<FoundOrderLine> find_order_line(std::string_view bytes) {
  std::optional<OrderLine> found;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t newline = bytes.find('\n', start);
    const std::size_t next = newline == std::string_view::npos ? bytes.size() : newline + 1;
    const std::string_view text = line_text(bytes.substr(start, next - start));
    if (text.starts_with("order:")) {
      if (found) return std::nullopt;
      found = OrderLine{start, start + text.size()};
    }
    start = next;
  }
  if (!found) return std::nullopt;
  std::string rest;
  rest.reserve(found->start + kOrderStandIn.size() + (bytes.size() - found->end));
  rest.append(bytes.substr(0, found->start)).append(kOrderStandIn).append(bytes.substr(found->end));
  // Most folder files are a few "key: value" lines around the order: where the quick
  // reader takes them, it reads what the YAML reader reads, the stand-in among the
  // other top-level keys.
  if (auto meta = read_doc_meta_fast(rest)) {
    auto order = meta->kept.find("order");
    if (order != meta->kept.end() && order->second.is_array() && order->second.size() == 1 &&
        order->second[0].is_string() && order->second[0].get_ref<const std::string&>() == kOrderStandInId) {
      meta->kept.erase(order);
      FolderFile read;
      read.meta = std::move(*meta);
      return FoundOrderLine{*found, OrderLinePlace::Key, std::move(read)};
    }
  }
  auto read = read_whole_folder_file(rest);
  if (!read.ok()) return FoundOrderLine{*found, OrderLinePlace::Unreadable, {}};
  if (read.value().order.size() != 1 || read.value().order[0] != kOrderStandInId) {
    return FoundOrderLine{*found, OrderLinePlace::NotTheKey, {}};
  }
  return FoundOrderLine{*found, OrderLinePlace::Key, std::move(read).value()};
}

// A long order list is most of a folder file and the slowest part to read as
// YAML. When the file has one line "order: [...]" of plain ids at the top-level
// key, the rest is read with the stand-in in its place and the ids are taken as
// they stand. None where that does not hold.
std::optional<FolderFile> read_folder_file_order_apart(std::string_view bytes) {
  auto found = find_order_line(bytes);
  if (!found || found->place != OrderLinePlace::Key) return std::nullopt;
  auto items = plain_order_items(found->line.value(bytes));
  if (!items) return std::nullopt;
  found->rest.order = std::move(*items);
  return std::move(found->rest);
}

}  // namespace

Result<FolderFile, YamlError> read_folder_file(std::string_view bytes) {
  if (auto apart = read_folder_file_order_apart(bytes)) return std::move(*apart);
  return read_whole_folder_file(bytes);
}


namespace {

// A plain order item with a letter first, longer than any word YAML reads as
// something other than a text ("false", "NULL", "off"): the writer leaves it as it
// stands. (The ids the binder makes.)
bool is_long_plain_word(std::string_view id) {
  const char first = id.empty() ? '\0' : id.front();
  return id.size() > 5 && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) &&
         is_plain_order_item(id);
}

// Appends "order: [...]" as the YAML writer writes a list of texts, without building
// one first: a long book's folder holds more than a thousand ids. True when every id
// was written as it stands and is a plain order item, so the line reads back apart
// as these same ids.
// `room_after` is what the caller appends next, reserved along with the line.
bool append_order_line(std::string& out, const std::vector<std::string>& ids, std::size_t room_after = 0) {
  std::size_t size = std::string_view("order: []").size() + room_after;
  for (const std::string& id : ids) size += id.size() + 2;
  out.reserve(out.size() + size);
  out += "order: [";
  bool as_they_stand = true;
  bool first = true;
  for (const std::string& id : ids) {
    if (!first) out += ", ";
    first = false;
    if (is_long_plain_word(id)) {
      out += id;
    } else if (!is_valid_utf8(id)) {
      out += yaml_single_line_text(lossy_utf8(id), YamlContext::Flow);
      as_they_stand = false;
    } else if (yaml_text_needs_quotes(id, YamlContext::Flow)) {
      out += yaml_quoted_text(id);
      as_they_stand = false;
    } else {
      out += id;
      as_they_stand = as_they_stand && is_plain_order_item(id);
    }
  }
  out += ']';
  return as_they_stand;
}

}  // namespace

std::string render_order_line(const std::vector<std::string>& ids) {
  std::string out;
  append_order_line(out, ids);
  return out;
}

std::string write_folder_file(const FolderFile& folder) {
  std::string out = write_doc_meta_yaml(folder.meta);
  out += render_order_line(folder.order);
  out += '\n';
  return out;
}

std::optional<std::string> edit_order_in_place(std::string_view text,
                                               const std::vector<std::string>& ids) {
  auto edit = edit_order_in_place_with_record(text, ids);
  if (!edit) return std::nullopt;
  return std::move(edit->text);
}

std::optional<OrderEdit> edit_order_in_place_with_record(std::string_view text, const std::vector<std::string>& ids) {
  auto found = find_order_line(text);
  if (!found || found->place == OrderLinePlace::NotTheKey) return std::nullopt;
  // A file that does not read as YAML is edited by its lines alone, as nothing
  // tells a key from a value there; one that reads must show the line is the key.
  if (found->place == OrderLinePlace::Unreadable && read_whole_folder_file(text).ok()) return std::nullopt;
  const std::string_view value = found->line.value(text);
  if (!value.starts_with('[') || !value.ends_with(']')) return std::nullopt;
  OrderEdit edit;
  edit.text.append(text.substr(0, found->line.start));
  const bool as_they_stand = append_order_line(edit.text, ids, text.size() - found->line.end);
  edit.text.append(text.substr(found->line.end));
  // The edited file has the same lines around the new one, so read_folder_file finds
  // the same key and the same rest there; it reads the new line apart, as the ids
  // stand, when each was written as it stands and is a plain item.
  if (found->place == OrderLinePlace::Key && as_they_stand) {
    edit.record = std::move(found->rest);
    edit.record->order = ids;
  }
  return edit;
}

std::optional<std::string> edit_folder_meta_in_place(std::string_view bytes,
                                                     const FolderFile& old_folder,
                                                     const FolderFile& new_folder) {
  if (old_folder.order != new_folder.order) return std::nullopt;
  if (!is_valid_utf8(bytes)) return std::nullopt;
  std::string_view eol = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  auto text = edit_front_matter_in_place_std(bytes, eol, old_folder.meta, new_folder.meta);
  if (!text) return std::nullopt;
  auto back = read_folder_file(*text);
  if (!back.ok() || back.value() != new_folder) return std::nullopt;
  return text;
}

}  // namespace vorin
