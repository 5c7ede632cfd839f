/*
 * Serves the loopback listeners on one thread until a request proves to be the expected callback.
 * Each round accepts what is queued, polls listeners and open connections together, reads without
 * blocking, then answers and drops the connections that are done. The cancel flag and the deadline
 * are looked at once per round, so the poll timeout bounds how late they are noticed. Only an
 * answer that yields a query leaves the loop with success.
 */
#include "core/ai/wait_for_redirect.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "core/ai/redirect_request.hpp"

namespace vorin {
namespace {

using Clock = std::chrono::steady_clock;

// `done` means that reading is over, not that the request is good: it is set by a finished head, a
// closed or failed socket, or the read limit. Whatever `head` holds by then is what gets answered.
struct Connection {
  UniqueFd socket;
  std::string head;
  Clock::time_point accepted;
  bool done = false;
};

// Accepts what waits on the listener; false when accepting failed for
// another reason than an empty queue (out of descriptors, say), so that the
// listener is left out of the next wait instead of waking it at once.
bool accept_waiting(int listener, std::vector<Connection>& connections) {
  if (listener < 0) return false;
  while (connections.size() < redirect_connection_cap) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      connections.push_back(Connection{UniqueFd(fd), {}, Clock::now(), false});
      continue;
    }
    // An empty queue, a signal or a peer that gave up before being accepted says nothing bad about
    // the listener, so it stays in the next poll. Other errors would recur at once and turn the
    // loop into a busy one.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED;
  }
  return true;
}

// Drains the socket until it would block or the head is finished, so one call may append several
// blocks. The socket must be non-blocking, or a silent client would hold up the other connections.
void read_some(Connection& connection) {
  char block[redirect_read_block];
  while (!connection.done) {
    const ssize_t n = ::recv(connection.socket.get(), block, sizeof block, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // closed by the peer, or a failed read
      connection.done = true;
      return;
    }
    connection.head.append(block, static_cast<std::size_t>(n));
    connection.done = redirect_head_done(connection.head);
  }
}

// `absent_accepted` excuses a missing state only; a state that is present but different is refused
// under both rules.
bool state_accepted(const QueryPairs& query, const RedirectWait& wait) {
  const std::optional<std::string> state = find_query_value(query, "state");
  if (!state) return wait.state_rule == RedirectState::absent_accepted;
  return *state == wait.expected_state;
}

// Answers one complete request; the query when it is this sign-in's callback.
std::optional<QueryPairs> answer(const Connection& connection, const RedirectWait& wait) {
  const int fd = connection.socket.get();
  const std::optional<std::string> target = redirect_target(connection.head);
  if (!target) {
    write_http_response(fd, 400, "text/plain", "bad request");
    return std::nullopt;
  }
  const std::size_t question = target->find('?');
  // The path is compared without its query: in "/auth/callback?code=a" the question mark is at 14,
  // which leaves "/auth/callback". With no question mark, npos takes the whole target and the
  // query is parsed as empty.
  if (std::string_view(*target).substr(0, question) != "/auth/callback") {
    write_http_response(fd, 404, "text/plain", "not found");
    return std::nullopt;
  }
  QueryPairs query = parse_query(question == std::string::npos ? std::string_view() :
                                                                 std::string_view(*target).substr(question + 1));
  if (!state_accepted(query, wait)) {
    write_http_response(fd, 400, "text/plain", "unknown sign-in");
    return std::nullopt;
  }
  write_http_response(fd, 200, "text/html; charset=utf-8", signin_done_page);
  return query;
}

// The wait ends at the earliest of the poll interval, the deadline and each connection's read
// limit. Rounding up matters: 0.4 ms left becomes 1 ms, where rounding down would give 0 and spin
// until the moment came. A moment already past is clamped to 0.
int poll_timeout_ms(const RedirectWait& wait, const std::vector<Connection>& connections, Clock::time_point now) {
  Clock::time_point until = std::min(now + wait.poll, wait.deadline);
  for (const Connection& connection : connections) until = std::min(until, connection.accepted + wait.read_limit);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  return static_cast<int>(std::clamp<long long>(left, 0, wait.poll.count()));
}

}  // namespace

AiResult<QueryPairs> wait_for_redirect(const LoopbackListener& listener, const RedirectWait& wait,
                                       const std::atomic<bool>& cancel) {
  std::vector<Connection> connections;
  while (true) {
    if (cancel.load()) return ai_error(AiFailure::cancelled);
    const Clock::time_point now = Clock::now();
    if (now >= wait.deadline) return ai_error(AiFailure::timeout);

    std::vector<pollfd> watched;
    for (const int fd : {listener.ipv4.get(), listener.ipv6.get()}) {
      if (accept_waiting(fd, connections) && connections.size() < redirect_connection_cap) {
        watched.push_back(pollfd{fd, POLLIN, 0});
      }
    }
    for (const Connection& connection : connections) watched.push_back(pollfd{connection.socket.get(), POLLIN, 0});
    ::poll(watched.data(), watched.size(), poll_timeout_ms(wait, connections, now));

    const Clock::time_point after = Clock::now();
    for (Connection& connection : connections) {
      // The poll result is not consulted, since reading a quiet socket just returns. Reading comes
      // before the limit check, so bytes that have already arrived still count.
      read_some(connection);
      if (after - connection.accepted >= wait.read_limit) connection.done = true;
    }
    // Complete requests in the order their connections came.
    for (Connection& connection : connections) {
      if (!connection.done) continue;
      if (std::optional<QueryPairs> query = answer(connection, wait)) return std::move(*query);
    }
    // Answered connections must go before the next round, or they would be answered again.
    std::erase_if(connections, [](const Connection& connection) { return connection.done; });
  }
}

}  // namespace vorin
