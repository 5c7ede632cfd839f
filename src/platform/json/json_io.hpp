#pragma once
// Writing and reading values by their JSON form (json_form.hpp, json_codec.hpp).
//
//   std::string body = to_json_string(record);                   // compact
//   std::string file = to_json_string(state, JsonLayout::pretty);
//   auto state = read_json_text<PacksState>(bytes);               // the program's own files
//   if (!state) log_line("packs: " + state.error().text());      // "... at line 1 column 18"
//   auto patch = read_json_value<MetaPatch>(args["patch"]);      // an already-parsed argument
//
// read_json_text takes a whole text or the bytes of a file as they are (text
// values are checked for UTF-8 while read); only white space may follow the
// value. Its errors carry a position; read_json_value's do not.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "platform/json/json_codec.hpp"
#include "platform/json/json_layout.hpp"
#include "platform/json/json_read_error.hpp"
#include "platform/json/json_text_reader.hpp"
#include "platform/json/json_value_reader.hpp"
#include "platform/json/json_writer.hpp"

namespace vorin {

template <class T>
std::string to_json_string(const T& value, JsonLayout layout = JsonLayout::compact) {
  JsonWriter writer(layout);
  write_json(writer, value);
  return writer.take();
}

template <class T>
Result<T, JsonReadError> read_json_text(std::string_view text) {
  JsonTextReader reader(text);
  T value{};
  if (!read_json_from(reader, value) || !reader.finish()) {
    reader.fix_position();
    return reader.take_error();
  }
  return value;
}

template <class T>
Result<T, JsonReadError> read_json_value(const nlohmann::json& json) {
  JsonValueReader reader(json);
  T value{};
  if (!read_json_from(reader, value)) return reader.take_error();
  return value;
}

// A whole text as a free JSON value, strictly (a repeated key keeps its last value).
Result<nlohmann::json, JsonReadError> parse_json_text(std::string_view text);

}  // namespace vorin
