/*
 * Turns sign-in refusals, granted scopes and storage errors into short codes, yes-or-no answers
 * and assistant errors, without throwing on malformed JSON.
 */
#include "core/ai/chatgpt_account_words.hpp"

#include <nlohmann/json.hpp>

#include "core/ai/ai_error_classes.hpp"

namespace vorin {

std::optional<std::string> oauth_error_code(std::string_view body) {
  const nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  if (value.is_object() && value.contains("error")) {
    const nlohmann::json& error = value["error"];
    if (error.is_string()) return error.get<std::string>();
    if (!error.is_null()) {
      if (std::optional<std::string> code = provider_error_code(error)) return code;
    }
    // Erasing "error" from a copy makes the second look read just the outer fields.
    nlohmann::json rest = value;  // the body's own code, beside an "error" that had none
    rest.erase("error");
    return provider_error_code(rest);
  }
  return provider_error_code(value);
}

bool scope_grants(std::string_view scope, std::string_view name) {
  while (true) {
    const std::size_t cut = scope.find_first_of(" +");
    // Without a separator `cut` is npos and the whole rest is compared, so the last part is
    // checked before giving up. Parts must match entirely: in "openid+email", "mail" is not found.
    if (scope.substr(0, cut) == name) return true;
    if (cut == std::string_view::npos) return false;
    scope.remove_prefix(cut + 1);
  }
}

std::string_view store_error_word(const AppError& error) {
  switch (error.kind()) {
    case ErrorKind::Invalid: return "invalid";
    case ErrorKind::Busy: return "busy";
    case ErrorKind::Io: return "io";
    default: return "error";
  }
}

AiError keystore_failure(const AppError& error) {
  return ai_error(AiFailure::unavailable, std::string(store_error_word(error)));
}

}  // namespace vorin
