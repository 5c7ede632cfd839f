#pragma once
// The listening half of the tests' loopback servers: a socket on an IPv4 loopback address at
// a port the system picks, each accepted connection handed to the handler on a thread of
// its own and closed after it. The destructor stops accepting, tells the handlers to stop
// (`stopping`) and waits for them; an owner declares it last among its members, so that it
// goes first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorin::test {

// Sends every byte; false when the peer has gone.
bool send_all_bytes(int socket, std::string_view bytes);

class LoopbackListener {
 public:
  using Handler = std::function<void(int socket)>;

  LoopbackListener(const std::string& address, Handler handler);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  bool stopping() const { return stopping_.load(); }

 private:
  void accept_loop();

  Handler handler_;
  int socket_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;  // guards connections_
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace vorin::test
