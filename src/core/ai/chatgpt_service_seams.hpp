#pragma once
// What the ChatGPT account code reaches of the service: the account's facts
// in ai.json, its refresh token in the credential store under "chatgpt:"
// and the client id, the access token cache, the transport and the browser.

#include <string>

#include "core/ai/ai_service.hpp"
#include "core/ai/chatgpt_sign_in.hpp"
#include "core/ai/chatgpt_tokens.hpp"

namespace vorin {

// The credential store's account of the client's refresh token.
std::string chatgpt_token_account(std::string_view client_id);

// The browser half of a sign-in through the service's transport and opener.
BrowserSigninSeams browser_signin_seams(AiService& service);

ChatgptSigninSeams chatgpt_signin_seams(AiService& service, std::string host_id);
ChatgptTokenSeams chatgpt_token_seams(AiService& service);

}  // namespace vorin
