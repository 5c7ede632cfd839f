/*
 * Builds the CSS text for an exported book by appending rule blocks to one string in a fixed
 * order: the shared rules, one of two paragraph styles, then the page width and the change marks
 * where asked for. The preset supplies the body font, which goes through the quoting function
 * first, and the choice of paragraph style. Nothing is kept between calls, so the same arguments
 * give the same sheet.
 */
#include "core/export/html_style_sheet.hpp"

#include <cstdio>

namespace vorin {

std::string css_font_value(std::string_view font) {
  std::string out = "\"";
  for (std::size_t i = 0; i < font.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(font[i]);
    if (c == '"' || c == '&' || c == '<' || c == '>' || c == '\\') {
      // The space closes the CSS hex escape and is swallowed by the reader: "A&B" becomes "A\26
      // B", while without it the B would be read as one more hex digit.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\%x ", c);
      out += hex;
    } else if (c < 0x20 || c == 0x7F) {
      // dropped
    } else if (c == 0xC2 && i + 1 < font.size() && static_cast<unsigned char>(font[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(font[i + 1]) <= 0x9F) {
      // Skips the second byte of the pair; a pair such as C2 A0 lies outside the range and is kept
      // whole.
      ++i;  // U+0080 to U+009F, dropped
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string html_style_sheet(const CompilePreset& preset, bool for_page, bool revision_marks) {
  std::string css;
  css += "body { font-family: " + css_font_value(preset.font) + ", serif; line-height: 1.5; }\n";
  css +=
      "h1, h2, h3, h4, h5, h6 { font-weight: normal; line-height: 1.25; }\n"
      "h1, h2 { text-align: center; margin: 2em 0 1.5em; }\n"
      ".title-page { text-align: center; margin: 4em 0; }\n"
      ".title-page .title { font-size: 2em; }\n"
      ".title-page .author { font-size: 1.2em; text-indent: 0; }\n"
      ".part { text-align: center; margin: 4em 0; }\n"
      "hr.scene-break { border: 0; height: 1.5em; margin: 1em 0; text-align: center; }\n"
      "hr.scene-break::after { content: \"\\2042\"; }\n"
      "blockquote { margin: 1em 2em; }\n"
      "pre { white-space: pre-wrap; font-size: 0.9em; }\n"
      "sup { line-height: 0; }\n"
      "figure.image { margin: 1.5em 0; text-align: center; }\n"
      "figure.image img { max-width: 100%; height: auto; }\n"
      "figcaption { font-size: 0.9em; font-style: italic; margin-top: 0.5em; text-indent: 0; }\n"
      ".notes { font-size: 0.9em; }\n";
  if (preset.paragraphs == CompileParagraphs::spaced) {
    css += "p { margin: 0 0 1em; text-indent: 0; }\n";
  } else {
    // These exceptions win over the plain p rule because their selectors are more specific, as
    // does the earlier .title-page .author rule with its zero indent.
    css +=
        "p { margin: 0; text-indent: 1.5em; }\n"
        "h1 + p, h2 + p, h3 + p, h4 + p, h5 + p, h6 + p, hr + p, blockquote + p, pre + p,\n"
        "ul + p, ol + p, section > p:first-child, blockquote p, li p, .notes p { text-indent: 0; }\n";
  }
  // Adds to the first body rule rather than replacing it, since the two set different properties.
  if (for_page) css += "body { max-width: 36em; margin: 0 auto; padding: 2em 1.25em; }\n";
  if (revision_marks)
    css +=
        "ins { text-decoration: underline; text-decoration-thickness: 1px; background: rgba(46, 125, 50, 0.12); }\n"
        "del { text-decoration: line-through; color: #8a3324; }\n";
  return css;
}

}  // namespace vorin
