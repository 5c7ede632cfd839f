/*
 * Turns a scene's title and text into a fixed-size fingerprint and compares two of them.
 * shape_words splits the text into lower-case words, text_shape hashes each run of three and
 * keeps, for each of 64 seeds, the smallest mixed hash. The share of equal slots in two signatures
 * then estimates how many runs the texts have in common. shape_string and parse_shape_string
 * convert the result to and from text, so a change to splitting, hashing or mixing makes older
 * strings incomparable.
 */
#include "core/ai/text_shape.hpp"

#include <limits>
#include <vector>

#include "core/text/word_chars.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

// One SplitMix64 step, which maps distinct inputs to distinct outputs, so it acts as a reordering
// of all 64-bit values.
std::uint64_t mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
  z ^= z >> 30;
  z *= 0xBF58476D1CE4E5B9ULL;
  z ^= z >> 27;
  z *= 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return z;
}

// Not the search terms of core/search, on purpose: lower-cased character by character and
// never normalised, as the stored shapes were made; another split would stale every memory.
std::vector<std::string> shape_words(std::string_view title, std::string_view text) {
  std::string whole;
  whole.reserve(title.size() + 1 + text.size());
  // The line feed keeps the title's last word from joining the text's first.
  whole.append(title).push_back('\n');
  whole.append(text);
  std::vector<std::string> words;
  std::string current;
  auto end_word = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    current.clear();
  };
  std::size_t pos = 0;
  while (pos < whole.size()) {
    char32_t c = 0;
    std::size_t len = decode_utf8(whole, pos, c);
    // An undecodable byte still advances by one, or the loop would never end.
    if (len == 0) len = 1;
    if (is_single_char_word(c)) {
      end_word();
      words.emplace_back(whole.substr(pos, len));
    } else if (c < 0x80 ? ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
                        : (is_alphabetic(c) || is_numeric(c))) {
      if (c < 0x80) {
        current.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      } else {
        std::string one;
        append_utf8(one, c);
        current += to_lower_full(one);
      }
    } else {
      end_word();
    }
    pos += len;
  }
  end_word();
  return words;
}

std::uint64_t window_hash(std::string_view window) {
  const auto digest = blake3_hash(window);
  std::uint64_t value = 0;
  // Takes the first eight digest bytes with the first as the lowest, whatever the machine's byte
  // order.
  for (int i = 7; i >= 0; --i) value = (value << 8) | digest[static_cast<std::size_t>(i)];
  return value;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint32_t> parse_hex8(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    const int digit = hex_value(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

void append_hex8(std::string& out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

TextShape text_shape(std::string_view title, std::string_view text) {
  const std::vector<std::string> words = shape_words(title, text);
  std::vector<std::uint64_t> hashes;
  if (words.empty()) {
    hashes.push_back(0);
  } else {
    // Five words give 3 windows; a text of one to three words gives a single window of them all.
    const std::size_t k = std::min<std::size_t>(words.size(), 3);
    hashes.reserve(words.size() - k + 1);
    std::string window;
    for (std::size_t start = 0; start + k <= words.size(); ++start) {
      window.clear();
      for (std::size_t j = 0; j < k; ++j) {
        if (j > 0) window.push_back(' ');
        window += words[start + j];
      }
      hashes.push_back(window_hash(window));
    }
  }
  TextShape shape;
  shape.windows = hashes.size() > std::numeric_limits<std::uint32_t>::max()
                      ? std::numeric_limits<std::uint32_t>::max()
                      : static_cast<std::uint32_t>(hashes.size());
  for (std::size_t i = 0; i < shape.signature.size(); ++i) {
    const std::uint64_t seed = mix(i);
    std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
    // XOR with the slot's seed gives every slot its own ordering of the same hashes.
    for (const std::uint64_t w : hashes) smallest = std::min(smallest, mix(w ^ seed));
    shape.signature[i] = static_cast<std::uint32_t>(smallest);
  }
  return shape;
}

std::string shape_string(const TextShape& shape) {
  std::string out = "v1:";
  out.reserve(523);
  append_hex8(out, shape.windows);
  for (const std::uint32_t value : shape.signature) append_hex8(out, value);
  return out;
}

std::optional<TextShape> parse_shape_string(std::string_view text) {
  if (!text.starts_with("v1:")) return std::nullopt;
  text.remove_prefix(3);
  // 65 numbers of 8 digits: the window count, then the 64 slots.
  if (text.size() != 520) return std::nullopt;  // a non-ASCII character fails the hex test below
  TextShape shape;
  const auto windows = parse_hex8(text.substr(0, 8));
  if (!windows) return std::nullopt;
  shape.windows = *windows;
  for (std::size_t i = 0; i < 64; ++i) {
    const auto value = parse_hex8(text.substr(8 + i * 8, 8));
    if (!value) return std::nullopt;
    shape.signature[i] = *value;
  }
  return shape;
}

bool shapes_close(const TextShape& stored, const TextShape& current) {
  // Fewer than three windows means at most four words, too little to compare.
  if (stored.windows < 3) return false;
  std::size_t same = 0;
  for (std::size_t i = 0; i < 64; ++i) same += stored.signature[i] == current.signature[i] ? 1 : 0;
  const double b = static_cast<double>(same) / 64.0;
  // With 64 slots this takes 55 equal ones, as 54 give only 0.84375.
  if (b >= 0.85) return true;
  if (b < 0.5) return false;
  const double windows = static_cast<double>(stored.windows) + static_cast<double>(current.windows);
  // For a shared fraction b, this estimates the number of windows found in just one of the two
  // texts. With 48 equal slots b is 0.75, and 40 and 44 windows give 0.25 * 84 / 1.75 = 12, which
  // still passes.
  return (1.0 - b) * windows / (1.0 + b) <= 12.0;
}

}  // namespace vorin
