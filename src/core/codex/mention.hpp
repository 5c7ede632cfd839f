#pragma once
// Mention: where a codex entry is mentioned in one document: how often, and
// the first mention's place in UTF-16 code units of the body.

#include <cstdint>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

struct Mention {
  std::string doc;
  std::string title;  // the document's display title
  std::string path;   // project-relative, NFC
  std::uint32_t count = 0;
  std::uint32_t first_start = 0;
  std::uint32_t first_end = 0;
  bool operator==(const Mention&) const = default;
};

constexpr auto json_form(JsonFormOf<Mention>) {
  return json_record("Mention", json_field("doc", &Mention::doc), json_field("title", &Mention::title),
                     json_field("path", &Mention::path), json_field("count", &Mention::count),
                     json_field("first_start", &Mention::first_start),
                     json_field("first_end", &Mention::first_end));
}

}  // namespace vorin
