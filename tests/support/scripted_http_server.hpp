#pragma once
// A scripted HTTP/1.1 server on a loopback address for network tests: it answers each
// request with the next queued response (status, headers, body pieces with delays; a
// response with no head at all; a connection closed before the body's end) and records
// every request it reads. One request per connection; the server closes after answering.
// Without a queued response it answers 404.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/loopback_listener.hpp"

namespace vorin::test {

struct ScriptedPiece {
  std::chrono::milliseconds delay{0};  // waited before the piece is sent
  std::string bytes;
};

struct ScriptedResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<ScriptedPiece> body;
  // Waited before anything is sent.
  std::chrono::milliseconds delay{0};
  // Content-Length: the body's length unless given (or unless a header names it already).
  std::optional<std::uint64_t> announced_length;
  bool announce_length = true;
  // False: no status line or headers, only the pieces (raw bytes), then the close.
  bool send_head = true;
  // Held open this long after the last piece before the close (a server that stalls), or
  // until the client closes.
  std::chrono::milliseconds hold_open{0};

  static ScriptedResponse ok(std::string body, std::string content_type = "text/html; charset=utf-8");
  static ScriptedResponse redirect(int status, std::string location);
  static ScriptedResponse with_status(int status, std::string reason = "");
  // Says nothing for `hold`, then closes.
  static ScriptedResponse silent(std::chrono::milliseconds hold);
};

struct RecordedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The first header of that name (any ASCII case).
  std::optional<std::string> header(std::string_view name) const;
};

class ScriptedHttpServer {
 public:
  // Listens on `address` (an IPv4 loopback address) at a port the system picks.
  explicit ScriptedHttpServer(std::string address = "127.0.0.1");
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  std::uint16_t port() const { return listener_.port(); }
  const std::string& address() const { return address_; }
  // "http://<address>:<port>" + path.
  std::string url(std::string_view path = "/") const;

  void enqueue(ScriptedResponse response);
  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;
  // Responses whose client closed the connection while it was held open.
  std::size_t peer_closes() const;

 private:
  void serve(int socket);
  bool sleep_unless_stopped(std::chrono::milliseconds duration) const;
  // False when the client closes the connection first.
  bool hold_until_peer_closes(int socket, std::chrono::milliseconds duration) const;

  std::string address_;
  mutable std::mutex mutex_;
  std::deque<ScriptedResponse> queue_;
  std::vector<RecordedRequest> requests_;
  std::size_t peer_closes_ = 0;
  LoopbackListener listener_;  // last: it stops and joins the connections first
};

}  // namespace vorin::test
