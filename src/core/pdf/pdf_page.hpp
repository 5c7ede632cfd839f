#pragma once
// Page sizes, margins and body text sizes of the PDF presets.

#include <utility>

#include "core/export/compile_records.hpp"

namespace vorin {

struct PdfPage {
  double width = 0;   // millimetres
  double height = 0;
  double top = 0;     // margins, millimetres
  double bottom = 0;
  double x = 0;       // left and right alike
  double size = 0;    // body text, points
};

PdfPage pdf_page(PageSize page);
// Width and height of the page in millimetres.
std::pair<double, double> page_size_mm(PageSize page);
// Width and height of the text area in points.
std::pair<double, double> text_area_pt(PageSize page);

constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace vorin
