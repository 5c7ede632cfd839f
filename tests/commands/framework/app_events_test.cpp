// Events through the application's sender: project events and progress
// forwarders, and failed sends that only log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/framework/app_events.hpp"

namespace vorin {
namespace {

// Stands in for the window: it records each event as its name, a space and its payload, or refuses
// them all when `fail` is set. The senders it hands out keep a pointer to it, so it must outlive
// every callback made from them.
struct Sent {
  std::vector<std::string> lines;
  bool fail = false;
  SendEvent sender() {
    return [this](std::string_view name, std::string_view payload) -> Result<void, std::string> {
      if (fail) return std::string("the window is gone");
      lines.push_back(std::string(name) + " " + std::string(payload));
      return {};
    };
  }
};

// The import forwarder is given its job number, 4, when it is made, while the others take theirs
// from each progress value. A step without an id is sent as null, not left out.
TEST(AppEvents, ForwardersAndCallback) {
  Sent sent;
  const auto callback = make_project_event_callback(sent.sender());
  (*callback)(ProjectEvent::timeline_changed());
  import_progress_forwarder(sent.sender(), 4)(JobStage::reading, 1, 9);
  compile_progress_forwarder(sent.sender())(JobProgress{2, JobStage::done, 9, 9});
  ai_task_progress_forwarder(sent.sender())(AiStepProgress{1, 1, 2, "s"});
  ai_memory_progress_forwarder(sent.sender())(AiStepProgress{1, 2, 2, std::nullopt});
  const std::vector<std::string> expected = {
      "vorin://timeline-changed null",
      R"(vorin://import-progress {"job":4,"stage":"reading","done":1,"total":9})",
      R"(vorin://compile-progress {"job":2,"stage":"done","done":9,"total":9})",
      R"(vorin://ai-task-progress {"job":1,"done":1,"total":2,"id":"s"})",
      R"(vorin://ai-memory-progress {"job":1,"done":2,"total":2,"id":null})",
  };
  EXPECT_EQ(sent.lines, expected);
}

TEST(AppEvents, FailedSendsAreLoggedNotRaised) {
  Sent sent{.fail = true};
  testing::internal::CaptureStderr();
  // None of these calls may throw or return the error.
  send_project_event(sent.sender(), ProjectEvent::timeline_changed());
  import_progress_forwarder(sent.sender(), 1)(JobStage::reading, 0, 1);
  compile_progress_forwarder(sent.sender())(JobProgress{});
  ai_task_progress_forwarder(sent.sender())(AiStepProgress{});
  const std::string log = testing::internal::GetCapturedStderr();
  // Four sends fail but only three lines are expected: a failed AI task step leaves no line in the
  // log.
  EXPECT_EQ(log,
            "[vorin] event not emitted: the window is gone\n"
            "[vorin] import progress not emitted: the window is gone\n"
            "[vorin] compile progress not emitted: the window is gone\n");
}

}  // namespace
}  // namespace vorin
