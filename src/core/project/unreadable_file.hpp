#pragma once
// A project file the last scan found and could not read: it is left as it is on
// disk, out of the binder (or with its last good version), until it reads again.

#include <string>

#include "base/json_form.hpp"

namespace vorin {

struct UnreadableFile {
  std::string path;    // relative to the project folder
  std::string reason;  // why it does not read
  bool operator==(const UnreadableFile&) const = default;
};

constexpr auto json_form(JsonFormOf<UnreadableFile>) {
  return json_record("UnreadableFile", json_field("path", &UnreadableFile::path),
                     json_field("reason", &UnreadableFile::reason));
}

}  // namespace vorin
