#pragma once
// A stand-in for the browser of a sign-in test: raw requests to a loopback
// port (each on its own connection, read until the server closes), and an
// opener that, handed the sign-in's URL, sends a scripted series of requests
// from a thread of its own and keeps every answer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorin::test {

enum class LoopbackFamily { ipv4, ipv6 };

struct RawExchange {
  std::string bytes;                        // sent as they are
  std::chrono::milliseconds hold_before{0};  // waited before anything is sent
  bool close_sending = true;                // shut the sending side after the bytes
  LoopbackFamily family = LoopbackFamily::ipv4;
  std::size_t piece = 0;                    // sent this many bytes at a time (0: all at once)
  std::chrono::milliseconds between_pieces{0};
  std::chrono::milliseconds wait_before_reading{0};  // a client busy elsewhere before it reads
};

// What the server answered before it closed; empty when nothing could be
// connected or read within a few seconds.
std::string raw_http_exchange(std::uint16_t port, const RawExchange& exchange);

// "GET <target> HTTP/1.1" with a Host header and the blank line.
std::string get_request(std::string_view target);

// The port of a "http://localhost:P/..." or "http://127.0.0.1:P/..." address.
std::uint16_t port_of(std::string_view url);

class FakeBrowser {
 public:
  // Builds the requests from the URL the sign-in opened.
  using Script = std::function<std::vector<RawExchange>(const std::string& url)>;
  explicit FakeBrowser(Script script) : script_(std::move(script)) {}
  ~FakeBrowser();
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;

  // The opener handed to the sign-in: records the URL, starts the requests.
  // `port` gives where they go: the callback's port unless set.
  std::function<std::uint16_t(const std::string& url)> port = nullptr;
  void open(const std::string& url);

  std::vector<std::string> opened() const;
  // The answers in request order, once every request was answered.
  std::vector<std::string> answers();

 private:
  Script script_;
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::vector<std::string> answers_;
  std::vector<std::thread> threads_;
};

// A query value of a URL, percent-decoded, or "" when the URL has none.
std::string url_query_value(std::string_view url, std::string_view key);

// The sign-in listener's answers, byte for byte: to a request that is not a
// callback, and to the callback of another sign-in.
extern const std::string listener_not_found;
extern const std::string listener_unknown_signin;

// The path of the callback that the sign-in's URL names, followed by `query`.
std::string callback_target(const std::string& url, const std::string& query);

}  // namespace vorin::test
