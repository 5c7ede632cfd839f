#pragma once
// JsonTextReader: the strict reader of a whole JSON text (the program's own
// files). See json_source.hpp for the interface shared with JsonValueReader.
//
// Syntax: strict JSON; white space is space, tab, line feed and carriage
// return only; a byte-order mark is not white space. Strings are checked for
// UTF-8. Entering the 128th nested array or object fails with "recursion limit
// exceeded". Every error carries the position where reading stopped: the line
// (1 + line feeds before it) and the column in bytes.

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

class JsonTextReader {
 public:
  static constexpr int nesting_limit = 128;

  explicit JsonTextReader(std::string_view input) : in_(input) {}

  JsonPeek peek();
  bool read_null();
  bool read_bool(bool& out, std::string_view expecting);
  bool read_number(JsonNumber& out, std::string_view expecting);
  bool read_string(std::string& out, std::string_view expecting);
  bool read_any(nlohmann::json& out) { return parse_value(&out); }
  bool skip_value() { return parse_value(nullptr); }
  bool fail_type(std::string_view expecting);
  bool fail(std::string message);
  void fix_position();

  bool begin_object(std::string_view expecting);
  bool next_key(std::string& key, bool& has);
  bool begin_member_value();
  bool end_object();
  bool settle_object();

  bool begin_array(std::string_view expecting);
  bool next_element(bool& has);
  bool end_array();
  bool end_fixed_array();
  bool settle_array();

  bool read_enum(std::span<const std::string_view> names, std::size_t& index);
  bool find_tag(std::string_view tag, std::span<const std::string_view> names, std::size_t& index);

  // After the top value: only white space may remain ("trailing characters").
  bool finish();

  bool failed() const { return failed_; }
  const JsonReadError& error() const { return error_; }
  JsonReadError take_error() { return std::move(error_); }

 private:
  int peek_byte();  // after white space; -1 at the end
  bool syntax_peek(const char* message);  // at the byte about to be read
  bool syntax_here(const char* message);  // just after the bytes read
  void set_position(std::size_t index);
  bool enter_level();
  bool parse_ident(std::string_view rest);
  bool parse_number(JsonNumber& out);
  bool parse_string(std::string& out, bool check_utf8);
  bool parse_escape(std::string& out, bool check_utf8);
  bool parse_hex4(unsigned& value);
  bool parse_colon();
  bool step_to_member(char close, const char* eof_message, const char* separator_message, int& b,
                      bool& has);
  bool parse_value(nlohmann::json* out);

  std::string_view in_;
  std::size_t pos_ = 0;
  int depth_left_ = nesting_limit;
  std::vector<char> first_;  // per open array/object: no element read yet
  std::string scratch_;
  JsonReadError error_;
  bool failed_ = false;
};

}  // namespace vorin
