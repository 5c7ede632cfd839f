/*
 * Keeps secrets in an in-memory map in place of a system keychain, logs every operation and can be
 * told to fail by operation name. Each public method takes the same mutex, so a test may inspect
 * the store while other threads use it.
 */
#include "support/fake_key_store.hpp"

namespace vorin::test {

// The caller must already hold the mutex; locking it again here would deadlock.
std::optional<AppError> FakeKeyStore::failure_of(const std::string& operation) const {
  const auto found = failures_.find(operation);
  if (found == failures_.end()) return std::nullopt;
  return keychain_error(operation, found->second);
}

Result<std::optional<std::string>> FakeKeyStore::keychain_read(std::string_view account) {
  std::lock_guard lock(mutex_);
  // Logged before the failure check, so failed attempts show up in the calls too.
  calls_.push_back("read " + std::string(account));
  if (auto failure = failure_of("read")) return *failure;
  const auto found = entries_.find(std::string(account));
  // An unknown account is a success with no value, not an error.
  if (found == entries_.end()) return std::optional<std::string>();
  return std::optional<std::string>(found->second);
}

Status FakeKeyStore::keychain_write(std::string_view account, std::string_view secret) {
  std::lock_guard lock(mutex_);
  calls_.push_back("write " + std::string(account));
  if (auto failure = failure_of("write")) return *failure;
  entries_[std::string(account)] = std::string(secret);
  return {};
}

Status FakeKeyStore::keychain_delete(std::string_view account) {
  std::lock_guard lock(mutex_);
  calls_.push_back("delete " + std::string(account));
  if (auto failure = failure_of("delete")) return *failure;
  entries_.erase(std::string(account));
  return {};
}

void FakeKeyStore::fail(const std::string& operation, std::string failure) {
  std::lock_guard lock(mutex_);
  // An empty text lifts a failure set earlier.
  if (failure.empty()) {
    failures_.erase(operation);
  } else {
    failures_[operation] = std::move(failure);
  }
}

std::map<std::string, std::string> FakeKeyStore::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> FakeKeyStore::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace vorin::test
