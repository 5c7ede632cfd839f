/*
 * Reads typed values out of a parsed JSON tree by moving a cursor, cur_, from node to node.
 * begin_object and begin_array push a level that iterates over the node under the cursor; next_key
 * and next_element then put the cursor on the next child, where the read functions find it. A
 * check that fails stores its message and returns false. Ending a level does not move the cursor
 * back, so the next read has to follow a step of the enclosing level.
 */
#include "platform/json/json_value_reader.hpp"

namespace vorin {

JsonPeek JsonValueReader::peek() const {
  using Type = nlohmann::json::value_t;
  switch (cur_->type()) {
    case Type::null: return JsonPeek::null;
    case Type::boolean: return JsonPeek::boolean;
    case Type::number_integer:
    case Type::number_unsigned:
    case Type::number_float: return JsonPeek::number;
    case Type::string: return JsonPeek::string;
    case Type::array: return JsonPeek::array;
    case Type::object: return JsonPeek::object;
    case Type::binary:
    case Type::discarded: return JsonPeek::other;
  }
  return JsonPeek::other;
}

bool JsonValueReader::fail(std::string message) {
  failed_ = true;
  error_ = JsonReadError{std::move(message)};
  return false;
}

bool JsonValueReader::fail_type(std::string_view expecting) {
  return fail(invalid_type_message(describe_json_value(*cur_), expecting));
}

bool JsonValueReader::read_bool(bool& out, std::string_view expecting) {
  if (!cur_->is_boolean()) return fail_type(expecting);
  out = cur_->get<bool>();
  return true;
}

bool JsonValueReader::read_number(JsonNumber& out, std::string_view expecting) {
  using Type = nlohmann::json::value_t;
  switch (cur_->type()) {
    case Type::number_unsigned:
      out = JsonNumber{JsonNumber::Kind::unsigned_integer, cur_->get<std::uint64_t>(), 0, 0};
      return true;
    // The library also uses number_integer for non-negative values set from signed C++ integers.
    // These are reported as unsigned: a stored int 5 gives unsigned 5, just like a parsed 5, while
    // -5 stays signed.
    case Type::number_integer: {
      const auto value = cur_->get<std::int64_t>();
      if (value >= 0) {
        out = JsonNumber{JsonNumber::Kind::unsigned_integer, static_cast<std::uint64_t>(value), 0, 0};
      } else {
        out = JsonNumber{JsonNumber::Kind::signed_integer, 0, value, 0};
      }
      return true;
    }
    case Type::number_float:
      out = JsonNumber{JsonNumber::Kind::floating, 0, 0, cur_->get<double>()};
      return true;
    default: return fail_type(expecting);
  }
}

bool JsonValueReader::read_string(std::string& out, std::string_view expecting) {
  if (!cur_->is_string()) return fail_type(expecting);
  out = cur_->get_ref<const std::string&>();
  return true;
}

bool JsonValueReader::begin_object(std::string_view expecting) {
  if (!cur_->is_object()) return fail_type(expecting);
  levels_.push_back(Level{cur_, cur_->cbegin()});
  return true;
}

bool JsonValueReader::next_key(std::string& key, bool& has) {
  // Needs an open level: back() on an empty stack is undefined.
  Level& level = levels_.back();
  has = level.next != level.node->cend();
  if (has) {
    key = level.next.key();
    cur_ = &level.next.value();
    // Moves on before the member is read, so the caller may skip the value or open nested levels
    // first.
    ++level.next;
  }
  return true;
}

bool JsonValueReader::begin_array(std::string_view expecting) {
  if (!cur_->is_array()) return fail_type(expecting);
  levels_.push_back(Level{cur_, cur_->cbegin()});
  return true;
}

bool JsonValueReader::next_element(bool& has) {
  Level& level = levels_.back();
  has = level.next != level.node->cend();
  if (has) {
    cur_ = &*level.next;
    ++level.next;
  }
  return true;
}

bool JsonValueReader::end_level() {
  levels_.pop_back();
  return true;
}

bool JsonValueReader::end_fixed_array() {
  const Level& level = levels_.back();
  if (level.next != level.node->cend()) {
    // The message gets the full size of the array, not the number of elements read: 5 for five
    // elements of which three were read.
    return fail(invalid_length_message(level.node->size(), "fewer elements in array"));
  }
  return end_level();
}

bool JsonValueReader::read_enum(std::span<const std::string_view> names, std::size_t& index) {
  if (cur_->is_string()) return read_variant_name(*this, names, index);
  if (!cur_->is_object()) return fail_type("string or map");
  if (cur_->size() != 1) return fail(invalid_value_message("map", "map with a single key"));
  const auto member = cur_->cbegin();
  // read_variant_name() reads through the cursor, so the key is wrapped in a temporary JSON
  // string. The cursor must leave it before this function returns.
  const nlohmann::json name = member.key();
  const nlohmann::json* object = cur_;
  cur_ = &name;
  const bool known = read_variant_name(*this, names, index);
  cur_ = object;
  if (!known) return false;
  cur_ = &member.value();
  // A map form is accepted with a null value: {"a": null} reads the same as "a".
  return read_null();
}

bool JsonValueReader::find_tag(std::string_view tag, std::span<const std::string_view> names,
                               std::size_t& index) {
  // find() gives end() on a node that is not an object, which is then reported as a missing field.
  const auto found = cur_->find(std::string(tag));
  if (found == cur_->end()) return fail(missing_field_message(tag));
  const nlohmann::json* object = cur_;
  cur_ = &*found;
  const bool known = read_variant_name(*this, names, index);
  cur_ = object;
  return known;
}

}  // namespace vorin
