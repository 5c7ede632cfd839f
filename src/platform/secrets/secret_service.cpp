#include "platform/secrets/secret_service.hpp"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <libsecret/secret.h>

namespace vorin {

namespace {

using namespace std::chrono_literals;

// How long a cancelled call may take to settle before it is left behind.
constexpr std::chrono::milliseconds kSettleWait = 1000ms;

const SecretSchema* key_schema() {
  // Matched by its attributes only, so entries stored by other tools with the
  // same pair are found too.
  static const SecretSchema schema = {
      "app.vorin.Vorin.Key",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// One call and everything it reads, shared with the thread that makes it, so
// that a call left behind after the limit still owns what it uses.
struct SecretCall {
  std::string service;
  std::string account;
  std::string secret;  // what a write stores
  std::string operation;
  GCancellable* cancellable = g_cancellable_new();
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);

  std::mutex mutex;  // leaf: guards the outcome
  std::condition_variable finished_cv;
  bool finished = false;
  std::optional<std::string> found;  // a read's secret
  std::optional<SecretServiceError> failure;

  SecretCall(std::string_view service_name, std::string_view account_name, std::string_view op)
      : service(service_name), account(account_name), operation(op) {
    g_hash_table_insert(attributes, const_cast<char*>("service"), service.data());
    g_hash_table_insert(attributes, const_cast<char*>("account"), account.data());
  }
  ~SecretCall() {
    g_hash_table_unref(attributes);
    g_object_unref(cancellable);
  }
  SecretCall(const SecretCall&) = delete;
  SecretCall& operator=(const SecretCall&) = delete;
};

// Errors of the store itself keep the operation; a bus that cannot be
// reached, or a service that is not there, is a failure to open.
SecretServiceError failure_of(GError* error, const std::string& operation) {
  SecretServiceError out;
  const bool cancelled = error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED;
  out.operation = !cancelled && error->domain != SECRET_ERROR ? "open" : operation;
  out.message = cancelled ? "the keychain did not answer in time (is it locked?)" : std::string(error->message);
  g_error_free(error);
  return out;
}

SecretServiceError late(const std::string& operation) {
  return {operation, "the keychain did not answer in time (is it locked?)"};
}

// Runs `body` on a thread of its own. A locked collection waits for an
// unlock prompt nobody answers: after `limit` the call is cancelled, and a
// call that still does not end is left behind.
std::shared_ptr<SecretCall> run_bounded(std::shared_ptr<SecretCall> call, std::chrono::milliseconds limit,
                                        std::function<void(SecretCall&, GError**)> body) {
  std::thread([call, body = std::move(body)] {
    GError* error = nullptr;
    body(*call, &error);
    std::lock_guard lock(call->mutex);
    if (error != nullptr) call->failure = failure_of(error, call->operation);
    call->finished = true;
    call->finished_cv.notify_all();
  }).detach();
  std::unique_lock lock(call->mutex);
  if (!call->finished_cv.wait_for(lock, limit, [&] { return call->finished; })) {
    g_cancellable_cancel(call->cancellable);
    if (!call->finished_cv.wait_for(lock, kSettleWait, [&] { return call->finished; })) {
      call->failure = late(call->operation);
    }
  }
  return call;
}

std::optional<SecretServiceError> failure_after(const std::shared_ptr<SecretCall>& call) {
  std::lock_guard lock(call->mutex);
  return call->failure;
}

}  // namespace

Result<std::optional<std::string>, SecretServiceError> secret_service_read(std::string_view service,
                                                                           std::string_view account,
                                                                           std::chrono::milliseconds limit) {
  auto call = run_bounded(std::make_shared<SecretCall>(service, account, "read"), limit,
                          [](SecretCall& c, GError** error) {
                            gchar* secret = secret_password_lookupv_sync(key_schema(), c.attributes, c.cancellable,
                                                                         error);
                            if (secret == nullptr) return;
                            std::lock_guard lock(c.mutex);
                            c.found = std::string(secret);
                            secret_password_free(secret);
                          });
  if (auto failure = failure_after(call)) return *failure;
  std::lock_guard lock(call->mutex);
  return call->found;
}

Result<void, SecretServiceError> secret_service_write(std::string_view service, std::string_view account,
                                                      std::string_view secret, std::chrono::milliseconds limit) {
  auto call = std::make_shared<SecretCall>(service, account, "write");
  call->secret = std::string(secret);
  call = run_bounded(std::move(call), limit, [](SecretCall& c, GError** error) {
    const std::string label = c.service + " " + c.account;
    secret_password_storev_sync(key_schema(), c.attributes, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                c.secret.c_str(), c.cancellable, error);
  });
  if (auto failure = failure_after(call)) return *failure;
  return {};
}

Result<void, SecretServiceError> secret_service_delete(std::string_view service, std::string_view account,
                                                       std::chrono::milliseconds limit) {
  auto call = run_bounded(std::make_shared<SecretCall>(service, account, "delete"), limit,
                          [](SecretCall& c, GError** error) {
                            secret_password_clearv_sync(key_schema(), c.attributes, c.cancellable, error);
                          });
  if (auto failure = failure_after(call)) return *failure;
  return {};
}

}  // namespace vorin
