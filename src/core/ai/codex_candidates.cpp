/*
 * Turns the names found in scene memories into proposals for new codex entries. Each name is
 * folded to a comparison key, dropped if an entry or the dismissed list has that key, and
 * otherwise gathers its scenes and spellings. Names found in two or more scenes are ranked and cut
 * to the maximum, and each gets its commonest spelling and a snippet from its earliest scene.
 */
#include "core/ai/codex_candidates.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "base/utf8.hpp"
#include "core/ai/ai_orders.hpp"
#include "core/ai/dismissed_names.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/ai_scene_text.hpp"
#include "core/files/read_within_cap.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/collapse_white_space.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// What one name gathers over the scenes.
struct CandidateWork {
  std::vector<std::size_t> scenes;                    // view positions, ascending
  std::vector<std::pair<std::string, std::uint32_t>> forms;  // first-seen order
};

// The characters of a text, each as its own UTF-8 bytes.
std::vector<std::string_view> characters(std::string_view text) {
  // The views point into `text`, which must outlive them. A byte that does not decode becomes a
  // character of its own, so the loop always advances and the pieces joined together give the text
  // back.
  std::vector<std::string_view> out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    std::size_t len = decode_utf8(text, pos, c);
    if (len == 0) len = 1;
    out.push_back(text.substr(pos, len));
    pos += len;
  }
  return out;
}

// Lowering one character may give several code points. They stay one list element, so a position
// in the lowered list is also a position in the list of original characters.
std::string lower_char(std::string_view c) {
  if (c.size() == 1) {
    const char byte = c[0];
    return std::string(1, byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte);
  }
  return to_lower_full(c);
}

std::optional<std::size_t> find_lowered(const std::vector<std::string>& text, const std::vector<std::string>& name) {
  if (name.empty() || name.size() > text.size()) return std::nullopt;
  for (std::size_t s = 0; s + name.size() <= text.size(); ++s) {
    if (std::equal(name.begin(), name.end(), text.begin() + static_cast<std::ptrdiff_t>(s))) return s;
  }
  return std::nullopt;
}

// `forms` must not be empty. The strict comparison keeps the earlier spelling on a tie: with "Ana"
// and "ANA" seen twice each, the one met first wins.
const std::string& chosen_form(const CandidateWork& work) {
  const auto* best = &work.forms.front();
  for (const auto& form : work.forms) {
    if (form.second > best->second) best = &form;
  }
  return best->first;
}

}  // namespace

std::set<std::string, std::less<>> load_dismissed_names(ProjectFs& fs, const Path& root) {
  auto bytes = read_within_cap(fs, dismissed_names_path(root));
  if (!bytes) return {};
  auto record = read_dismissed(*bytes);
  if (!record) return {};
  return {record.value().names.begin(), record.value().names.end()};
}

std::string mention_snippet(std::string_view text, std::string_view name) {
  const std::string collapsed = collapse_white_space(text);
  const std::vector<std::string_view> chars = characters(collapsed);
  std::vector<std::string> lowered;
  lowered.reserve(chars.size());
  for (const auto c : chars) lowered.push_back(lower_char(c));
  std::vector<std::string> name_lowered;
  for (const auto c : characters(name)) name_lowered.push_back(lower_char(c));

  // Positions count characters, not bytes. For a 5-character name at 100 in a text of 300, s =
  // 100, e = 105, b = 40 and c = d = 200. A name that is not found leaves s and e at 0, so the
  // snippet starts at the beginning of the text.
  const auto found = find_lowered(lowered, name_lowered);
  const std::size_t n = chars.size();
  const std::size_t s = found.value_or(0);
  const std::size_t e = found ? s + name_lowered.size() : 0;
  const std::size_t b = s > 60 ? s - 60 : 0;
  const std::size_t c = b + 160;
  const std::size_t d = std::min(n, c);

  std::size_t start = b;
  if (s > 60) {
    // Moves the start past the first space before the name, so no partial word leads the snippet;
    // with no space there, the cut stays at b.
    for (std::size_t i = b; i < s; ++i) {
      if (chars[i] == " ") {
        start = i + 1;
        break;
      }
    }
  }
  std::size_t end = d;
  if (c < n) {
    // Backs up to the last space in the window, but not to one inside the name, since the search
    // stops at its end.
    for (std::size_t i = d; i > std::max(e, start); --i) {
      if (chars[i - 1] == " ") {
        end = i - 1;
        break;
      }
    }
  }
  std::string piece;
  for (std::size_t i = start; i < std::max(start, end); ++i) piece.append(chars[i]);
  std::string out = s > 60 ? "\xE2\x80\xA6" : "";
  out.append(trim_white_space(piece));
  if (c < n) out.append("\xE2\x80\xA6");
  return out;
}

std::vector<AiCodexCandidate> collect_codex_candidates(const AiProjectView& view, const SceneMemoryMap& usable,
                                                       const std::set<std::string, std::less<>>& dismissed) {
  std::set<std::string, std::less<>> known;
  for (const auto& entry : view.entries) {
    known.insert(fold_name(entry.title));
    for (const auto& alias : entry.aliases) known.insert(fold_name(alias));
    // Disabled aliases count as known too, so a name switched off on an entry is not proposed as a
    // new one.
    for (const auto& alias : entry.disabled_aliases) known.insert(fold_name(alias));
  }

  std::map<std::string, CandidateWork, std::less<>> work;
  for (std::size_t p = 0; p < view.scenes.size(); ++p) {
    const auto memory = usable.find(view.scenes[p].id);
    if (memory == usable.end()) continue;
    auto take = [&](const AiMemoryRef& ref) {
      if (ref.id || !ref.name) return;
      const std::string_view trimmed = trim_white_space(*ref.name);
      if (trimmed.empty()) return;
      std::string key = fold_name(trimmed);
      if (known.count(key) != 0 || dismissed.count(key) != 0) return;
      CandidateWork& name = work[std::move(key)];
      // Positions arrive in ascending order, so comparing with the last one keeps the scenes
      // distinct. A name listed twice in scene 3 and once in scene 5 gives scenes {3, 5} but three
      // counted spellings.
      if (name.scenes.empty() || name.scenes.back() != p) name.scenes.push_back(p);
      // Composed and decomposed accents become the same form here, so they are counted together.
      std::string form = to_nfc(trimmed);
      auto seen = std::find_if(name.forms.begin(), name.forms.end(), [&](const auto& f) { return f.first == form; });
      if (seen == name.forms.end()) {
        name.forms.emplace_back(std::move(form), 1);
      } else {
        ++seen->second;
      }
    };
    for (const auto& ref : memory->second.who) take(ref);
    for (const auto& ref : memory->second.where) take(ref);
  }

  struct Ranked {
    const std::string* key;
    const CandidateWork* work;
  };
  std::vector<Ranked> ranked;
  for (const auto& [key, name] : work) {
    if (name.scenes.size() >= 2) ranked.push_back({&key, &name});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return candidate_less(static_cast<std::uint32_t>(a.work->scenes.size()), *a.key,
                          static_cast<std::uint32_t>(b.work->scenes.size()), *b.key);
  });
  // Cutting after the sort is what keeps the best-ranked names.
  if (ranked.size() > kMaxCodexCandidates) ranked.resize(kMaxCodexCandidates);

  std::vector<AiCodexCandidate> out;
  out.reserve(ranked.size());
  for (const auto& candidate : ranked) {
    const std::string& name = chosen_form(*candidate.work);
    // The front position is the earliest scene. Its text may not contain the chosen spelling, and
    // the snippet then shows the opening of the scene.
    const std::string text = strip_marks(view.scenes[candidate.work->scenes.front()].text);
    out.push_back({name, static_cast<std::uint32_t>(candidate.work->scenes.size()), mention_snippet(text, name)});
  }
  return out;
}

}  // namespace vorin
