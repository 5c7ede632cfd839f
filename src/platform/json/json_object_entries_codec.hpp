#pragma once
// The JSON codec of JsonObjectEntries: an object's entries in their own order, written as they
// stand. Include it where a record holding such a member is read or written.

#include <string>
#include <utility>

#include "base/json_object_entries.hpp"
#include "platform/json/json_codec.hpp"

namespace vorin {

template <class U>
struct JsonCodec<JsonObjectEntries<U>> {
  static void write(JsonWriter& w, const JsonObjectEntries<U>& object) {
    w.begin_object();
    for (const auto& [key, value] : object.entries) {
      w.key(key);
      write_json(w, value);
    }
    w.end_object();
  }
  template <class S>
  static bool read(S& src, JsonObjectEntries<U>& out) {
    if (!src.begin_object("a map")) return false;
    out.entries.clear();
    std::string key;
    for (;;) {
      bool has = false;
      if (!src.next_key(key, has)) return false;
      if (!has) break;
      if (!src.begin_member_value()) return false;
      U value{};
      if (!read_json_from(src, value)) return src.settle_object();
      out.entries.emplace_back(key, std::move(value));
    }
    return src.end_object();
  }
};

}  // namespace vorin
