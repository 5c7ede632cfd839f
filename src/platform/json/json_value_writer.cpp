/*
 * Turns a JSON tree into text by walking it recursively and passing each node to a JsonWriter,
 * which adds the separators and the layout. The recursion goes as deep as the value is nested.
 */
#include "platform/json/json_value_writer.hpp"

namespace vorin {

void write_json_value(JsonWriter& writer, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    // A discarded value has no JSON form; writing null keeps the surrounding structure valid, for
    // example after a key.
    case Type::null:
    case Type::discarded:
      writer.write_null();
      return;
    case Type::boolean:
      writer.write_bool(value.get<bool>());
      return;
    case Type::number_integer:
      writer.write_int(value.get<std::int64_t>());
      return;
    case Type::number_unsigned:
      writer.write_uint(value.get<std::uint64_t>());
      return;
    case Type::number_float:
      writer.write_double(value.get<double>());
      return;
    case Type::string:
      writer.write_string(value.get_ref<const std::string&>());
      return;
    case Type::array:
      writer.begin_array();
      for (const auto& element : value) write_json_value(writer, element);
      writer.end_array();
      return;
    case Type::object:
      // The object's std::map keeps its keys in ascending byte order.
      writer.begin_object();
      for (const auto& [key, member] : value.items()) {
        writer.key(key);
        write_json_value(writer, member);
      }
      writer.end_object();
      return;
    // JSON has no binary type, so the bytes are written as an array of numbers: the bytes 1 and
    // 255 give [1,255].
    case Type::binary:
      writer.begin_array();
      for (auto byte : value.get_binary()) writer.write_uint(byte);
      writer.end_array();
      return;
  }
}

std::string json_value_text(const nlohmann::json& value, JsonLayout layout) {
  JsonWriter writer(layout);
  write_json_value(writer, value);
  return writer.take();
}

}  // namespace vorin
