#pragma once
// A credential store in memory, for the AI service's tests: entries by
// account, every call recorded, and faults to inject per operation.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/key_store.hpp"

namespace vorin::test {

class FakeKeyStore final : public KeyStore {
 public:
  explicit FakeKeyStore(std::string service = "vorin-ai") : service_(std::move(service)) {}

  const std::string& keychain_service() const override { return service_; }
  Result<std::optional<std::string>> keychain_read(std::string_view account) override;
  Status keychain_write(std::string_view account, std::string_view secret) override;
  Status keychain_delete(std::string_view account) override;

  // Every later call of the operation ("read", "write" or "delete") fails
  // with the store's io error, until cleared with an empty text.
  void fail(const std::string& operation, std::string failure = "the service is locked");
  void heal() {
    std::lock_guard lock(mutex_);
    failures_.clear();
  }

  std::map<std::string, std::string> entries() const;
  // "read custom:a1b2c3d4", "write openai", ... in call order; never a secret.
  std::vector<std::string> calls() const;

 private:
  std::optional<AppError> failure_of(const std::string& operation) const;

  std::string service_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> entries_;
  std::map<std::string, std::string> failures_;
  std::vector<std::string> calls_;
};

}  // namespace vorin::test
