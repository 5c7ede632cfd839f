/*
 * Builds the wording of JSON read errors as plain strings, without positions. The describe
 * functions turn a found value into a short phrase, and the message functions set such a phrase, a
 * name or a length into a full sentence. Numbers, strings and booleans held in a parsed
 * nlohmann::json go through the same describe functions that take bare values, so one value is
 * worded alike whichever way it was read.
 */
#include "platform/json/json_read_messages.hpp"

#include <cstdio>

#include "platform/json/json_float_text.hpp"
#include "base/utf8.hpp"

namespace vorin {

std::string describe_json_bool(bool value) {
  return value ? "boolean `true`" : "boolean `false`";
}

// `kind` decides which of `u`, `i` and `f` counts; the other two are not looked at.
std::string describe_json_number(const JsonNumber& number) {
  switch (number.kind) {
    case JsonNumber::Kind::unsigned_integer: return "integer `" + std::to_string(number.u) + "`";
    case JsonNumber::Kind::signed_integer: return "integer `" + std::to_string(number.i) + "`";
    case JsonNumber::Kind::floating: return "floating point `" + plain_float_text(number.f) + "`";
  }
  return "null";
}

// Works by code point, not by byte, so that control characters encoded in two bytes are caught
// too. The escapes are for display and are not all valid JSON.
std::string describe_json_string(std::string_view text) {
  std::string out = "string \"";
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(text, pos, cp);
    // A length of 0 would leave `pos` where it is and the loop would never end, so one byte is
    // stepped over.
    if (len == 0) len = 1;
    pos += len;
    switch (cp) {
      // `continue` binds to the while loop, so an escaped character skips the general append below
      // the switch.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(cp));
      out += buf;
    } else {
      append_utf8(out, cp);
    }
  }
  out += '"';
  return out;
}

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
    case Type::discarded: return "null";
    case Type::boolean: return describe_json_bool(value.get<bool>());
    case Type::number_unsigned:
      return describe_json_number({JsonNumber::Kind::unsigned_integer, value.get<std::uint64_t>(), 0, 0});
    case Type::number_integer:
      return describe_json_number({JsonNumber::Kind::signed_integer, 0, value.get<std::int64_t>(), 0});
    case Type::number_float:
      return describe_json_number({JsonNumber::Kind::floating, 0, 0, value.get<double>()});
    case Type::string: return describe_json_string(value.get_ref<const std::string&>());
    case Type::array:
    case Type::binary: return "sequence";
    case Type::object: return "map";
  }
  return "null";
}

// Expects at least one name: an empty list would give a bare "one of ", which is why
// unknown_message tests for that first.
std::string expected_one_of(std::span<const std::string_view> names) {
  auto quoted = [](std::string_view name) { return "`" + std::string(name) + "`"; };
  if (names.size() == 1) return quoted(names[0]);
  if (names.size() == 2) return quoted(names[0]) + " or " + quoted(names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted(names[i]);
  }
  return out;
}

std::string missing_field_message(std::string_view key) {
  return "missing field `" + std::string(key) + "`";
}

std::string duplicate_field_message(std::string_view key) {
  return "duplicate field `" + std::string(key) + "`";
}

// `found` is a phrase from a describe function: "integer `5`" and "a map" give "invalid type:
// integer `5`, expected a map".
std::string invalid_type_message(std::string_view found, std::string_view expecting) {
  return "invalid type: " + std::string(found) + ", expected " + std::string(expecting);
}

std::string invalid_value_message(std::string_view found, std::string_view expecting) {
  return "invalid value: " + std::string(found) + ", expected " + std::string(expecting);
}

std::string invalid_length_message(std::size_t length, std::string_view expecting) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expecting);
}

namespace {

// `none` replaces the whole "expected" part when there are no names to offer.
std::string unknown_message(std::string_view what, std::string_view name,
                            std::span<const std::string_view> names, std::string_view none) {
  std::string out = "unknown " + std::string(what) + " `" + std::string(name) + "`, ";
  if (names.empty()) return out + std::string(none);
  return out + "expected " + expected_one_of(names);
}

}  // namespace

std::string unknown_variant_message(std::string_view name, std::span<const std::string_view> names) {
  return unknown_message("variant", name, names, "there are no variants");
}

std::string unknown_field_message(std::string_view name, std::span<const std::string_view> names) {
  return unknown_message("field", name, names, "there are no fields");
}

std::string elements_expecting(std::string_view prefix, std::string_view name, std::size_t count) {
  return std::string(prefix) + " " + std::string(name) + " with " + std::to_string(count) +
         (count == 1 ? " element" : " elements");
}

}  // namespace vorin
