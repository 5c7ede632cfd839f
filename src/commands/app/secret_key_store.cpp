/*
 * Implements KeyStore on top of the desktop's Secret Service calls. The service name and the time
 * limit are fixed at construction and go into each call, while the account comes from the caller.
 * Nothing read is kept in the object, so a repeated read asks the service again.
 */
#include "commands/app/secret_key_store.hpp"

namespace vorin {

namespace {

// Carries over the failed operation's name and its message, so the three methods report failures
// in one form and callers see an AppError instead of a SecretServiceError.
AppError store_error(const SecretServiceError& error) { return keychain_error(error.operation, error.message); }

class SecretKeyStore final : public KeyStore {
 public:
  SecretKeyStore(std::string service, std::chrono::milliseconds limit) : service_(std::move(service)), limit_(limit) {}

  const std::string& keychain_service() const override { return service_; }

  Result<std::optional<std::string>> keychain_read(std::string_view account) override {
    auto secret = secret_service_read(service_, account, limit_);
    if (!secret.ok()) return store_error(secret.error());
    // Moved out so that the secret's text is handed on instead of being copied once more.
    return std::move(secret).value();
  }

  Status keychain_write(std::string_view account, std::string_view secret) override {
    auto written = secret_service_write(service_, account, secret, limit_);
    if (!written.ok()) return store_error(written.error());
    return {};
  }

  Status keychain_delete(std::string_view account) override {
    auto deleted = secret_service_delete(service_, account, limit_);
    if (!deleted.ok()) return store_error(deleted.error());
    return {};
  }

 private:
  std::string service_;
  std::chrono::milliseconds limit_;
};

}  // namespace

std::shared_ptr<KeyStore> secret_key_store(std::string service_name, std::chrono::milliseconds limit) {
  return std::make_shared<SecretKeyStore>(std::move(service_name), limit);
}

}  // namespace vorin
