/*
 * Draws random ids and redraws while a caller's test reports them as taken. The plot variant is
 * the same loop with a test over two sets; neither set is changed, so the caller must record the
 * new id itself.
 */
#include "core/values/object_id.hpp"

#include "core/text/id_chars.hpp"
#include "platform/random/random.hpp"

namespace vorin {

std::string new_object_id() {
  std::string id;
  id.reserve(kObjectIdLength);
  // The first character comes from the 22 letters and the other seven from 32 characters, about
  // 756 billion ids.
  id.push_back(kIdFirstChars[random_below(static_cast<std::uint32_t>(kIdFirstChars.size()))]);
  while (id.size() < kObjectIdLength)
    id.push_back(kIdChars[random_below(static_cast<std::uint32_t>(kIdChars.size()))]);
  return id;
}

std::string new_object_id(const std::function<bool(std::string_view)>& is_taken) {
  for (;;) {
    std::string id = new_object_id();
    // An empty function counts as no test, and the first draw is returned.
    if (!is_taken || !is_taken(id)) return id;
  }
}

std::string new_object_id_plot(const std::set<std::string, std::less<>>& in_use,
                               const std::set<std::string, std::less<>>& issued) {
  return new_object_id([&](std::string_view id) { return in_use.contains(id) || issued.contains(id); });
}

bool is_safe_id(std::string_view text) { return !text.empty() && text.size() <= 64 && !skip_id_chars(text); }

}  // namespace vorin
