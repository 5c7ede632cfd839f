#pragma once
// A PDF being painted: pages of a fixed size, lines of text blocks, rules,
// pictures, links and named destinations, and the document's metadata. The
// bytes come out when it is finished.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/typeset/text_block.hpp"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace vorin {

class PdfCanvas {
 public:
  PdfCanvas(double width_pt, double height_pt);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // Title, author (empty: none) and creator; no creation date.
  void set_metadata(const std::string& title, const std::string& author, const std::string& creator);
  // Ends the current page and starts the next.
  void next_page();

  // One line of a block, its left edge at x and its baseline at y.
  void draw_line(const TextBlock& block, int line, double x, double baseline);
  void draw_rule(double x, double y, double width, double thickness);
  // A picture file (PNG, JPEG, ...) at x, y, scaled to width by height; false when it
  // does not decode. Each file is put into the PDF once however often it is drawn.
  bool draw_picture(const std::string& key, std::string_view bytes, double x, double y, double width, double height);

  // A link over a rectangle to an address or to a named destination.
  void link_uri(double x, double y, double width, double height, std::string_view url);
  void link_dest(double x, double y, double width, double height, std::string_view name);
  // A named destination at a point of the current page.
  void dest(std::string_view name, double x, double y);

  // The PDF's bytes, or the reason it could not be written.
  Result<std::string> finish();

 private:
  void begin_structure();

  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::map<std::string, cairo_surface_t*> pictures_;
  bool finished_ = false;
  bool structure_ = false;
};

// A text as a quoted value of a tag attribute: "'" and "\" escaped.
std::string tag_quoted(std::string_view text);

}  // namespace vorin
