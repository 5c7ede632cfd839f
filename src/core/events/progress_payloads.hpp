#pragma once
// The payloads of the progress events: opening a project, long jobs
// (compile, import) and the AI assistant's runs.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

// "vorin://open-progress": files read so far of the files to read.
struct OpenProgress {
  std::uint32_t done = 0;
  std::uint32_t total = 0;
  bool operator==(const OpenProgress&) const = default;
};

constexpr auto json_form(JsonFormOf<OpenProgress>) {
  return json_record("OpenProgress", json_field("done", &OpenProgress::done),
                     json_field("total", &OpenProgress::total));
}

enum class JobStage { reading, writing, done };

constexpr auto json_form(JsonFormOf<JobStage>) { return json_enum<JobStage>("reading", "writing", "done"); }

// "vorin://compile-progress" and "vorin://import-progress".
struct JobProgress {
  std::uint32_t job = 0;
  JobStage stage = JobStage::reading;
  std::uint32_t done = 0;
  std::uint32_t total = 0;
};

constexpr auto json_form(JsonFormOf<JobProgress>) {
  return json_record("JobProgress", json_field("job", &JobProgress::job), json_field("stage", &JobProgress::stage),
                     json_field("done", &JobProgress::done), json_field("total", &JobProgress::total));
}

using CompileProgress = JobProgress;
using ImportProgress = JobProgress;

// "vorin://ai-task-progress" and "vorin://ai-memory-progress": `id` is the
// scene or document of the step, written as null when there is none.
struct AiStepProgress {
  std::uint32_t job = 0;
  std::uint32_t done = 0;
  std::uint32_t total = 0;
  std::optional<std::string> id;
};

constexpr auto json_form(JsonFormOf<AiStepProgress>) {
  return json_record("AiStepProgress", json_field("job", &AiStepProgress::job),
                     json_field("done", &AiStepProgress::done), json_field("total", &AiStepProgress::total),
                     json_field("id", &AiStepProgress::id));
}

using AiTaskProgress = AiStepProgress;
using AiMemoryProgress = AiStepProgress;

}  // namespace vorin
