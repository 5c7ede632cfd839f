#pragma once
// The credential store of the AI service in the desktop program and
// vorin-ipc: the desktop's Secret Service, every failure a keychain error.

#include <chrono>
#include <memory>
#include <string>

#include "core/ai/key_store.hpp"
#include "platform/secrets/secret_service.hpp"

namespace vorin {

std::shared_ptr<KeyStore> secret_key_store(std::string service_name,
                                           std::chrono::milliseconds limit = kSecretServiceLimit);

}  // namespace vorin
