#include "support/fault_fs.hpp"

namespace vorin::test {

void FaultFs::fail(FsOp op, int error_number, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) failures_[op].push_back(error_number);
}

std::vector<FaultFs::Call> FaultFs::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<FaultFs::Call> FaultFs::calls_of(FsOp op) const {
  std::vector<Call> out;
  for (const auto& c : calls()) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

std::optional<OsError> FaultFs::enter(FsOp op, const Path& path) {
  std::lock_guard lock(mutex_);
  calls_.push_back(Call{op, path, std::chrono::steady_clock::now()});
  auto& queue = failures_[op];
  if (queue.empty()) return std::nullopt;
  const int code = queue.front();
  queue.pop_front();
  return OsError::from_errno(code);
}

#define VORIN_FAULT(op, path)            \
  if (auto failure = enter(op, path)) { \
    return *failure;                     \
  }

FsResult<std::string> FaultFs::read(const Path& p) {
  VORIN_FAULT(FsOp::Read, p);
  return disk_.read(p);
}
FsResult<std::string> FaultFs::read_capped(const Path& p, std::uint64_t max) {
  VORIN_FAULT(FsOp::ReadCapped, p);
  return disk_.read_capped(p, max);
}
FsResult<std::string> FaultFs::read_regular_capped(const Path& p, std::uint64_t max) {
  VORIN_FAULT(FsOp::ReadRegularCapped, p);
  return disk_.read_regular_capped(p, max);
}
FsStatus FaultFs::write_new(const Path& p, std::string_view bytes) {
  VORIN_FAULT(FsOp::WriteNew, p);
  return disk_.write_new(p, bytes);
}
FsStatus FaultFs::rename(const Path& from, const Path& to) {
  VORIN_FAULT(FsOp::Rename, from);
  return disk_.rename(from, to);
}
FsStatus FaultFs::sync_dir(const Path& p) {
  VORIN_FAULT(FsOp::SyncDir, p);
  return disk_.sync_dir(p);
}
FsStatus FaultFs::create_dir_all(const Path& p) {
  VORIN_FAULT(FsOp::CreateDirAll, p);
  return disk_.create_dir_all(p);
}
FsStatus FaultFs::append(const Path& p, std::string_view bytes) {
  VORIN_FAULT(FsOp::Append, p);
  return disk_.append(p, bytes);
}
FsResult<std::vector<FsEntry>> FaultFs::list_dir(const Path& p) {
  VORIN_FAULT(FsOp::ListDir, p);
  return disk_.list_dir(p);
}
FsStatus FaultFs::remove_file(const Path& p) {
  VORIN_FAULT(FsOp::RemoveFile, p);
  return disk_.remove_file(p);
}
FsStatus FaultFs::remove_dir(const Path& p) {
  VORIN_FAULT(FsOp::RemoveDir, p);
  return disk_.remove_dir(p);
}
FsResult<std::optional<FsEntry>> FaultFs::stat(const Path& p) {
  VORIN_FAULT(FsOp::Stat, p);
  return disk_.stat(p);
}
FsResult<bool> FaultFs::is_link(const Path& p) {
  VORIN_FAULT(FsOp::IsLink, p);
  return disk_.is_link(p);
}
FsStatus FaultFs::remove_link(const Path& p) {
  VORIN_FAULT(FsOp::RemoveLink, p);
  return disk_.remove_link(p);
}
FsResult<std::unique_ptr<WatchHandle>> FaultFs::watch(const Path& p, WatchHandler handler) {
  VORIN_FAULT(FsOp::Watch, p);
  return disk_.watch(p, std::move(handler));
}

#undef VORIN_FAULT

}  // namespace vorin::test
