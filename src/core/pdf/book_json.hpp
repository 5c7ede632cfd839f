#pragma once
// The book as the JSON value the PDF layout reads ("book.json"): every node
// that comes in several sorts is tagged on "t", with its children under "c"
// or its text under "v". Objects keep their keys in ascending byte order and
// the value is written compact.

#include <vector>

#include <nlohmann/json.hpp>

#include "core/export/book.hpp"

namespace vorin {

nlohmann::json book_json_value(const Book& book);
// A list of block nodes (a scene's or a note's blocks).
nlohmann::json blocks_json_value(const std::vector<Block>& blocks);

}  // namespace vorin
