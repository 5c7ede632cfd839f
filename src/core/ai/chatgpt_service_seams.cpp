/*
 * Connects the ChatGPT sign-in and token code to the service by filling structures of callbacks.
 * Account facts go through the settings file, refresh tokens through the credential store, and
 * access tokens through the service's cache. The callbacks hold a reference to the service and the
 * structures hold plain pointers into it, so neither may be used after the service is gone. Both
 * sets name a refresh token through `chatgpt_token_account`, which lets one read what the other
 * stored.
 */
#include "core/ai/chatgpt_service_seams.hpp"

#include <utility>

namespace vorin {
namespace {

Result<std::optional<ChatgptPrior>> saved_chatgpt_account(AiService& service) {
  const AiFile settings = TRY(read_ai_settings(service));
  // A record with an empty client id counts as no account at all.
  if (!settings.chatgpt || settings.chatgpt->client_id.empty()) return std::optional<ChatgptPrior>();
  const ChatgptSaved& saved = *settings.chatgpt;
  // Passes on whether a subject is saved, not the subject itself; an unknown plan usage reads as
  // false.
  return std::optional<ChatgptPrior>(ChatgptPrior{saved.client_id, saved.sub.has_value(), saved.plan_usage.value_or(false)});
}

}  // namespace

std::string chatgpt_token_account(std::string_view client_id) { return "chatgpt:" + std::string(client_id); }

BrowserSigninSeams browser_signin_seams(AiService& service) {
  BrowserSigninSeams seams;
  seams.http = service.http.get();
  seams.open_url = [&service](std::string_view url) -> Status {
    // A missing opener and one that fails both come back as a not-found error.
    if (!service.browser) return AppError::not_found("no browser opener");
    auto opened = service.browser(std::string(url));
    if (!opened.ok()) return AppError::not_found(opened.error());
    return {};
  };
  return seams;
}

ChatgptSigninSeams chatgpt_signin_seams(AiService& service, std::string host_id) {
  ChatgptSigninSeams seams;
  seams.browser = browser_signin_seams(service);
  // Taken once, when the structure is built; the callbacks below reach the service at the time
  // they are called.
  seams.available = service.chatgpt_available;
  seams.host_id = std::move(host_id);
  seams.saved_account = [&service] { return saved_chatgpt_account(service); };
  seams.store_refresh_token = [&service](std::string_view client_id, std::string_view token) {
    return service.keys->keychain_write(chatgpt_token_account(client_id), token);
  };
  seams.cache_access_token = [&service](std::string token, std::chrono::steady_clock::time_point expiry) {
    cache_chatgpt_token(service.chatgpt_tokens, std::move(token), expiry);
  };
  seams.save_account = [&service](const ChatgptAccount& account) {
    return change_ai_settings(service, [&account](AiFile& settings) -> Status {
      // Replaces the whole record, so nothing of an earlier account is left beside the new one.
      settings.chatgpt = ChatgptSaved{account.client_id, account.sub, account.account, account.plan_usage};
      return {};
    });
  };
  return seams;
}

ChatgptTokenSeams chatgpt_token_seams(AiService& service) {
  ChatgptTokenSeams seams;
  seams.http = service.http.get();
  seams.cache = &service.chatgpt_tokens;
  seams.available = service.chatgpt_available;
  seams.saved_account = [&service] { return saved_chatgpt_account(service); };
  seams.read_refresh_token = [&service](std::string_view client_id) {
    return service.keys->keychain_read(chatgpt_token_account(client_id));
  };
  seams.store_refresh_token = [&service](std::string_view client_id, std::string_view token) {
    return service.keys->keychain_write(chatgpt_token_account(client_id), token);
  };
  seams.delete_refresh_token = [&service](std::string_view client_id) {
    return service.keys->keychain_delete(chatgpt_token_account(client_id));
  };
  seams.save_plan_usage = [&service](bool plan_usage) {
    return change_ai_settings(service, [plan_usage](AiFile& settings) -> Status {
      // If the record has gone in the meantime, the change does nothing rather than create one
      // without a client id.
      if (settings.chatgpt) settings.chatgpt->plan_usage = plan_usage;
      return {};
    });
  };
  // The registered client stays: a later sign-in reuses it.
  seams.forget_account = [&service] {
    return change_ai_settings(service, [](AiFile& settings) -> Status {
      if (settings.chatgpt) {
        // Without a subject, `saved_chatgpt_account` still returns the client id but reports
        // `has_sub` as false, which is how a signed-out client looks.
        settings.chatgpt->sub.reset();
        settings.chatgpt->account.reset();
        settings.chatgpt->plan_usage.reset();
      }
      return {};
    });
  };
  seams.forget_caches = [&service] { forget_provider_caches(service, AiProviderId::chatgpt); };
  return seams;
}

}  // namespace vorin
