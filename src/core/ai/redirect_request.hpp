#pragma once
// One request on the sign-in listener and its answer. A connection carries
// one request: its head is read until "\r\n\r\n", the peer's close, a read
// failure or time-out, or more than `redirect_head_cap` bytes, and then
// parsed from what was read. Only "GET <target>" is a request we answer with
// anything but "bad request".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

inline constexpr std::size_t redirect_head_cap = 16383;   // read on past this: no
inline constexpr std::size_t redirect_read_block = 1024;  // bytes asked of one read

// The page the browser shows once the sign-in has its redirect.
extern const std::string_view signin_done_page;

// Whether the head read so far is all that is read.
bool redirect_head_done(std::string_view buffer);

// The target of a "GET <target> ..." first line, or none.
std::optional<std::string> redirect_target(std::string_view head);

// The whole answer: status line, the four headers, the body.
std::string http_response_bytes(std::uint16_t status, std::string_view content_type, std::string_view body);

// Writes the answer on a connection (blocking, a few seconds at most);
// write failures are ignored.
void write_http_response(int connection, std::uint16_t status, std::string_view content_type, std::string_view body);

}  // namespace vorin
