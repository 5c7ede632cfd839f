/*
 * Serves scripted answers over real sockets: the listener calls serve for a connection, which
 * reads one request, records it, takes the front of the queue and sends it piece by piece. Tests
 * fill the queue and read the records while serve may be running, so the mutex guards the queue,
 * the requests and the count of closes. The scripted waits run in short steps that check
 * listener_.stopping(), so a long delay does not hold up destruction. A response must be queued
 * before its request has been read, or the client gets the 404.
 */
#include "support/scripted_http_server.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <cstring>

namespace vorin::test {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}


const char* default_reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

ScriptedResponse ScriptedResponse::ok(std::string body, std::string content_type) {
  ScriptedResponse response;
  // An empty content type leaves the header out altogether.
  if (!content_type.empty()) response.headers.emplace_back("Content-Type", std::move(content_type));
  response.body.push_back({std::chrono::milliseconds(0), std::move(body)});
  return response;
}

ScriptedResponse ScriptedResponse::redirect(int status, std::string location) {
  ScriptedResponse response = with_status(status);
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

ScriptedResponse ScriptedResponse::with_status(int status, std::string reason) {
  ScriptedResponse response;
  response.status = status;
  response.reason = reason.empty() ? default_reason(status) : std::move(reason);
  return response;
}

// With no head and no pieces, serve goes straight on to holding the connection open.
ScriptedResponse ScriptedResponse::silent(std::chrono::milliseconds hold) {
  ScriptedResponse response;
  response.send_head = false;
  response.hold_open = hold;
  return response;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  const std::string wanted = lower(name);
  for (const auto& [key, value] : headers) {
    if (lower(key) == wanted) return value;
  }
  return std::nullopt;
}

// The listener is the last member to be constructed, so the mutex and the queue exist before a
// connection can reach serve.
ScriptedHttpServer::ScriptedHttpServer(std::string address)
    : address_(std::move(address)), listener_(address_, [this](int socket) { serve(socket); }) {}

ScriptedHttpServer::~ScriptedHttpServer() = default;

std::string ScriptedHttpServer::url(std::string_view path) const {
  return "http://" + address_ + ":" + std::to_string(listener_.port()) + std::string(path);
}

void ScriptedHttpServer::enqueue(ScriptedResponse response) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(response));
}

// Answers a copy made under the lock, so the caller can walk it while further requests arrive.
std::vector<RecordedRequest> ScriptedHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t ScriptedHttpServer::request_count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// Sleeps in steps of at most 5 ms and answers false once the listener is stopping, which makes
// serve give up the connection. A zero duration skips the loop and only checks for the stop.
bool ScriptedHttpServer::sleep_unless_stopped(std::chrono::milliseconds duration) const {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    if (listener_.stopping()) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(5), end - std::chrono::steady_clock::now()));
  }
  return !listener_.stopping();
}

bool ScriptedHttpServer::hold_until_peer_closes(int socket, std::chrono::milliseconds duration) const {
  const auto end = std::chrono::steady_clock::now() + duration;
  char byte = 0;
  while (std::chrono::steady_clock::now() < end && !listener_.stopping()) {
    pollfd waiting{socket, POLLIN, 0};
    if (::poll(&waiting, 1, 5) <= 0) continue;
    // A readable socket may also hold more data from the client; that byte is thrown away and the
    // wait goes on.
    if (::recv(socket, &byte, 1, MSG_DONTWAIT) <= 0) return false;  // the client closed or reset
  }
  return true;
}

std::size_t ScriptedHttpServer::peer_closes() const {
  std::lock_guard lock(mutex_);
  return peer_closes_;
}

void ScriptedHttpServer::serve(int socket) {
  // The request: head up to the blank line, then a body of its Content-Length.
  std::string data;
  std::size_t head_end = std::string::npos;
  char buffer[16384];
  while (head_end == std::string::npos) {
    pollfd waiting{socket, POLLIN, 0};
    if (listener_.stopping()) return;
    // The short timeout brings the loop back to the stop check even when the client sends nothing.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    data.append(buffer, static_cast<std::size_t>(got));
    // The search covers everything received so far, so a blank line split between two reads is
    // still found.
    head_end = data.find("\r\n\r\n");
  }
  RecordedRequest request;
  // This view points into data, which must stay unchanged while the lines are parsed; later reads
  // append to request.body instead.
  std::string_view head(data.data(), head_end);
  const std::size_t line_end = head.find("\r\n");
  const std::string_view request_line = head.substr(0, line_end);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the target is the
  // two characters from 4, "/a".
  const std::size_t space = request_line.find(' ');
  const std::size_t second = request_line.find(' ', space + 1);
  request.method = std::string(request_line.substr(0, space));
  request.target = std::string(request_line.substr(space + 1, second - space - 1));
  // A head of just the request line has no line break in it, so the header loop is skipped.
  std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
  std::size_t content_length = 0;
  while (at < head.size()) {
    std::size_t next = head.find("\r\n", at);
    if (next == std::string_view::npos) next = head.size();
    const std::string_view line = head.substr(at, next - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
      if (lower(trim(line.substr(0, colon))) == "content-length")
        content_length = std::strtoul(std::string(trim(line.substr(colon + 1))).c_str(), nullptr, 10);
    }
    at = next + 2;
  }
  // Skips the four bytes of the blank line; whatever was read past them is already the start of
  // the body.
  request.body = data.substr(head_end + 4);
  while (request.body.size() < content_length && !listener_.stopping()) {
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }

  ScriptedResponse response = ScriptedResponse::with_status(404);
  {
    std::lock_guard lock(mutex_);
    // Recorded before anything is sent, so a client that has its answer can count on finding the
    // request in requests().
    requests_.push_back(std::move(request));
    if (!queue_.empty()) {
      response = std::move(queue_.front());
      queue_.pop_front();
    }
  }
  // The wait comes after the lock is released; otherwise a delayed response would block enqueue
  // and requests().
  if (!sleep_unless_stopped(response.delay)) return;
  if (response.send_head) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    bool length_given = false;
    for (const auto& [key, value] : response.headers) {
      out += key + ": " + value + "\r\n";
      // A scripted length or transfer encoding wins, so no second, contradicting length is added
      // below.
      length_given = length_given || lower(key) == "content-length" || lower(key) == "transfer-encoding";
    }
    if (response.announce_length && !length_given) {
      std::uint64_t total = 0;
      for (const ScriptedPiece& piece : response.body) total += piece.bytes.size();
      // The announced length may differ from what is sent: 100 announced with 40 bytes in the
      // pieces gives a body cut short by the close.
      out += "Content-Length: " + std::to_string(response.announced_length.value_or(total)) + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    if (!send_all_bytes(socket, out)) return;
  }
  for (const ScriptedPiece& piece : response.body) {
    if (!sleep_unless_stopped(piece.delay)) return;
    if (!send_all_bytes(socket, piece.bytes)) return;
  }
  // With hold_open at zero this answers true at once, so a close is counted only when it is
  // noticed during a hold.
  if (!hold_until_peer_closes(socket, response.hold_open)) {
    std::lock_guard lock(mutex_);
    ++peer_closes_;
    return;
  }
  ::shutdown(socket, SHUT_WR);
}

}  // namespace vorin::test
