/*
 * Keeps one process-wide atomic count, raised by each ticket's constructor and lowered by its
 * destructor.
 */
#include "commands/framework/long_job_count.hpp"

namespace vorin {
namespace {

std::atomic<std::size_t> g_long_jobs{0};

}  // namespace

std::size_t long_job_count() { return g_long_jobs.load(); }

LongJobTicket::LongJobTicket() { g_long_jobs.fetch_add(1); }

LongJobTicket::~LongJobTicket() { g_long_jobs.fetch_sub(1); }

}  // namespace vorin
