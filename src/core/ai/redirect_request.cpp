/*
 * Parses the head of a single HTTP request and sends the answer to it over a socket.
 * redirect_head_done tells when to stop reading, redirect_target takes the target out of what was
 * read, and write_http_response sends the bytes that http_response_bytes puts together.
 */
#include "core/ai/redirect_request.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include "base/utf8.hpp"

namespace vorin {

const std::string_view signin_done_page =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Vorin</title></head>"
    "<body style=\"font-family:system-ui,sans-serif;margin:3rem\"><p>You can close this tab and return to Vorin.</p>"
    "<p lang=\"id\">Kamu bisa menutup tab ini dan kembali ke Vorin.</p></body></html>";

// The cap itself is still allowed: 16383 bytes without a blank line ask for more, 16384 end the
// reading.
bool redirect_head_done(std::string_view buffer) {
  return buffer.size() > redirect_head_cap || buffer.find("\r\n\r\n") != std::string_view::npos;
}

std::optional<std::string> redirect_target(std::string_view head) {
  // The views below point into this local text, so the target is returned as a string of its own.
  const std::string text = lossy_utf8(head);
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  std::string_view line(text.data(), newline);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos || line.substr(0, space) != "GET") return std::nullopt;
  const std::string_view rest = line.substr(space + 1);
  // A missing second space gives npos, which takes the rest of the line: "GET /a" and "GET /a
  // HTTP/1.1" both give "/a".
  return std::string(rest.substr(0, rest.find(' ')));
}

std::string http_response_bytes(std::uint16_t status, std::string_view content_type, std::string_view body) {
  const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: ";
  out.append(content_type);
  out += "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  out.append(body);
  return out;
}

void write_http_response(int connection, std::uint16_t status, std::string_view content_type, std::string_view body) {
  const std::string bytes = http_response_bytes(status, content_type, body);
  const int flags = ::fcntl(connection, F_GETFL);
  // In non-blocking mode a full send buffer would fail at once and cut the answer short; blocking,
  // each send waits up to the two seconds set next.
  if (flags >= 0) ::fcntl(connection, F_SETFL, flags & ~O_NONBLOCK);
  const timeval limit{2, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a connection closed by the peer an error return instead of a SIGPIPE,
    // which by default ends the process. A send may take only part of the bytes, hence the loop.
    const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace vorin
