/*
 * Keeps a cursor on one node of a JSON tree and a stack of the containers being walked. Calls that
 * matter when text is being parsed, such as skipping a value or fixing an error position, are
 * inline stubs, because the tree is already built.
 */
#pragma once
// JsonValueReader: reads records from an already-parsed nlohmann::json (the
// arguments of a command, stored values). See json_source.hpp for the
// interface shared with JsonTextReader. Its errors carry no position.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json_read_error.hpp"
#include "platform/json/json_read_messages.hpp"
#include "platform/json/json_source.hpp"

namespace vorin {

class JsonValueReader {
 public:
  // Stores the address of root, so the tree must outlive the reader and stay unchanged while it is
  // read.
  explicit JsonValueReader(const nlohmann::json& root) : cur_(&root) {}

  JsonPeek peek() const;
  bool read_null() { return cur_->is_null() ? true : fail_type("unit"); }
  bool read_bool(bool& out, std::string_view expecting);
  bool read_number(JsonNumber& out, std::string_view expecting);
  bool read_string(std::string& out, std::string_view expecting);
  // Copies the whole subtree under the cursor.
  bool read_any(nlohmann::json& out) {
    out = *cur_;
    return true;
  }
  bool skip_value() { return true; }
  bool fail_type(std::string_view expecting);
  bool fail(std::string message);
  void fix_position() {}

  bool begin_object(std::string_view expecting);
  bool next_key(std::string& key, bool& has);
  // next_key() has already put the cursor on the value.
  bool begin_member_value() { return true; }
  bool end_object() { return end_level(); }
  bool settle_object() { return false; }

  bool begin_array(std::string_view expecting);
  bool next_element(bool& has);
  bool end_array() { return end_level(); }
  bool end_fixed_array();
  bool settle_array() { return false; }

  bool read_enum(std::span<const std::string_view> names, std::size_t& index);
  bool find_tag(std::string_view tag, std::span<const std::string_view> names, std::size_t& index);

  bool failed() const { return failed_; }
  const JsonReadError& error() const { return error_; }
  // Moves the message out but leaves failed_ set.
  JsonReadError take_error() { return std::move(error_); }

 private:
  struct Level {
    const nlohmann::json* node;
    // The child that the next step will visit, not the current one.
    nlohmann::json::const_iterator next;
  };

  bool end_level();

  const nlohmann::json* cur_;
  std::vector<Level> levels_;
  JsonReadError error_;
  bool failed_ = false;
};

}  // namespace vorin
