/*
 * Checks check_citations, which replaces source markers in an assistant's answer, such as [S1
 * "boats"], with plain numbers and lists what each number cites. A table of answers runs against
 * one fixed set of scenes: the labels turn a marker's number into a scene id, and the finder looks
 * up the quoted words in that scene. Offsets are UTF-16 units, so one scene opens with an emoji to
 * tell them apart from byte positions.
 */
#include "core/ai/ai_citations.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/unicode/utf16_offsets.hpp"

namespace vorin {
namespace {

// Scenes by id; a quote is found where it stands exactly, positions in UTF-16.
CiteQuoteFinder finder_over(const std::map<std::string, std::string, std::less<>>& scenes) {
  // The lambda keeps a reference to the map, so the map must outlive the finder. An unknown scene
  // id and a quote that does not occur give the same empty answer.
  return [&scenes](std::string_view doc, std::string_view quote) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
    const auto scene = scenes.find(doc);
    if (scene == scenes.end()) return std::nullopt;
    const std::size_t at = scene->second.find(quote);
    if (at == std::string::npos) return std::nullopt;
    // The search works in bytes and both ends are converted afterwards. In s2, "Mara" starts at
    // byte 5 (four for the emoji, one for the space), which is UTF-16 offset 3; the end is
    // exclusive, so the pair is 3 and 7.
    return std::pair{static_cast<std::uint32_t>(*utf16_offset_of_byte(scene->second, at)),
                     static_cast<std::uint32_t>(*utf16_offset_of_byte(scene->second, at + quote.size()))};
  };
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not see into an unnamed
// namespace. That is why the unnamed namespace is closed before it and opened again after it.
void PrintTo(const AiCite& cite, std::ostream* out) {
  *out << "{" << cite.doc << " \"" << cite.quote << "\" " << (cite.start ? std::to_string(*cite.start) : "null") << ".."
       << (cite.end ? std::to_string(*cite.end) : "null") << (cite.found ? " found" : "") << "}";
}

namespace {

AiCite cite(std::string doc, std::string quote, std::optional<std::uint32_t> start = std::nullopt,
            std::optional<std::uint32_t> end = std::nullopt) {
  // Without a start the cite counts as not found, so a bare label and a quote missing from its
  // scene are both written without offsets.
  const bool found = start.has_value();
  return AiCite{std::move(doc), start, end, std::move(quote), found};
}

TEST(Citations, MarkersBecomeNumbers) {
  const std::map<std::string, std::string, std::less<>> scenes = {
      {"s1", "The boats came in at dawn."},
      {"s2", "\xF0\x9F\x98\x80 Mara sang by the sea."},  // an emoji first: two UTF-16 units
      {"s3", "Nothing here."},
  };
  // Labels count from one: S1 is the first entry. S4 leads to "gone", which has no scene, so its
  // cite stays but is not found; S5 is past the end, so its marker is dropped.
  const std::vector<std::string> labels = {"s1", "s2", "s3", "gone"};
  struct Case {
    const char* what;
    std::string answer;
    std::string text;
    std::vector<AiCite> cites;
  };
  // Numbers follow first appearance, and a cite is the same only when scene and words both match.
  // A dropped marker takes the space before it along, so "It [S9] rained." becomes "It rained.",
  // while text that does not have the form of a marker stays untouched.
  const std::vector<Case> cases = {
      {"no marker", "  Plain answer.\n", "Plain answer.", {}},
      {"a bare label", "Dawn [S1].", "Dawn [1].", {cite("s1", "")}},
      {"quoted words", R"(Dawn [S1: "came in"].)", "Dawn [1].", {cite("s1", "came in", 10, 17)}},
      {"same scene and words twice", R"(A [S1 "boats"] and B [S1, "boats"].)", "A [1] and B [1].",
       {cite("s1", "boats", 4, 9)}},
      {"same scene, other words", R"(A [S1 "boats"] and B [S1 "dawn"].)", "A [1] and B [2].",
       {cite("s1", "boats", 4, 9), cite("s1", "dawn", 21, 25)}},
      {"a bare label and a quote are two cites", R"([S1] then [S1 "dawn"] then [S1])", "[1] then [2] then [1]",
       {cite("s1", ""), cite("s1", "dawn", 21, 25)}},
      {"a label out of range before a full stop", "It rained [S9].", "It rained.", {}},
      {"a label out of range between words", "It [S9] rained.", "It rained.", {}},
      {"label zero", "It [S0] rained.", "It rained.", {}},
      {"a label past the scenes", "It [S5], rained.", "It, rained.", {}},
      {"seven digits is no marker", "It [S1234567] rained.", "It [S1234567] rained.", {}},
      {"guillemets", "She sang [S2: \xC2\xAB" "by the sea\xC2\xBB].", "She sang [1].", {cite("s2", "by the sea", 13, 23)}},
      {"curly and low quotes mixed", "She sang [S2 \xE2\x80\x9E" "Mara sang\xE2\x80\x9C].", "She sang [1].",
       {cite("s2", "Mara sang", 3, 12)}},
      {"a quote with spaces trimmed", R"([S2: "  Mara  "])", "[1]", {cite("s2", "Mara", 3, 7)}},
      {"a quote not in the scene", R"([S3: "the sea"])", "[1]", {cite("s3", "the sea")}},
      {"a scene no longer in the view", R"([S4: "anything"])", "[1]", {cite("gone", "anything")}},
      {"lower-case s, single quotes, unquoted words stay text", "[s1] [S1 'dawn'] [S1: dawn]",
       "[s1] [S1 'dawn'] [S1: dawn]", {}},
      {"digits of another script make the label invalid", "It [S\xD9\xA1] rained.", "It rained.", {}},
      {"a quote may not span lines", "[S1: \"came\nin\"]", "[S1: \"came\nin\"]", {}},
      {"astral characters in the answer", "\xF0\x9F\x8C\x8A [S2 \"sea\"] \xF0\x9F\x8C\x8A",
       "\xF0\x9F\x8C\x8A [1] \xF0\x9F\x8C\x8A", {cite("s2", "sea", 20, 23)}},
      {"invalid bytes around markers", "\xFF [S1] \xFE", "\xFF [1] \xFE", {cite("s1", "")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckedAnswer checked = check_citations(c.answer, labels, finder_over(scenes));
    EXPECT_EQ(checked.text, c.text);
    EXPECT_EQ(checked.cites, c.cites);
  }
}

}  // namespace
}  // namespace vorin
