/*
 * Decodes a TIFF held in memory by giving libtiff callbacks that act as a read-only file over a
 * byte view and a position. Both entry points open such a file and read its size; the decode then
 * applies the pixel limit, asks libtiff whether it can convert the image, and unpacks the
 * resulting raster into RGBA bytes. The MemoryFile has to outlive the handle, because libtiff
 * keeps its address until TIFFClose.
 */
#include <tiffio.h>

#include <cstring>
#include <memory>

#include "platform/picture/picture_codecs.hpp"

namespace vorin::picture_codecs {
namespace {

// The bytes libtiff reads, as a read-only file.
struct MemoryFile {
  std::string_view bytes;
  // A seek may put this past the end; reads there return 0.
  std::uint64_t at = 0;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size <= 0 || file->at >= file->bytes.size()) return 0;
  const std::uint64_t left = file->bytes.size() - file->at;
  // Reads near the end come up short: with 10 bytes and the position at 8, a request for 4 copies
  // 2, and the next one gets 0.
  const std::uint64_t count = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(size));
  std::memcpy(out, file->bytes.data() + file->at, count);
  file->at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file->at;
  else if (whence == SEEK_END) base = file->bytes.size();
  else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
  const std::uint64_t target = base + offset;
  // The offset is unsigned, so a sum that wraps comes out below base; it is refused and the
  // position stays put.
  if (target < base) return static_cast<toff_t>(-1);
  file->at = target;
  return target;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Zero means the file cannot be mapped, so libtiff goes through read_proc instead.
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}
// A nonzero return marks the message as handled, which keeps libtiff from passing it on to its
// global handlers.
int quiet_handler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff allocates nothing larger than this in one piece.
constexpr tmsize_t kMaxSingleAlloc = 256 * 1024 * 1024;

using TiffHandle = std::unique_ptr<TIFF, void (*)(TIFF*)>;

// The options are needed only while opening: libtiff copies the settings into the handle, so they
// can be freed on return.
TiffHandle open_memory(MemoryFile& file) {
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
  if (!options) return TiffHandle(nullptr, TIFFClose);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet_handler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet_handler, nullptr);
  return TiffHandle(TIFFClientOpenExt("picture", "rm", &file, read_proc, write_proc, seek_proc, close_proc,
                                      size_proc, map_proc, unmap_proc, options.get()),
                    TIFFClose);
}

std::optional<HeaderSize> size_of(TIFF* tiff) {
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
    return std::nullopt;
  if (width == 0 || height == 0) return std::nullopt;
  return HeaderSize{width, height};
}

}  // namespace

std::optional<HeaderSize> tiff_header_size(std::string_view bytes) {
  MemoryFile file{bytes};
  TiffHandle tiff = open_memory(file);
  if (!tiff) return std::nullopt;
  return size_of(tiff.get());
}

std::optional<Picture> tiff_decode(std::string_view bytes, std::uint64_t max_pixels) {
  MemoryFile file{bytes};
  // Declared after the file so that it is closed first.
  TiffHandle tiff = open_memory(file);
  if (!tiff) return std::nullopt;
  const auto size = size_of(tiff.get());
  if (!size) return std::nullopt;
  const std::uint64_t count = static_cast<std::uint64_t>(size->width) * size->height;
  if (count > max_pixels) return std::nullopt;
  // libtiff expects room for 1024 characters here.
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tiff.get(), message)) return std::nullopt;
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(count));
  // Asks for the top row first, where TIFFReadRGBAImage would start at the bottom. The final 0
  // lets libtiff carry on after a read error, so a damaged file may still give a picture.
  if (!TIFFReadRGBAImageOriented(tiff.get(), size->width, size->height, raster.data(), ORIENTATION_TOPLEFT, 0))
    return std::nullopt;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra_kinds = nullptr;
  // Gives a count of 0 when the tag is absent. Any extra sample sets has_alpha below, whatever its
  // kind; the array belongs to libtiff.
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extra_count, &extra_kinds);
  Picture picture;
  picture.width = size->width;
  picture.height = size->height;
  picture.channels = 4;
  picture.has_alpha = extra_count > 0;
  picture.pixels.resize(static_cast<std::size_t>(count) * 4);
  for (std::size_t i = 0; i < raster.size(); ++i) {
    // Red sits in the lowest byte: 0xFF332211 unpacks to 0x11, 0x22, 0x33, 0xFF.
    const std::uint32_t abgr = raster[i];
    picture.pixels[i * 4] = static_cast<std::uint8_t>(TIFFGetR(abgr));
    picture.pixels[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(abgr));
    picture.pixels[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(abgr));
    picture.pixels[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(abgr));
  }
  return picture;
}

}  // namespace vorin::picture_codecs
