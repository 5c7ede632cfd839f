/*
 * Turns project events and job progress into named JSON messages for the front end. The factories
 * return callables that own their copy of `send`, so a job can keep one after the function that
 * made it has returned. Their sends all end in send_logged, which passes no failure back, so a
 * refused message does not become an error of the job that reported it.
 */
#include "commands/framework/app_events.hpp"

#include <memory>
#include <utility>

#include "commands/ipc/ipc_reply.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

// Sends one payload; logs "<log_prefix>{error}" when the send fails and a prefix is given.
void send_logged(const SendEvent& send, std::string_view name, std::string_view payload,
                 std::string_view log_prefix) {
  // Calling an empty std::function throws, so without a transport the event is dropped silently.
  if (!send) return;
  auto sent = send(name, payload);
  if (!sent.ok() && !log_prefix.empty()) log_line(std::string(log_prefix) + sent.error());
}

}  // namespace

void send_project_event(const SendEvent& send, ProjectEvent event) {
  // The payload goes out as it stands because a project event already carries JSON text; the
  // progress structs below are first serialized by ipc_reply_body.
  send_logged(send, event.name(), event.payload, "event not emitted: ");
}

SharedProjectEventCallback make_project_event_callback(SendEvent send) {
  return std::make_shared<const ProjectEventCallback>(
      [send = std::move(send)](ProjectEvent event) { send_project_event(send, std::move(event)); });
}

ImportProgressForwarder import_progress_forwarder(SendEvent send, std::uint32_t job) {
  // The job id is captured once and put into each payload, so the receiver can tell the progress
  // of one import from another's.
  return [send = std::move(send), job](JobStage stage, std::uint32_t done, std::uint32_t total) {
    send_logged(send, "vorin://import-progress", ipc_reply_body(ImportProgress{job, stage, done, total}),
                "import progress not emitted: ");
  };
}

ProgressForwarder compile_progress_forwarder(SendEvent send) {
  return [send = std::move(send)](const JobProgress& progress) {
    send_logged(send, "vorin://compile-progress", ipc_reply_body(progress), "compile progress not emitted: ");
  };
}

AiProgressForwarder ai_task_progress_forwarder(SendEvent send) {
  return [send = std::move(send)](const AiStepProgress& progress) {
    // The empty prefix is what turns logging off in send_logged.
    send_logged(send, "vorin://ai-task-progress", ipc_reply_body(progress), "");
  };
}

AiProgressForwarder ai_memory_progress_forwarder(SendEvent send) {
  return [send = std::move(send)](const AiStepProgress& progress) {
    send_logged(send, "vorin://ai-memory-progress", ipc_reply_body(progress), "");
  };
}

}  // namespace vorin
