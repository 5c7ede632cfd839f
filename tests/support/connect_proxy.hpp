#pragma once
// A forward proxy on 127.0.0.1 for tests of HTTPS clients behind a proxy: it answers each
// CONNECT with "200 Connection established" and a header of its own ("X-Proxy: tunnel"),
// then carries the bytes both ways to one fixed loopback port, whatever host was asked for.
// It records the targets it was asked to connect to.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_listener.hpp"

namespace vorin::test {

class ConnectProxy {
 public:
  explicit ConnectProxy(std::uint16_t tunnel_port);
  ~ConnectProxy();
  ConnectProxy(const ConnectProxy&) = delete;
  ConnectProxy& operator=(const ConnectProxy&) = delete;

  // "http://127.0.0.1:<port>", as proxy variables name it.
  std::string url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }
  std::vector<std::string> targets() const;

 private:
  void tunnel(int client);

  std::uint16_t tunnel_port_;
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  LoopbackListener listener_;  // last: it stops and joins the tunnels first
};

}  // namespace vorin::test
