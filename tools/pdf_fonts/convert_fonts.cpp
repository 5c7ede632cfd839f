// Build-time tool: turns the web font files of the PDF writer's typeface into plain
// OpenType files (the text layout refuses web fonts) and writes a C++ source that
// carries them, so the program needs no file beside it.
//
// Usage: vorin-pdf-fonts <font folder> <licence file> <output folder> <output .cpp>
// Takes every "*-400-normal.woff", "*-400-italic.woff", "*-700-normal.woff" and
// "*-700-italic.woff" of the font folder (all subsets), in name order. FreeType reads
// the web font; each of its tables is copied into a new file with a fresh table
// directory and checksums.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
  FT_ULong tag = 0;
  std::string bytes;
};

void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v & 0xFF));
}

uint32_t checksum(const std::string& bytes) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < bytes.size() ? static_cast<uint8_t>(bytes[i + k]) : 0);
    sum += word;
  }
  return sum;
}

constexpr FT_ULong tag_of(const char (&name)[5]) {
  return (FT_ULong(uint8_t(name[0])) << 24) | (FT_ULong(uint8_t(name[1])) << 16) | (FT_ULong(uint8_t(name[2])) << 8) |
         FT_ULong(uint8_t(name[3]));
}

// The font's tables as one plain sfnt file; empty on failure.
std::string plain_font(FT_Library library, const fs::path& path, bool& cff) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return {};
  std::vector<Table> tables;
  for (FT_UInt index = 0;; ++index) {
    FT_ULong tag = 0;
    FT_ULong length = 0;
    if (FT_Sfnt_Table_Info(face, index, &tag, &length) != 0) break;
    Table table{tag, std::string(length, '\0')};
    FT_ULong got = length;
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(table.bytes.data()), &got) != 0 || got != length) {
      FT_Done_Face(face);
      return {};
    }
    tables.push_back(std::move(table));
  }
  FT_Done_Face(face);
  if (tables.empty()) return {};
  std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });

  cff = std::any_of(tables.begin(), tables.end(), [](const Table& t) { return t.tag == tag_of("CFF ") || t.tag == tag_of("CFF2"); });
  uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t entry_selector = 0;
  while ((1u << (entry_selector + 1)) <= count) ++entry_selector;
  uint16_t search_range = static_cast<uint16_t>((1u << entry_selector) * 16);

  std::string out;
  put32(out, cff ? tag_of("OTTO") : 0x00010000u);
  put16(out, count);
  put16(out, search_range);
  put16(out, entry_selector);
  put16(out, static_cast<uint16_t>(count * 16 - search_range));
  std::size_t offset = 12 + 16u * count;
  std::size_t head_at = 0;
  std::string body;
  for (Table& table : tables) {
    if (table.tag == tag_of("head") && table.bytes.size() >= 12) {
      for (int k = 8; k < 12; ++k) table.bytes[k] = 0;  // checkSumAdjustment, set below
      head_at = offset + body.size();
    }
    put32(out, static_cast<uint32_t>(table.tag));
    put32(out, checksum(table.bytes));
    put32(out, static_cast<uint32_t>(offset + body.size()));
    put32(out, static_cast<uint32_t>(table.bytes.size()));
    body += table.bytes;
    while (body.size() % 4 != 0) body.push_back('\0');
  }
  out += body;
  if (head_at != 0) {
    uint32_t adjustment = 0xB1B0AFBAu - checksum(out);
    std::string word;
    put32(word, adjustment);
    out.replace(head_at + 8, 4, word);
  }
  return out;
}

bool is_wanted(const std::string& name) {
  for (const char* ending : {"-400-normal.woff", "-400-italic.woff", "-700-normal.woff", "-700-italic.woff"}) {
    std::string e(ending);
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

void append_literal(std::ostringstream& source, const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  source << "    \"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 32 == 0) source << "\"\n    \"";
    auto b = static_cast<uint8_t>(bytes[i]);
    source << "\\x" << hex[b >> 4] << hex[b & 15];
  }
  source << "\"";
}

bool write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vorin-pdf-fonts <font folder> <licence file> <output folder> <output .cpp>\n";
    return 2;
  }
  fs::path fonts = argv[1];
  fs::path licence = argv[2];
  fs::path folder = argv[3];
  fs::path source_path = argv[4];

  std::vector<fs::path> inputs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fonts, ec))
    if (entry.is_regular_file() && is_wanted(entry.path().filename().string())) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  if (ec || inputs.empty()) {
    std::cerr << "vorin-pdf-fonts: no font files in " << fonts << "\n";
    return 1;
  }
  std::string licence_text = read_file(licence);
  if (licence_text.empty()) {
    std::cerr << "vorin-pdf-fonts: no licence at " << licence << "\n";
    return 1;
  }

  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 1;
  fs::create_directories(folder);
  std::ostringstream source;
  source << "// Generated by vorin-pdf-fonts from the Libertinus Serif web fonts: do not edit.\n"
            "#include \"platform/typeset/embedded_fonts.hpp\"\n\nnamespace vorin {\n\nnamespace {\n\n";
  std::vector<std::string> names;
  for (const fs::path& input : inputs) {
    bool cff = false;
    std::string bytes = plain_font(library, input, cff);
    if (bytes.empty()) {
      std::cerr << "vorin-pdf-fonts: cannot read " << input << "\n";
      FT_Done_FreeType(library);
      return 1;
    }
    std::string name = input.stem().string() + (cff ? ".otf" : ".ttf");
    if (!write_file(folder / name, bytes)) return 1;
    source << "const char kFont" << names.size() << "[] =\n";
    append_literal(source, bytes);
    source << ";\n\n";
    names.push_back(name);
  }
  FT_Done_FreeType(library);
  if (!write_file(folder / "OFL.txt", licence_text)) return 1;
  source << "const char kLicence[] =\n";
  append_literal(source, licence_text);
  source << ";\n\n}  // namespace\n\nconst std::vector<EmbeddedFont>& embedded_fonts() {\n"
            "  static const std::vector<EmbeddedFont> fonts{\n";
  for (std::size_t i = 0; i < names.size(); ++i)
    source << "      {\"" << names[i] << "\", std::string_view(kFont" << i << ", sizeof kFont" << i << " - 1)},\n";
  source << "  };\n  return fonts;\n}\n\nstd::string_view embedded_fonts_licence() { return {kLicence, sizeof kLicence - 1}; }\n\n"
            "}  // namespace vorin\n";
  std::string text = source.str();
  if (read_file(source_path) != text && !write_file(source_path, text)) return 1;
  return 0;
}
