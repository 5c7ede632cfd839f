#pragma once
// One HTTP exchange of the assistant as it is handed to the transport.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorin {

using AiHeaderList = std::vector<std::pair<std::string, std::string>>;
using AiFormFields = std::vector<std::pair<std::string, std::string>>;

struct AiHttpRequest {
  std::string url;
  AiHeaderList headers;  // lower-case names, sent in this order
  // No body, a JSON body (its objects keep their keys in byte order and are
  // written so), or form fields sent form-encoded.
  std::variant<std::monostate, nlohmann::json, AiFormFields> body;
  bool post = false;
};

}  // namespace vorin
