/*
 * Plays the browser's part in a sign-in over plain loopback sockets. FakeBrowser::open has the
 * script turn the URL into requests, finds the port in the URL's callback_url unless `port` is
 * set, and sends the requests one after another on a new thread, which stores each answer under
 * the mutex. Calling answers() waits for those threads, so it is called once the sign-in has been
 * opened.
 */
#include "support/loopback_browser.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

#include "core/ai/oauth_query.hpp"

namespace vorin::test {

std::string raw_http_exchange(std::uint16_t port, const RawExchange& exchange) {
  const bool v6 = exchange.family == LoopbackFamily::ipv6;
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  // The limit holds for each single send or receive, not for the whole exchange; a server silent
  // for 5 seconds ends the reading, and what came before is kept.
  const timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  int connected = -1;
  if (v6) {
    sockaddr_in6 where{};
    where.sin6_family = AF_INET6;
    where.sin6_addr = in6addr_loopback;
    where.sin6_port = htons(port);
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where);
  } else {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = htons(port);
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where);
  }
  std::string answer;
  if (connected == 0) {
    std::this_thread::sleep_for(exchange.hold_before);
    std::string_view rest = exchange.bytes;
    while (!rest.empty()) {
      // With piece = 4, ten bytes are offered as 4, 4 and 2, with a pause between them but none
      // after the last.
      const std::size_t size = exchange.piece == 0 ? rest.size() : std::min(rest.size(), exchange.piece);
      const ssize_t sent = ::send(fd, rest.data(), size, MSG_NOSIGNAL);
      // A failed send ends only the sending: the server may have answered early, so the answer is
      // still read. MSG_NOSIGNAL keeps a closed peer from ending the process with SIGPIPE.
      if (sent <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(sent));
      if (!rest.empty()) std::this_thread::sleep_for(exchange.between_pieces);
    }
    // The server sees the end of the request while the other direction stays open for its answer.
    if (exchange.close_sending) ::shutdown(fd, SHUT_WR);
    std::this_thread::sleep_for(exchange.wait_before_reading);
    char block[4096];
    while (true) {
      const ssize_t n = ::recv(fd, block, sizeof block, 0);
      if (n <= 0) break;
      answer.append(block, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

std::string get_request(std::string_view target) {
  return "GET " + std::string(target) + " HTTP/1.1\r\nHost: localhost\r\nAccept: */*\r\n\r\n";
}

std::uint16_t port_of(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t colon = url.find(':', scheme + 3);
  if (scheme == std::string_view::npos || colon == std::string_view::npos) return 0;
  return static_cast<std::uint16_t>(std::stoi(std::string(url.substr(colon + 1))));
}

std::string url_query_value(std::string_view url, std::string_view key) {
  const std::size_t question = url.find('?');
  if (question == std::string_view::npos) return {};
  return find_query_value(parse_query(url.substr(question + 1)), key).value_or("");
}

// The threads use this object's members and a joinable std::thread may not be destroyed, so they
// are waited for here.
FakeBrowser::~FakeBrowser() {
  for (std::thread& thread : threads_) thread.join();
}

void FakeBrowser::open(const std::string& url) {
  // The script and `port` run on the caller's thread before the lock is taken, so they may call
  // opened().
  std::vector<RawExchange> requests = script_(url);
  const std::uint16_t to = port ? port(url) : port_of(url_query_value(url, "callback_url"));
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  threads_.emplace_back([this, to, requests = std::move(requests)] {
    for (const RawExchange& request : requests) {
      std::string answer = raw_http_exchange(to, request);
      std::lock_guard inner(mutex_);
      answers_.push_back(std::move(answer));
    }
  });
}

std::vector<std::string> FakeBrowser::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<std::string> FakeBrowser::answers() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    // The threads are moved out and joined without the lock, because they need it to store their
    // answers. This also keeps the destructor from joining them again.
    running.swap(threads_);
  }
  for (std::thread& thread : running) thread.join();
  std::lock_guard lock(mutex_);
  return answers_;
}

// Content-Length counts the body, 9 for "not found" and 15 for the text below, so the two must
// change together.
const std::string listener_not_found =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nCache-Control: no-store\r\n"
    "Connection: close\r\n\r\nnot found";
const std::string listener_unknown_signin =
    "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 15\r\nCache-Control: no-store\r\n"
    "Connection: close\r\n\r\nunknown sign-in";

// `query` is added as it stands and must bring its own "?". A callback without "/auth/callback"
// makes substr throw std::out_of_range.
std::string callback_target(const std::string& url, const std::string& query) {
  const std::string callback = url_query_value(url, "callback_url");
  return callback.substr(callback.find("/auth/callback")) + query;
}

}  // namespace vorin::test
