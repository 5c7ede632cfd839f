// What a local program may send the sign-in listener, on arbitrary bytes: the head's target
// and its query read without a crash, every decoded key and value valid UTF-8, and the
// answer's announced length the body's own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "core/ai/oauth_query.hpp"
#include "core/ai/redirect_request.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)redirect_head_done(bytes);
  const std::optional<std::string> target = redirect_target(bytes);
  if (target && !is_valid_utf8(*target)) __builtin_trap();
  const std::string_view query = target && target->find('?') != std::string::npos
                                     ? std::string_view(*target).substr(target->find('?') + 1)
                                     : bytes;
  for (const auto& [key, value] : parse_query(query)) {
    if (!is_valid_utf8(key) || !is_valid_utf8(value)) __builtin_trap();
  }
  const std::string answer = http_response_bytes(400, "text/plain", bytes);
  if (answer.find("Content-Length: " + std::to_string(size) + "\r\n") == std::string::npos) __builtin_trap();
  return 0;
}
