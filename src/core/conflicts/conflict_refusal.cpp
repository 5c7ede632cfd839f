/*
 * Builds the fixed refusals and maps errors to the reasons told to the front end. The mapping
 * compares message texts, so an error that means one of these refusals must be built from the
 * shared constants.
 */
#include "core/conflicts/conflict_refusal.hpp"

#include "core/project/project_state.hpp"

namespace vorin {

AppError stale_comparison() { return AppError::conflict(std::string(kThisComparison)); }

AppError no_safe_place() { return AppError::invalid(std::string(kNoSafePlace)); }

RefusalReason refusal_reason_of(const AppError& error) {
  switch (error.kind()) {
    case ErrorKind::NoProject: return RefusalReason::WrongOpen;
    case ErrorKind::NotFound:
    case ErrorKind::Conflict: return RefusalReason::Stale;
    case ErrorKind::Invalid:
      return error.message() == kNoSafePlace ? RefusalReason::UnsafeTarget : RefusalReason::Invalid;
    case ErrorKind::Format: return RefusalReason::Invalid;
    default: break;
  }
  // Among the kinds not listed above, only the wait for the folder file is told apart from Retry.
  if (error == AppError::sync_wait(std::string(kWaitingForSync))) return RefusalReason::Deferred;
  return RefusalReason::Retry;
}

Status check_project_instance(const ProjectState& state, const std::optional<std::string>& instance) {
  if (!state.open) return AppError::no_project();
  // A given instance also fails when the open has no context to compare it with.
  if (instance && (!state.open_context || state.open_context->instance != *instance)) return AppError::no_project();
  return {};
}

}  // namespace vorin
