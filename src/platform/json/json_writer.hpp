#pragma once
// JsonWriter: writes JSON text token by token, in the compact or the pretty
// layout, into a growable buffer. It never fails: invalid UTF-8 in text is
// written as U+FFFD and non-finite floats as null.
//
//   JsonWriter w;                 // compact, room for 128 bytes
//   w.begin_object();
//   w.key("done"); w.write_uint(3);
//   w.key("total"); w.write_uint(10);
//   w.end_object();
//   w.text();                     // {"done":3,"total":10}
//
// The caller keeps the structure well formed (a key before each member value,
// matching begin/end calls); records and values are written through
// write_json() (json_io.hpp), which does that.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_layout.hpp"

namespace vorin {

class JsonWriter {
 public:
  explicit JsonWriter(JsonLayout layout = JsonLayout::compact, std::size_t reserve = 128);

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The key of the next object member.
  void key(std::string_view name);

  void write_null();
  void write_bool(bool value);
  void write_int(std::int64_t value);
  void write_uint(std::uint64_t value);
  void write_double(double value);
  void write_float(float value);
  void write_string(std::string_view text);

  JsonLayout layout() const { return layout_; }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  struct Level {
    bool object = false;
    std::size_t members = 0;
  };

  // Separator and indentation before a value or a key.
  void before_value();
  void end_level(char close);
  void newline_indent(std::size_t depth);

  JsonLayout layout_;
  std::string out_;
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace vorin
