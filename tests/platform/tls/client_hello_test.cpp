// What a handle from the one factory offers: a plain listener on 127.0.0.1 reads the first
// TLS record the client sends and takes its ClientHello apart.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/http/https_handle.hpp"

namespace vorin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A big-endian cursor over bytes it does not own, so the vector must outlive it. A read past the
// end sets `failed`, which nothing clears, and gives 0 or an empty vector. A caller can therefore
// make a whole run of reads and test the flag once at the end.
struct Reader {
  const Bytes& bytes;
  std::size_t at = 0;
  bool failed = false;

  // Each byte pushes the earlier ones up by eight bits: 0x04, 0xC0 gives (4 << 8) | 0xC0 = 1,216.
  // A number cut short gives 0, and the bytes it did have stay consumed.
  std::uint32_t number(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      if (at >= bytes.size()) {
        failed = true;
        return 0;
      }
      value = (value << 8) | bytes[at++];
    }
    return value;
  }
  // Takes all of `size` or nothing: on failure the cursor stays where it was.
  Bytes take(std::size_t size) {
    if (at + size > bytes.size()) {
      failed = true;
      return {};
    }
    Bytes out(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    at += size;
    return out;
  }
};

// The ClientHello's extensions by type, from the handshake message.
std::map<std::uint32_t, Bytes> client_hello_extensions(const Bytes& handshake) {
  Reader r{handshake};
  EXPECT_EQ(r.number(1), 1u);  // client_hello
  // The message length is passed over, since read_client_hello returns only once that many bytes
  // are there.
  r.number(3);
  r.number(2);                  // legacy version
  r.take(32);                   // random
  r.take(r.number(1));          // session id
  r.take(r.number(2));          // cipher suites
  r.take(r.number(1));          // compression methods
  Bytes all = r.take(r.number(2));
  std::map<std::uint32_t, Bytes> extensions;
  Reader e{all};
  // Stops at the first entry cut short; going on from there would read the inside of an extension
  // as a type.
  while (!e.failed && e.at < all.size()) {
    std::uint32_t type = e.number(2);
    extensions[type] = e.take(e.number(2));
  }
  EXPECT_FALSE(r.failed || e.failed);
  return extensions;
}

// Reads TLS records from `connection` until one whole handshake message has arrived.
Bytes read_client_hello(int connection) {
  Bytes stream, handshake;
  char buffer[4096];
  while (true) {
    pollfd waiting{connection, POLLIN, 0};
    // Five seconds without data gives an empty result, as do a closed connection and a read error;
    // the test then fails on it instead of hanging.
    if (poll(&waiting, 1, 5000) <= 0) return {};
    ssize_t got = read(connection, buffer, sizeof(buffer));
    if (got <= 0) return {};
    stream.insert(stream.end(), buffer, buffer + got);
    // Records: type 22 (handshake), version, length.
    handshake.clear();
    std::size_t at = 0;
    while (at + 5 <= stream.size()) {
      std::size_t length = (stream[at + 3] << 8) | stream[at + 4];
      // The tail of this record is still on its way: leave the loop and read more.
      if (at + 5 + length > stream.size()) break;
      handshake.insert(handshake.end(), stream.begin() + static_cast<long>(at + 5),
                       stream.begin() + static_cast<long>(at + 5 + length));
      at += 5 + length;
    }
    if (handshake.size() >= 4) {
      // One type byte, then a three-byte length. The message may be spread over several records,
      // which is why the payloads are joined before this check.
      std::size_t length = (handshake[1] << 16) | (handshake[2] << 8) | handshake[3];
      if (handshake.size() >= 4 + length) return handshake;
    }
  }
}

TEST(ClientHello, OffersTheHybridGroupFirstWithItsShare) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  // The port was left 0, so bind picked a free one; getsockname fetches it for the URL.
  socklen_t length = sizeof(address);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  HttpsClientOptions options;
  options.use_system_proxy = false;
  auto handle = new_https_handle(options);
  ASSERT_TRUE(handle.ok());
  curl_easy_setopt(handle->get(), CURLOPT_URL, url.c_str());
  // curl_easy_perform blocks for the whole transfer, so it gets its own thread while this one
  // plays the server.
  std::thread client([&] { curl_easy_perform(handle->get()); });

  pollfd waiting{listener, POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 5000), 1);
  int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Bytes hello = read_client_hello(connection);
  // Closed before the join: no ServerHello will come, and the closed connection is what ends the
  // client's transfer.
  close(connection);
  client.join();
  close(listener);
  ASSERT_FALSE(hello.empty());

  auto extensions = client_hello_extensions(hello);
  ASSERT_TRUE(extensions.count(0x000A));  // supported_groups
  Reader groups{extensions[0x000A]};
  std::size_t list_length = groups.number(2);
  std::vector<std::uint32_t> offered;
  for (std::size_t i = 0; i < list_length / 2; ++i) offered.push_back(groups.number(2));
  EXPECT_EQ(offered, (std::vector<std::uint32_t>{0x11EC, 0x001D, 0x0017, 0x0018}));

  ASSERT_TRUE(extensions.count(0x0033));  // key_share
  Reader shares{extensions[0x0033]};
  std::size_t shares_length = shares.number(2);
  std::map<std::uint32_t, std::size_t> share_sizes;
  // The cursor also counts the two length bytes, hence 2 +. One hybrid share makes an entry of 4 +
  // 1,216 bytes, so the loop ends at 1,222.
  while (!shares.failed && shares.at < 2 + shares_length) {
    std::uint32_t group = shares.number(2);
    share_sizes[group] = shares.take(shares.number(2)).size();
  }
  // The whole map is compared, so a share for a second group would fail the test too.
  EXPECT_EQ(share_sizes, (std::map<std::uint32_t, std::size_t>{{0x11EC, 1216}}));
}

}  // namespace
}  // namespace vorin
