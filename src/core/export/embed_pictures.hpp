#pragma once
// Embedding the book's pictures: each picture file that the image blocks name
// through their `asset` is read once through the project's file layer, checked
// to decode whole, named for the output package and stored in `image_files`.
// Image blocks left without a picture lose their `asset` and are counted in
// `images_skipped`.
//
// The media type comes from the format recognised in the bytes, never from the
// file's extension. Packages whose readers take only PNG, JPEG and GIF (EPUB
// and DOCX) get WebP, BMP and TIFF pictures as PNG made from the decoded
// pixels, named ".png"; a picture whose extension names another format than
// its bytes is given its format's extension there too. Markdown, HTML and PDF
// keep each file as it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// Picture files larger than this are not read (and so not embedded).
inline constexpr std::uint64_t kMaxEmbeddedPictureBytes = 512ull * 1024 * 1024;

// Never fails: a missing, unreadable, unrecognised or undecodable picture is
// left out. `files` is the project's file layer (links inside the project are
// not followed, only regular files are read).
void embed_pictures(Book& book, const ProjectFiles& files, CompileFormat format);

// Appends the block's asset path to `paths` unless it is there already.
void collect_unknown_ref(const Block& block, std::vector<std::string>& paths);
// Clears the asset of an image block whose picture is not in `usable` and
// counts every image block left without one.
void clear_unknown_ref(Block& block, const std::map<std::string, ImageFile>& usable, std::uint32_t& skipped);

// The name under which an embedded picture is stored: the asset path without
// "_assets/", characters other than ASCII letters, digits, ".", "_" and "-"
// as "-", the extension replaced by `extension` when one is given, and "-k"
// after the stem while an earlier name (kept in `taken`, compared without
// regard to ASCII case) is the same.
std::string embedded_picture_name(std::string_view asset_path, std::string_view extension,
                                  std::vector<std::string>& taken);

}  // namespace vorin
