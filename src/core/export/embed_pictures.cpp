/*
 * Reads the picture files that a book's image blocks name, checks that they decode and stores them
 * in the book under package names. A first walk over the blocks gathers distinct paths; each path
 * is then read, prepared and named. A picture that fails a step is simply not stored. The second
 * walk relies on that: it clears and counts the blocks whose path has no stored picture, so it
 * must come after the loop.
 */
#include "core/export/embed_pictures.hpp"

#include <algorithm>
#include <optional>

#include "platform/picture/picture_decode.hpp"
#include "platform/picture/picture_encode.hpp"
#include "platform/picture/picture_format.hpp"

namespace vorin {
namespace {

constexpr std::string_view kAssetsPrefix = "_assets/";

std::string_view media_type_of(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png: return "image/png";
    case PictureFormat::Jpeg: return "image/jpeg";
    case PictureFormat::Gif: return "image/gif";
    case PictureFormat::Webp: return "image/webp";
    case PictureFormat::Tiff: return "image/tiff";
    case PictureFormat::Bmp: return "image/bmp";
  }
  return "image/png";
}

// Packages that carry only PNG, JPEG and GIF.
bool takes_core_types_only(CompileFormat format) {
  return format == CompileFormat::epub || format == CompileFormat::docx;
}

bool is_core_type(PictureFormat format) {
  return format == PictureFormat::Png || format == PictureFormat::Jpeg || format == PictureFormat::Gif;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  // Bytes outside "A" to "Z" stay as they are, so UTF-8 text is not damaged and the result does
  // not depend on the locale.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool extension_names(std::string_view asset_path, PictureFormat format) {
  const auto dot = asset_path.rfind('.');
  const auto slash = asset_path.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/map" has no extension and so names no
  // format.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
  const std::string ext = ascii_lower(asset_path.substr(dot + 1));
  switch (format) {
    case PictureFormat::Png: return ext == "png";
    case PictureFormat::Jpeg: return ext == "jpg" || ext == "jpeg";
    case PictureFormat::Gif: return ext == "gif";
    default: return false;
  }
}

std::string_view extension_of(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "jpg";
    case PictureFormat::Gif: return "gif";
    default: return "png";
  }
}

struct Stored {
  std::string data;
  PictureFormat format;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The bytes to store, or none when the picture cannot be embedded.
std::optional<Stored> prepare_picture(std::string bytes, bool core_types_only) {
  const auto size = image_dimensions(bytes);
  if (!size) return std::nullopt;
  // Decoding is done even when the original bytes are kept, because readable dimensions alone do
  // not show that the pixel data can be decoded.
  std::optional<Picture> decoded = decode_picture(bytes, size->format);
  if (!decoded) return std::nullopt;
  if (!core_types_only || is_core_type(size->format))
    return Stored{std::move(bytes), size->format, size->width, size->height};
  // Reached only for formats the package does not take. The picture is re-encoded as PNG, with the
  // alpha channel dropped when the source has none to keep, and the size is taken from the decoded
  // pixels.
  Picture picture = decoded->has_alpha ? std::move(*decoded) : picture_without_alpha(std::move(*decoded));
  auto png = encode_png(picture);
  if (!png) return std::nullopt;
  return Stored{std::move(png).value(), PictureFormat::Png, picture.width, picture.height};
}

std::optional<std::string> read_picture(const ProjectFiles& files, std::string_view asset_path) {
  auto abs = project_files_resolve(files, asset_path);
  if (!abs) return std::nullopt;
  auto bytes = files.fs->read_regular_capped(*abs, kMaxEmbeddedPictureBytes);
  // The size is tested again after the capped read, so a result over the limit is refused here
  // too.
  if (!bytes || bytes->size() > kMaxEmbeddedPictureBytes) return std::nullopt;
  return std::move(bytes).value();
}

}  // namespace

void collect_unknown_ref(const Block& block, std::vector<std::string>& paths) {
  if (block.kind != BlockKind::image || !block.asset) return;
  // Keeps first-appearance order, which decides who gets the plain name when two pictures clash. A
  // picture shown three times is read once.
  if (std::find(paths.begin(), paths.end(), *block.asset) == paths.end()) paths.push_back(*block.asset);
}

void clear_unknown_ref(Block& block, const std::map<std::string, ImageFile>& usable, std::uint32_t& skipped) {
  if (block.kind != BlockKind::image) return;
  if (block.asset && usable.contains(*block.asset)) return;
  block.asset.reset();
  // Counts blocks, not files: three blocks naming one missing picture add 3, and an image block
  // that had no asset adds 1.
  ++skipped;
}

std::string embedded_picture_name(std::string_view asset_path, std::string_view extension,
                                  std::vector<std::string>& taken) {
  if (asset_path.starts_with(kAssetsPrefix)) asset_path.remove_prefix(kAssetsPrefix.size());
  std::string safe(asset_path);
  // Slashes are replaced too, so folders are flattened: "_assets/art/map one.PNG" becomes
  // "art-map-one.PNG". A letter outside ASCII yields one "-" for each of its UTF-8 bytes.
  for (char& c : safe) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!keep) c = '-';
  }
  std::string stem = safe;
  std::string ext = "png";
  if (const auto dot = safe.rfind('.'); dot != std::string::npos) {
    stem = safe.substr(0, dot);
    ext = safe.substr(dot + 1);
  }
  if (!extension.empty()) ext = std::string(extension);
  // Case is ignored because some file systems treat "a.png" and "A.png" as one file. If both come
  // in that order, the second is stored as "A-2.png".
  auto is_taken = [&](const std::string& name) {
    const std::string folded = ascii_lower(name);
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return ascii_lower(t) == folded; });
  };
  std::string name = stem + "." + ext;
  for (std::uint32_t k = 2; is_taken(name); ++k) name = stem + "-" + std::to_string(k) + "." + ext;
  taken.push_back(name);
  return name;
}

void embed_pictures(Book& book, const ProjectFiles& files, CompileFormat format) {
  const bool core_types_only = takes_core_types_only(format);
  std::vector<std::string> paths;
  walk_book_images(book, [&](Block& block) { collect_unknown_ref(block, paths); });

  std::vector<std::string> taken;
  for (const std::string& path : paths) {
    auto bytes = read_picture(files, path);
    if (!bytes) continue;
    auto stored = prepare_picture(std::move(*bytes), core_types_only);
    if (!stored) continue;
    // Left empty, it lets the path keep its own extension. For EPUB, "pic.webp" was converted to
    // PNG, so "png" is passed and the name becomes "pic.png"; a JPEG called "scan.jpeg" stays as
    // it is.
    std::string_view extension;
    if (core_types_only && !extension_names(path, stored->format)) extension = extension_of(stored->format);
    ImageFile file;
    file.name = embedded_picture_name(path, extension, taken);
    file.data = std::move(stored->data);
    file.media_type = std::string(media_type_of(stored->format));
    file.width = stored->width;
    file.height = stored->height;
    // Keyed by the asset path, not the new name, because the blocks still refer to the picture by
    // that path.
    book.image_files[path] = std::move(file);
  }

  std::uint32_t skipped = 0;
  walk_book_images(book, [&](Block& block) { clear_unknown_ref(block, book.image_files, skipped); });
  book.images_skipped = skipped;
}

}  // namespace vorin
