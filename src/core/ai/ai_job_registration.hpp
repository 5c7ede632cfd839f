#pragma once
// A job's entry in its table for as long as the job's body runs: registered
// on construction, unregistered when it goes, on every way out of the body,
// so that no dead entry is left to swallow a later cancel of its number.

#include <atomic>
#include <cstdint>

#include "core/ai/ai_job_table.hpp"

namespace vorin {

class AiJobRegistration {
 public:
  AiJobRegistration(AiJobTable& table, std::uint32_t job)
      : table_(&table), job_(job), flag_(register_ai_job(table, job)) {}
  ~AiJobRegistration() { unregister_ai_job(*table_, job_); }
  AiJobRegistration(const AiJobRegistration&) = delete;
  AiJobRegistration& operator=(const AiJobRegistration&) = delete;

  const std::atomic<bool>& cancel() const { return *flag_; }
  std::uint32_t job() const { return job_; }

 private:
  AiJobTable* table_;
  std::uint32_t job_;
  AiCancelFlag flag_;
};

}  // namespace vorin
