#pragma once
// Turns the documents of a compile into a `Book`: Markdown to blocks and
// inlines, footnotes numbered through the book, review marks resolved by the
// preset. Pictures are embedded afterwards.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/export/book.hpp"
#include "core/export/compile_input.hpp"

namespace vorin {

using BuildProgress = std::function<void(uint32_t done, uint32_t total)>;

// Never fails; `image_files` stays empty and `images_skipped` 0.
Book build_book(const CompileInput& input, bool title_page, const BuildProgress& progress);

// The number stored for `key`, storing `number` first when the key is new.
uint32_t& push_or_index(std::unordered_map<std::string, uint32_t>& table, std::string_view key, uint32_t number);

// The plain text of blocks (autolinks left out), as a dropped footnote reads.
std::string plain_text_of_blocks(const std::vector<Block>& blocks);

}  // namespace vorin
