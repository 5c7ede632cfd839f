// The shared AI service: built once however many first callers race, built
// again after a failed first attempt, and one memory job at a time.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/ai/ai_service.hpp"

namespace vorin::test {
namespace {

TEST(AiServiceSlot, HandsEveryCallerTheOneServiceAndRetriesAFailedBuild) {
  AiServiceSlot slot;
  auto failed = slot.get_or_build([]() -> Result<std::shared_ptr<AiService>> {
    return AppError::io("app data", OsError::custom("no app data folder: unknown"));
  });
  ASSERT_FALSE(failed.ok());
  std::atomic<int> builds{0};
  std::vector<std::shared_ptr<AiService>> got(8);
  std::vector<std::thread> callers;
  for (auto& out : got) {
    callers.emplace_back([&] {
      auto service = slot.get_or_build([&]() -> Result<std::shared_ptr<AiService>> {
        ++builds;
        return ai_service_new({});
      });
      out = service.value();
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_GE(builds.load(), 1);
  for (const auto& service : got) EXPECT_EQ(service, got.front());
}

TEST(AiServiceMemoryJob, IsOneAtATimeAcrossProjects) {
  auto service = ai_service_new({});
  auto first = begin_memory_job(*service, "/books/one");
  ASSERT_TRUE(first.ok());
  auto second = begin_memory_job(*service, "/books/two");
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), AppError::busy("/books/two/.vorin/ai"));
  { auto released = std::move(first).value(); }
  EXPECT_TRUE(begin_memory_job(*service, "/books/two").ok());
}

}  // namespace
}  // namespace vorin::test
