#include "commands/framework/arg_text_limit.hpp"

#include <string>
#include <vector>

namespace vorin {
namespace {

std::string size_text(std::size_t bytes) {
  constexpr std::size_t kKb = 1024;
  constexpr std::size_t kMb = 1024 * kKb;
  if (bytes % kMb == 0) return std::to_string(bytes / kMb) + " MB";
  if (bytes % kKb == 0) return std::to_string(bytes / kKb) + " KB";
  return std::to_string(bytes) + " bytes";
}

// Whether a text anywhere in the value (keys of objects included) is longer than
// the limit; walked with a stack of its own, as a value may nest without end.
bool holds_text_over(const nlohmann::json& value, std::size_t limit) {
  std::vector<const nlohmann::json*> pending{&value};
  while (!pending.empty()) {
    const nlohmann::json* at = pending.back();
    pending.pop_back();
    if (at->is_string()) {
      if (at->get_ref<const std::string&>().size() > limit) return true;
    } else if (at->is_object()) {
      for (auto it = at->begin(); it != at->end(); ++it) {
        if (it.key().size() > limit) return true;
        pending.push_back(&it.value());
      }
    } else if (at->is_array()) {
      for (const nlohmann::json& element : *at) pending.push_back(&element);
    }
  }
  return false;
}

}  // namespace

std::optional<AppError> arg_text_refusal(std::string_view key, const nlohmann::json& value, std::size_t limit) {
  if (!holds_text_over(value, limit)) return std::nullopt;
  const std::string named = "`" + std::string(key) + "`";
  const std::string how = value.is_string() ? " is longer than " : " holds a text longer than ";
  return AppError::invalid(named + how + size_text(limit));
}

}  // namespace vorin
