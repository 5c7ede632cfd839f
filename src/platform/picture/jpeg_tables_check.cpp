#include "platform/picture/jpeg_tables_check.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorin {
namespace {

constexpr int kTables = 4;
constexpr int kMostCodes = 256;

struct FrameComponent {
  int id = 0;
  int quant = 0;
};

// Reads the bytes as the decoder does: past the end it sees zeros.
class JpegBytes {
 public:
  explicit JpegBytes(std::string_view bytes) : bytes_(bytes) {}
  bool at_end() const { return at_ >= bytes_.size(); }
  int byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : (++at_, 0); }
  int word() {
    const int high = byte();
    return high << 8 | byte();
  }
  void skip(std::size_t count) { at_ += count; }

  // The next marker as the decoder finds it between segments and after a scan's
  // data: fill bytes, stuffed zeros and restart markers are passed over.
  int next_marker() {
    while (!at_end()) {
      if (byte() != 0xFF) continue;
      int marker = byte();
      while (marker == 0xFF) marker = byte();
      if (marker != 0x00 && !(marker >= 0xD0 && marker <= 0xD7)) return marker;
    }
    return -1;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct DefinedTables {
  std::array<bool, kTables> quant{};
  std::array<bool, kTables> dc{};
  std::array<bool, kTables> ac{};
};

enum class Step { Go, Stop, Refuse };

Step read_quant_tables(JpegBytes& in, DefinedTables& defined) {
  int left = in.word() - 2;
  while (left > 0) {
    const int head = in.byte();
    const int precision = head >> 4;
    const int table = head & 15;
    if (precision > 1 || table >= kTables) return Step::Refuse;
    in.skip(precision ? 128 : 64);
    defined.quant[table] = true;
    left -= precision ? 129 : 65;
  }
  return left == 0 ? Step::Go : Step::Refuse;
}

Step read_huffman_tables(JpegBytes& in, DefinedTables& defined) {
  int left = in.word() - 2;
  while (left > 0) {
    const int head = in.byte();
    const int table_class = head >> 4;
    const int table = head & 15;
    if (table_class > 1 || table >= kTables) return Step::Refuse;
    int codes = 0;
    for (int length = 0; length < 16; ++length) codes += in.byte();
    if (codes > kMostCodes) return Step::Refuse;
    in.skip(static_cast<std::size_t>(codes));
    (table_class == 0 ? defined.dc : defined.ac)[table] = true;
    left -= 17 + codes;
  }
  return left == 0 ? Step::Go : Step::Refuse;
}

Step read_frame(JpegBytes& in, std::vector<FrameComponent>& components) {
  const int length = in.word();
  in.skip(5);  // precision, height, width
  const int count = in.byte();
  if (count < 1 || length != 8 + 3 * count) return Step::Refuse;
  for (int i = 0; i < count; ++i) {
    FrameComponent component;
    component.id = in.byte();
    in.skip(1);  // sampling factors
    component.quant = in.byte();
    if (component.quant >= kTables) return Step::Refuse;
    components.push_back(component);
  }
  return Step::Go;
}

// A scan decodes with the DC and AC tables its header names, except that a
// progressive scan of DC coefficients needs no AC table (and its refinement
// passes no table at all), and one of AC coefficients no DC table.
Step read_scan(JpegBytes& in, const std::vector<FrameComponent>& components, bool progressive,
               const DefinedTables& defined) {
  const int length = in.word();
  const int count = in.byte();
  if (count < 1 || count > kTables || length != 6 + 2 * count) return Step::Refuse;
  struct Selected {
    int quant;
    int dc;
    int ac;
  };
  std::vector<Selected> selected;
  for (int i = 0; i < count; ++i) {
    const int id = in.byte();
    const int tables = in.byte();
    const FrameComponent* component = nullptr;
    for (const auto& c : components)
      if (c.id == id) {
        component = &c;
        break;
      }
    if (!component || tables >> 4 >= kTables || (tables & 15) >= kTables) return Step::Refuse;
    selected.push_back({component->quant, tables >> 4, tables & 15});
  }
  const int spectral_start = in.byte();
  in.skip(1);  // spectral end
  const int approximation_high = in.byte() >> 4;
  const bool needs_dc = !progressive || (spectral_start == 0 && approximation_high == 0);
  const bool needs_ac = !progressive || spectral_start != 0;
  for (const auto& s : selected) {
    if (!defined.quant[s.quant]) return Step::Refuse;
    if (needs_dc && !defined.dc[s.dc]) return Step::Refuse;
    if (needs_ac && !defined.ac[s.ac]) return Step::Refuse;
  }
  return Step::Go;
}

}  // namespace

bool jpeg_tables_are_defined(std::string_view bytes) {
  JpegBytes in(bytes);
  if (in.byte() != 0xFF || in.byte() != 0xD8) return true;  // not a JPEG: nothing to check
  DefinedTables defined;
  std::vector<FrameComponent> components;
  bool progressive = false;
  for (;;) {
    const int marker = in.next_marker();
    Step step = Step::Stop;
    if (marker == 0xDB) {
      step = read_quant_tables(in, defined);
    } else if (marker == 0xC4) {
      step = read_huffman_tables(in, defined);
    } else if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && components.empty()) {
      progressive = marker == 0xC2;
      step = read_frame(in, components);
    } else if (marker == 0xDA) {
      step = components.empty() ? Step::Stop : read_scan(in, components, progressive, defined);
    } else if (marker == 0xDD || marker == 0xDC || marker == 0xFE || (marker >= 0xE0 && marker <= 0xEF)) {
      in.skip(static_cast<std::size_t>(std::max(in.word() - 2, 0)));
      step = Step::Go;
    }
    // Any other marker, the end of the image or of the bytes ends decoding.
    if (step == Step::Refuse) return false;
    if (step == Step::Stop) return true;
  }
}

}  // namespace vorin
