/*
 * Builds a definition's mapping on a copy of the stored one, clearing type, name and options first
 * so that a removed name or the options of a former choice do not linger.
 */
#include "core/collections/field_def_object.hpp"

namespace vorin {

nlohmann::json field_def_object(std::string_view type_word, const std::optional<std::string>& name,
                                const std::vector<std::string>& options, const nlohmann::json* stored) {
  nlohmann::json out = (stored != nullptr && stored->is_object()) ? *stored : nlohmann::json::object();
  out.erase("type");
  out.erase("name");
  out.erase("options");
  out["type"] = std::string(type_word);
  if (name) out["name"] = *name;
  if (type_word == "choice") out["options"] = options;
  return out;
}

}  // namespace vorin
