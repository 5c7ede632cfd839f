/*
 * Paints a PDF through cairo, which streams its output by a callback into a string held by the
 * canvas. Drawing calls act on the current page, and decoded pictures are kept by key for reuse on
 * later pages. Links and destinations are written as cairo tags inside one structure element,
 * opened when the first of them is needed. `finish` closes that element, the context and the
 * surface in this order and hands out the bytes; nothing may be drawn after it, as the context is
 * gone.
 */
#include "platform/typeset/pdf_canvas.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>

#include "platform/picture/picture_decode.hpp"
#include "platform/picture/picture_format.hpp"

namespace vorin {

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// Gives cairo's rectangle syntax in points, for example "rect=[72.000 100.000 50.000 12.000]".
std::string rect_attribute(double x, double y, double width, double height) {
  return "rect=[" + number(x) + " " + number(y) + " " + number(width) + " " + number(height) + "]";
}

// A cairo image surface of the picture, premultiplied; null when it does not decode.
cairo_surface_t* picture_surface(std::string_view bytes) {
  std::optional<PictureFormat> format = guess_picture_format(bytes);
  if (!format) return nullptr;
  std::optional<Picture> picture = decode_picture(bytes, *format);
  if (!picture || picture->width == 0 || picture->height == 0) return nullptr;
  int width = static_cast<int>(picture->width);
  int height = static_cast<int>(picture->height);
  // Both formats use 32-bit pixels, so one loop fills either; in RGB24 cairo ignores the top byte.
  cairo_surface_t* surface = cairo_image_surface_create(picture->has_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                        width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Cairo must be flushed before its pixels are written directly and told afterwards by
  // `mark_dirty`, or it may work from stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int channels = picture->channels;
  for (int y = 0; y < height; ++y) {
    // Cairo chooses its own row length, so output rows are found by `stride`, while the decoded
    // input rows are packed without gaps.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const uint8_t* in = picture->pixels.data() + static_cast<std::size_t>(y) * width * channels;
    for (int x = 0; x < width; ++x, in += channels) {
      uint32_t a = channels == 4 ? in[3] : 255;
      // Cairo expects colours already multiplied by alpha: red 200 at alpha 128 is stored as 200 *
      // 128 / 255 = 100. With alpha 255 the colour stays as it was.
      uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  if (*format == PictureFormat::Jpeg) {
    // The JPEG's own bytes go into the PDF, not the decoded pixels.
    auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (copy != nullptr) {
      std::memcpy(copy, bytes.data(), bytes.size());
      cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, copy, bytes.size(), std::free, copy);
    }
  }
  return surface;
}

}  // namespace

// An unescaped quote would end the attribute value early. The text it's becomes 'it\'s', outer
// quotes included.
std::string tag_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

PdfCanvas::PdfCanvas(double width_pt, double height_pt) {
  // The surface keeps the address of `bytes_` and writes there until it is finished, so the canvas
  // must not move in memory.
  surface_ = cairo_pdf_surface_create_for_stream(append_bytes, &bytes_, width_pt, height_pt);
  cr_ = cairo_create(surface_);
}

void PdfCanvas::begin_structure() {
  // Links are marked content of a structure: without an enclosing structure element
  // cairo 1.16 refers to a structure object it never writes. An empty structure is
  // an error of its own, so it begins with the first link.
  if (structure_) return;
  structure_ = true;
  cairo_tag_begin(cr_, "Document", "");
}

PdfCanvas::~PdfCanvas() {
  // A picture that did not decode is stored as null, which cairo accepts here. Cairo counts
  // references, so the PDF surface keeps what it still needs of the others.
  for (auto& [key, surface] : pictures_) cairo_surface_destroy(surface);
  if (cr_ != nullptr) cairo_destroy(cr_);
  // Destroying an unfinished surface can still write to `bytes_`, which exists until this body has
  // ended.
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

void PdfCanvas::set_metadata(const std::string& title, const std::string& author, const std::string& creator) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  if (!author.empty()) cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  // Without this cairo stamps the time, and the same book would not give the same bytes.
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, "");
}

void PdfCanvas::next_page() { cairo_show_page(cr_); }

void PdfCanvas::draw_line(const TextBlock& block, int line, double x, double baseline) {
  PangoLayoutLine* layout_line = pango_layout_get_line_readonly(block.pango(), line);
  if (layout_line == nullptr) return;
  // `x` is the left edge of the block; the line's own offset adds its indent or centring, which
  // Pango does not apply when a single line is shown. The current point becomes the start of the
  // baseline.
  cairo_move_to(cr_, x + block.line(line).x, baseline);
  pango_cairo_show_layout_line(cr_, layout_line);
}

void PdfCanvas::draw_rule(double x, double y, double width, double thickness) {
  cairo_save(cr_);
  cairo_set_line_width(cr_, thickness);
  // The stroke lies half on each side of `y`: at y = 100 with thickness 1 it covers 99.5 to 100.5.
  cairo_move_to(cr_, x, y);
  cairo_line_to(cr_, x + width, y);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

bool PdfCanvas::draw_picture(const std::string& key, std::string_view bytes, double x, double y, double width,
                             double height) {
  auto found = pictures_.find(key);
  // Only the key is compared, so a key must stand for the same bytes throughout. A failed decode
  // is remembered as null and not tried again.
  if (found == pictures_.end()) found = pictures_.emplace(key, picture_surface(bytes)).first;
  cairo_surface_t* surface = found->second;
  if (surface == nullptr) return false;
  double w = cairo_image_surface_get_width(surface);
  double h = cairo_image_surface_get_height(surface);
  cairo_save(cr_);
  // Moving comes before scaling, or x and y would be scaled too. From then on one unit is one
  // picture pixel: 600 pixels drawn 300 points wide give a scale of 0.5.
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, width / w, height / h);
  cairo_set_source_surface(cr_, surface, 0, 0);
  cairo_rectangle(cr_, 0, 0, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
  return true;
}

void PdfCanvas::link_uri(double x, double y, double width, double height, std::string_view url) {
  begin_structure();
  // Nothing is drawn between the tag's begin and end, so the clickable area has to be given by
  // `rect`.
  std::string attributes = "uri=" + tag_quoted(url) + " " + rect_attribute(x, y, width, height);
  cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
  cairo_tag_end(cr_, CAIRO_TAG_LINK);
}

void PdfCanvas::link_dest(double x, double y, double width, double height, std::string_view name) {
  begin_structure();
  // The name has to be one that `dest` defines in the same document.
  std::string attributes = "dest=" + tag_quoted(name) + " " + rect_attribute(x, y, width, height);
  cairo_tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
  cairo_tag_end(cr_, CAIRO_TAG_LINK);
}

void PdfCanvas::dest(std::string_view name, double x, double y) {
  begin_structure();
  std::string attributes = "name=" + tag_quoted(name) + " x=" + number(x) + " y=" + number(y);
  cairo_tag_begin(cr_, CAIRO_TAG_DEST, attributes.c_str());
  cairo_tag_end(cr_, CAIRO_TAG_DEST);
}

Result<std::string> PdfCanvas::finish() {
  if (!finished_) {
    finished_ = true;
    // The structure element can only be closed while the context exists. Finishing the surface
    // then writes the rest of the PDF through `append_bytes`.
    if (structure_) cairo_tag_end(cr_, "Document");
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
  }
  // Read only after the surface is finished, so that errors from the final writing count too.
  cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS) return AppError::invalid(std::string("PDF not written: ") + cairo_status_to_string(status));
  // The bytes are moved out, so only the first call delivers the document.
  return std::move(bytes_);
}

}  // namespace vorin
