/*
 * Appends JSON tokens to one string and works out commas, line breaks and indentation from a stack
 * of open containers. Values, keys and opening brackets pass through before_value(), which looks
 * at the innermost level and at whether a key was just written.
 */
#include "platform/json/json_writer.hpp"

#include "platform/json/json_float_text.hpp"
#include "platform/json/json_string_escape.hpp"

namespace vorin {

JsonWriter::JsonWriter(JsonLayout layout, std::size_t reserve) : layout_(layout) {
  out_.reserve(reserve);
}

void JsonWriter::newline_indent(std::size_t depth) {
  out_ += '\n';
  out_.append(depth * 2, ' ');
}

void JsonWriter::before_value() {
  // The comma and the line break were written before the key, so its value follows directly and is
  // not counted again.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  // Counts the member and writes a comma from the second one on.
  if (level.members++ > 0) out_ += ',';
  if (layout_ == JsonLayout::pretty) newline_indent(levels_.size());
}

void JsonWriter::end_level(char close) {
  // Read before the level is popped. An empty container stays "{}" or "[]" in the pretty layout
  // too, and the closing bracket is indented one step less than the members.
  const bool had_members = !levels_.empty() && levels_.back().members > 0;
  if (!levels_.empty()) levels_.pop_back();
  if (had_members && layout_ == JsonLayout::pretty) newline_indent(levels_.size());
  out_ += close;
}

void JsonWriter::begin_object() {
  before_value();
  out_ += '{';
  levels_.push_back(Level{true, 0});
}

void JsonWriter::end_object() { end_level('}'); }

void JsonWriter::begin_array() {
  before_value();
  out_ += '[';
  levels_.push_back(Level{false, 0});
}

void JsonWriter::end_array() { end_level(']'); }

void JsonWriter::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_ += layout_ == JsonLayout::pretty ? ": " : ":";
  after_key_ = true;
}

void JsonWriter::write_null() {
  before_value();
  out_ += "null";
}

void JsonWriter::write_bool(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void JsonWriter::write_int(std::int64_t value) {
  before_value();
  out_ += std::to_string(value);
}

void JsonWriter::write_uint(std::uint64_t value) {
  before_value();
  out_ += std::to_string(value);
}

void JsonWriter::write_double(double value) {
  before_value();
  append_json_float(out_, value);
}

void JsonWriter::write_float(float value) {
  before_value();
  append_json_float(out_, value);
}

void JsonWriter::write_string(std::string_view text) {
  before_value();
  append_json_string(out_, text);
}

}  // namespace vorin
