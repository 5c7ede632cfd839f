/*
 * Turns the raw font faces of a platform scan into one sorted entry per family and keeps the
 * result for the life of the process. The cache calls the scan it is given, folds the faces into
 * families and stores that list; later calls copy it without scanning. The JSON functions are
 * separate and only shape a finished list.
 */
#include "shell/logic/system_fonts.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "base/utf8.hpp"

namespace vorin {
namespace {

// Trims Unicode white space from both ends, one whole code point at a time, and stops at bytes
// that do not decode.
std::string trim_unicode_space(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp;
    const std::size_t n = decode_utf8(text, begin, cp);
    if (n == 0 || !u_isUWhiteSpace(static_cast<UChar32>(cp))) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Steps back over continuation bytes to the lead byte. For "ab" followed by U+3000 (E3 80 80),
    // end is 5, start goes from 4 to 2, three bytes decode, and end becomes 2.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t cp;
    const std::size_t n = decode_utf8(text, start, cp);
    if (n == 0 || start + n != end || !u_isUWhiteSpace(static_cast<UChar32>(cp))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string lower_case(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
  return out;
}

}  // namespace

nlohmann::ordered_json system_font_to_json(const SystemFont& font) {
  return nlohmann::ordered_json{{"family", font.family}, {"monospace", font.monospace}};
}

nlohmann::ordered_json system_fonts_to_json(const std::vector<SystemFont>& fonts) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& f : fonts) out.push_back(system_font_to_json(f));
  return out;
}

std::vector<SystemFont> fold_font_faces(const std::vector<FontFace>& faces) {
  std::map<std::string, SystemFont> by_key;
  for (const auto& face : faces) {
    if (!face.family) continue;
    const std::string name = trim_unicode_space(lossy_utf8(*face.family));
    // Tested after trimming, so " .Name" is skipped too.
    if (name.empty() || name.front() == '.') continue;
    const std::string key = lower_case(name);
    auto [it, added] = by_key.try_emplace(key, SystemFont{name, face.monospace});
    // One proportional face clears the flag for good: "Foo" monospace and then "FOO" not gives a
    // single "Foo" with monospace false.
    if (!added) it->second.monospace = it->second.monospace && face.monospace;
  }
  std::vector<SystemFont> out;
  out.reserve(by_key.size());
  for (auto& [key, font] : by_key) out.push_back(std::move(font));
  return out;
}

Result<std::vector<SystemFont>, IpcError> cached_system_fonts(const FontScan& scan) {
  static std::mutex mutex;
  static std::shared_ptr<const std::vector<SystemFont>> cache;
  {
    std::lock_guard lock(mutex);
    if (cache) return *cache;
  }
  // The scan runs without the lock, so a slow one does not block other callers. Two early callers
  // may therefore both scan; the check under the second lock keeps the first list stored, and both
  // return that one.
  auto faces = scan();
  if (!faces) return IpcError{ErrorKind::Io, faces.error()};
  auto list = std::make_shared<const std::vector<SystemFont>>(fold_font_faces(*faces));
  std::lock_guard lock(mutex);
  if (!cache) cache = std::move(list);
  return *cache;
}

}  // namespace vorin
