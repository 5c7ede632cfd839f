#pragma once
// What a permanent delete (from the trash, or of a research file) asks of the
// project's history: a checkpoint version just before the delete, and the
// files the newest version holds (a file it does not hold is kept under
// ".vorin/kept" instead of being removed).

#include <optional>
#include <string>
#include <unordered_set>

#include "base/result.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

using VersionPaths = std::unordered_set<std::string>;

class DeleteHistory {
 public:
  virtual ~DeleteHistory() = default;
  // A version of kind checkpoint with reason before_delete; none when the
  // history made no new version (nothing changed since the last).
  virtual Result<std::optional<Version>> checkpoint_before_delete() = 0;
  // The same with reason before_research_remove, before a research file is removed.
  virtual Result<std::optional<Version>> checkpoint_before_research_remove() = 0;
  // The project-relative paths of the files the head version holds; none
  // when the history has no version yet.
  virtual Result<std::optional<VersionPaths>> head_version_paths() = 0;
  // False when the project has no working history: every file is then simply removed.
  virtual bool usable() { return true; }
};

struct HistoryContext;

// The project's own history, asked while the caller holds its lock.
class VersionDeleteHistory final : public DeleteHistory {
 public:
  explicit VersionDeleteHistory(HistoryContext& context) : context_(&context) {}
  Result<std::optional<Version>> checkpoint_before_delete() override;
  Result<std::optional<Version>> checkpoint_before_research_remove() override;
  Result<std::optional<VersionPaths>> head_version_paths() override;
  bool usable() override;

 private:
  HistoryContext* context_;
};

}  // namespace vorin
