#pragma once
// Reading a JSON file the program carries. Such a text is part of the build,
// so a failure to read it is a programming fault: the process stops with
// "{file} parses" and the reader's message.

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

template <class T>
T read_carried_json(std::string_view text, std::string_view file_name) {
  auto read = read_json_text<T>(text);
  if (!read) {
    log_line(std::string(file_name) + " parses: " + read.error().text());
    std::abort();
  }
  return std::move(*read);
}

}  // namespace vorin
