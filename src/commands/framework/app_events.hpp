#pragma once
// Sending events to the front end, and the project event callback built on it.
//
// `SendEvent` is the transport (the window's event facility, or vorin-ipc's
// standard output): it takes the full event name ("vorin://open-progress") and
// the payload as compact JSON, and answers the transport's error text when the
// send fails. It may be called from any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/events/project_event.hpp"

namespace vorin {

using SendEvent = std::function<Result<void, std::string>(std::string_view name, std::string_view payload)>;

// Sends the project event under its name; a failed send logs "event not emitted: {}".
void send_project_event(const SendEvent& send, ProjectEvent event);

// The event callback of an open project, sending through `send`.
SharedProjectEventCallback make_project_event_callback(SendEvent send);

// Progress forwarders, handed to long jobs.
using ImportProgressForwarder = std::function<void(JobStage stage, std::uint32_t done, std::uint32_t total)>;
using ProgressForwarder = std::function<void(const JobProgress&)>;
using AiProgressForwarder = std::function<void(const AiStepProgress&)>;

// "vorin://import-progress" for the job; a failed send logs "import progress not emitted: {}".
ImportProgressForwarder import_progress_forwarder(SendEvent send, std::uint32_t job);
// "vorin://compile-progress"; a failed send logs "compile progress not emitted: {}".
ProgressForwarder compile_progress_forwarder(SendEvent send);
// "vorin://ai-task-progress" and "vorin://ai-memory-progress"; a failed send is ignored.
AiProgressForwarder ai_task_progress_forwarder(SendEvent send);
AiProgressForwarder ai_memory_progress_forwarder(SendEvent send);

}  // namespace vorin
