/*
 * Sets text with Pango in the fonts of a `FontStore` and reports where lines and ranges lie, in
 * points. A `TypesetContext` owns the font map and the Pango context that the blocks are made
 * from. Each `TextBlock` lays out its text on construction, and its methods then only query that
 * layout. Characters without a font are noted in the context as blocks are made, so
 * `missing_scripts` covers just the blocks built before it is called. Text positions are byte
 * offsets into the UTF-8 text.
 */
#include "platform/typeset/text_block.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <hb-ot.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>

#include "platform/unicode/char_properties.hpp"

namespace vorin {

namespace {

double from_pango(int units) { return static_cast<double>(units) / PANGO_SCALE; }
// Rounds to the nearest unit, with 1024 units to a point. 0.35 points is 358.4 units and gives
// 358; -0.35 gives -358, where adding 0.5 regardless of sign would give -357.
int to_pango(double points) { return static_cast<int>(points * PANGO_SCALE + (points >= 0 ? 0.5 : -0.5)); }

// The range is in bytes with `end` excluded. The list takes ownership of the attribute, so callers
// do not free it.
void add(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

// Pango shows a character that no font of the fontset has as a box, a glyph
// made of the flag and the character itself.
void note_missing_glyphs(const TypesetContext& context, PangoLayout* layout) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    // A null run marks the end of a line. `continue` jumps to the loop's condition, so the
    // iterator still advances.
    if (run == nullptr) continue;
    const PangoGlyphString* glyphs = run->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyph glyph = glyphs->glyphs[i].glyph;
      // The value for invalid input has the flag bit set as well but holds no character, so it is
      // excluded first. Otherwise clearing the flag leaves the code point: 0x10000416 gives
      // U+0416.
      if (glyph != PANGO_GLYPH_INVALID_INPUT && (glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
        context.note_missing_character(static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG));
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
}

}  // namespace

TypesetContext::TypesetContext(const FontStore& store) {
  // The FreeType kind of font map is asked for because it is built on fontconfig and can take the
  // store's configuration in place of the default one.
  map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (PANGO_IS_FC_FONT_MAP(map_)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), store.config);
  // At 72 dots per inch a Pango pixel equals a point, the unit of the PDF page.
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map_), 72.0);
  context_ = pango_font_map_create_context(map_);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting and rounding fit glyphs to a pixel grid, which a PDF does not have; left on, they
  // would shift widths and spacing.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context_, 72.0);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

double TypesetContext::cap_height_em(const std::string& family, double fallback) const {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family.c_str());
  // The size cancels out, because the height is divided by the font's scale: 66560 at a scale of
  // 102400 gives 0.65 em. A large size just loses less to rounding.
  pango_font_description_set_size(description, 100 * PANGO_SCALE);
  PangoFont* font = pango_context_load_font(context_, description);
  pango_font_description_free(description);
  if (font == nullptr) return fallback;
  double em = fallback;
  hb_font_t* hb = pango_font_get_hb_font(font);
  hb_position_t cap = 0;
  int x_scale = 0, y_scale = 0;
  if (hb != nullptr) hb_font_get_scale(hb, &x_scale, &y_scale);
  // A font that states no cap height, or one that is not positive, leaves `em` at the fallback.
  if (hb != nullptr && y_scale > 0 && hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) && cap > 0)
    em = static_cast<double>(cap) / y_scale;
  // The HarfBuzz font belongs to the Pango font, so only the latter is released, and only after
  // the metrics have been read.
  g_object_unref(font);
  return em;
}

void TypesetContext::note_missing_character(char32_t c) const {
  // The set filters repeats, while the vector keeps the order in which characters were first
  // missed.
  if (missing_seen_.insert(c).second) missing_.push_back(c);
}

// Works in two passes. Characters of a single script name their scripts first; a shared one, such
// as punctuation used by several scripts, adds a name only if none of those scripts uses it. If a
// missing letter gives Devanagari and a missing shared mark lists Devanagari among its scripts,
// one name is reported.
std::vector<std::string> TypesetContext::missing_scripts() const {
  std::vector<std::string> scripts;
  auto add = [&](std::string script) {
    if (std::find(scripts.begin(), scripts.end(), script) == scripts.end()) scripts.push_back(std::move(script));
  };
  for (char32_t c : missing_)
    if (!is_shared_script(c)) add(script_name(c));
  // Fixes the end of the first pass's names, so that names added below for shared characters do
  // not count as a match for later ones.
  const std::size_t own = scripts.size();
  for (char32_t c : missing_) {
    if (!is_shared_script(c)) continue;
    const std::vector<std::string> used_with = script_extension_names(c);
    const bool counted = std::any_of(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(own),
                                     [&](const std::string& script) {
                                       return std::find(used_with.begin(), used_with.end(), script) != used_with.end();
                                     });
    if (!counted) add(script_name(c));
  }
  return scripts;
}

TypesetContext::~TypesetContext() {
  g_object_unref(context_);
  g_object_unref(map_);
}

TextBlock::TextBlock(const TypesetContext& context, const std::string& text, const std::vector<TextSpan>& spans,
                     const TextBlockStyle& style)
    : size_(style.size) {
  layout_ = pango_layout_new(context.pango());
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.family.c_str());
  pango_font_description_set_size(font, to_pango(style.size));
  pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  if (style.small_caps) pango_font_description_set_variant(font, PANGO_VARIANT_SMALL_CAPS);
  pango_layout_set_font_description(layout_, font);
  pango_font_description_free(font);

  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout_, to_pango(style.width));
  // Lines break between words where possible, and inside a word only when it does not fit on a
  // line by itself.
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_indent(layout_, to_pango(style.indent));
  pango_layout_set_justify(layout_, style.align == TextAlign::justify);
  // Justified text is aligned left as well, which places the lines that are not stretched, such as
  // the last of a paragraph.
  pango_layout_set_alignment(layout_, style.align == TextAlign::center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);

  PangoAttrList* list = pango_attr_list_new();
  if (!style.lang.empty())
    add(list, pango_attr_language_new(pango_language_from_string(style.lang.c_str())), 0, text.size());
  for (const TextSpan& span : spans) {
    // An empty or reversed span covers no text and is skipped.
    if (span.end <= span.start) continue;
    if (span.italic) add(list, pango_attr_style_new(PANGO_STYLE_ITALIC), span.start, span.end);
    if (span.bold) add(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), span.start, span.end);
    if (span.strike) add(list, pango_attr_strikethrough_new(TRUE), span.start, span.end);
    if (span.underline) add(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.start, span.end);
    if (!span.family.empty()) add(list, pango_attr_family_new(span.family.c_str()), span.start, span.end);
    if (span.superscript) {
      // Both values are relative to the block's size: at 10 points the text is raised by 3.5
      // points and set at 7.
      add(list, pango_attr_rise_new(to_pango(style.size * 0.35)), span.start, span.end);
      add(list, pango_attr_scale_new(0.7), span.start, span.end);
    }
  }
  pango_layout_set_attributes(layout_, list);
  pango_attr_list_unref(list);
  // Asking for the runs makes Pango shape the text and break its lines now, so everything that
  // affects the layout has to be set above.
  note_missing_glyphs(context, layout_);
}

TextBlock::~TextBlock() { g_object_unref(layout_); }

int TextBlock::line_count() const { return pango_layout_get_line_count(layout_); }

LineBox TextBlock::line(int index) const {
  PangoLayoutIter* iter = pango_layout_get_iter(layout_);
  // Walks down from the first line, so the cost grows with `index`. An index past the end stops at
  // the last line.
  for (int i = 0; i < index && pango_layout_iter_next_line(iter); ++i) {
  }
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(iter, nullptr, &logical);
  pango_layout_iter_free(iter);
  return {from_pango(logical.x), from_pango(logical.width)};
}

int TextBlock::line_of(std::size_t index) const {
  int line = 0;
  int x = 0;
  pango_layout_index_to_line_x(layout_, static_cast<int>(index), FALSE, &line, &x);
  return line;
}

std::vector<LinePiece> TextBlock::range_pieces(std::size_t start, std::size_t end) const {
  std::vector<LinePiece> pieces;
  if (end <= start) return pieces;
  int first = 0, last = 0, x_start = 0, x_end = 0;
  pango_layout_index_to_line_x(layout_, static_cast<int>(start), FALSE, &first, &x_start);
  // `end` is excluded, so the leading edge of the character there is where the range stops.
  pango_layout_index_to_line_x(layout_, static_cast<int>(end), FALSE, &last, &x_end);
  if (last > first && x_end == 0) {
    // The range ends at the start of a line: it ends with the line before.
    --last;
    // Marks that the last piece runs to the end of its line; zero could not serve, being a real
    // position.
    x_end = -1;
  }
  for (int l = first; l <= last; ++l) {
    LineBox box = line(l);  // positions within a line count from the line's left edge
    double x0 = l == first ? box.x + from_pango(x_start) : box.x;
    double x1 = (l == last && x_end >= 0) ? box.x + from_pango(x_end) : box.x + box.width;
    // In right-to-left text the start lies to the right of the end, so the edges are put in order.
    if (x1 < x0) std::swap(x0, x1);
    pieces.push_back({l, x0, x1});
  }
  return pieces;
}

}  // namespace vorin
