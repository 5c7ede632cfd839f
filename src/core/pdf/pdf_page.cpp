/*
 * Gives each page preset its fixed measures, from which the page size and the text area are
 * derived.
 */
#include "core/pdf/pdf_page.hpp"

namespace vorin {

PdfPage pdf_page(PageSize page) {
  switch (page) {
    case PageSize::a5: return {148, 210, 18, 20, 16, 10.5};
    case PageSize::a4: return {210, 297, 25, 27, 25, 11.5};
    case PageSize::letter: return {215.9, 279.4, 25.4, 27, 25.4, 11.5};
    case PageSize::trade: return {152.4, 228.6, 19, 21, 17, 10.5};
  }
  return {148, 210, 18, 20, 16, 10.5};
}

std::pair<double, double> page_size_mm(PageSize page) {
  PdfPage p = pdf_page(page);
  return {p.width, p.height};
}

std::pair<double, double> text_area_pt(PageSize page) {
  PdfPage p = pdf_page(page);
  // A5 gives 148 - 2 * 16 = 116 mm across, about 328.8 pt.
  return {(p.width - 2 * p.x) * kPointsPerMm, (p.height - p.top - p.bottom) * kPointsPerMm};
}

}  // namespace vorin
