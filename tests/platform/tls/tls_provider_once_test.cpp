// The provider is built once per process, however many threads ask for it at the same time.
// The race needs a process in which nothing has asked yet: the test runs itself in a fresh
// child.

#include "platform/tls/tls_provider.hpp"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include <openssl/provider.h>

#include "support/test_in_child.hpp"

namespace vorin {
namespace {

TEST(TlsProviderOnce, DISABLED_TwoThreadsAtOnceInChild) {
  if (!test::child_task()) GTEST_SKIP() << "run by TwoThreadsAtOnceBuildItOnce";
  std::barrier start(2);
  auto call = [&] {
    start.arrive_and_wait();
    ensure_tls_provider();
    // Every caller returns only once the provider is there.
    EXPECT_EQ(OSSL_PROVIDER_available(nullptr, "vorin-hybrid-kx"), 1);
  };
  std::thread first(call), second(call);
  first.join();
  second.join();
  ensure_tls_provider();
  EXPECT_EQ(tls_provider_build_count(), 1);
  EXPECT_EQ(OSSL_PROVIDER_available(nullptr, "default"), 1);
}

TEST(TlsProviderOnce, TwoThreadsAtOnceBuildItOnce) {
  EXPECT_EQ(test::run_test_in_child("TlsProviderOnce", "DISABLED_TwoThreadsAtOnceInChild", "race"), 0);
}

}  // namespace
}  // namespace vorin
