#pragma once
// Writes the book as one Markdown document (CommonMark with footnotes);
// marked changes and kept comments go back out as review marks.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/export/book.hpp"

namespace vorin {

std::string md_write_book(const Book& book, std::string_view images_folder);

// The folder beside the output file that holds its pictures: stem + "-images".
std::string md_images_folder_name(std::string_view output_stem);
// (path relative to the output file's folder, bytes) for every embedded picture.
std::vector<std::pair<std::string, std::string>> md_picture_files(const Book& book, std::string_view images_folder);

std::optional<std::string> md_write_block(const Block& block, const Book& book, std::string_view images_folder);
std::vector<std::string> md_write_blocks(const std::vector<Block>& blocks, const Book& book,
                                         std::string_view images_folder);
std::string md_write_inlines(const std::vector<Inline>& inlines, bool at_line_start);
std::string md_escape_text(std::string_view text, bool at_line_start);
std::string md_prefix_lines(std::string_view text, std::string_view first, std::string_view other);
std::size_t md_longest_backtick_run(std::string_view text);
std::string md_link_dest(std::string_view target);

}  // namespace vorin
