#pragma once
// A model server on this computer answering as Ollama does: the text streamed as one JSON
// object a line, then the end line with the token counts.

#include <string>

#include <nlohmann/json.hpp>

#include "support/scripted_http_server.hpp"

namespace vorin::test {

inline ScriptedResponse local_model_answer(const std::string& text) {
  const nlohmann::json piece = {{"message", {{"content", text}}}, {"done", false}};
  const nlohmann::json end = {
      {"message", {{"content", ""}}}, {"done", true}, {"prompt_eval_count", 40}, {"eval_count", 9}};
  ScriptedResponse response = ScriptedResponse::ok(piece.dump() + "\n" + end.dump() + "\n", "application/x-ndjson");
  response.announce_length = false;
  return response;
}

// What the server says a model can do, asked once before a model's first call.
inline ScriptedResponse local_model_details() {
  return ScriptedResponse::ok(R"({"capabilities":["completion"]})", "application/json");
}

}  // namespace vorin::test
