#include "core/app/project_close.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vorin {
namespace {

using namespace std::chrono_literals;

TEST(ProjectClose, GuardsCountAndNeverGoBelowZero) {
  auto counter = std::make_shared<CloseCounter>();
  {
    auto a = begin_project_close(counter);
    auto b = begin_project_close(counter);
    EXPECT_EQ(counter->count, 2u);
    auto moved = std::move(a);
    EXPECT_EQ(counter->count, 2u);
  }
  EXPECT_EQ(counter->count, 0u);
}

TEST(ProjectClose, ExitStep) {
  struct Case {
    const char* name;
    std::optional<Status> close_result;  // nothing: no project open
    bool other_close_outlasts;
    bool other_close_ends_soon;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"no project", std::nullopt, false, false, ""},
      {"clean close", Status{}, false, false, ""},
      {"failed close", Status{AppError::busy("/p/vorin.yaml")}, false, false,
       "[vorin] project not closed cleanly: file is busy (held by another program): /p/vorin.yaml\n"},
      {"close elsewhere ends in time", std::nullopt, false, true, ""},
      {"close elsewhere outlasts the wait", std::nullopt, true, false,
       "[vorin] a project close still runs; exiting without it\n"},
  };
  for (const auto& c : cases) {
    auto counter = std::make_shared<CloseCounter>();
    std::optional<ProjectCloseGuard> held;
    std::thread other;
    if (c.other_close_outlasts) held.emplace(begin_project_close(counter));
    if (c.other_close_ends_soon) {
      auto guard = std::make_shared<ProjectCloseGuard>(begin_project_close(counter));
      other = std::thread([guard]() mutable {
        std::this_thread::sleep_for(50ms);
        guard.reset();
      });
    }
    int calls = 0;
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    close_project_on_exit(counter, [&] {
      ++calls;
      EXPECT_GE(counter->count, 1u);
      return c.close_result;
    }, 2s);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.name;
    EXPECT_EQ(calls, 1) << c.name;
    if (c.other_close_outlasts) {
      EXPECT_GE(took, 2s) << c.name;
    } else {
      EXPECT_LT(took, 1s) << c.name;
    }
    if (other.joinable()) other.join();
  }
}

}  // namespace
}  // namespace vorin
