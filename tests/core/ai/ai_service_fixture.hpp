#pragma once
// An AI service over a temporary data folder and a credential store in
// memory, for the tests of settings, keys, status and consent.

#include <gtest/gtest.h>

#include <memory>

#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_service.hpp"
#include "core/files/disk_fs.hpp"
#include "support/fake_key_store.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

class AiServiceTest : public ::testing::Test {
 protected:
  AiServiceTest() {
    AiServiceParts parts;
    parts.data_dir = dir_.path() / "data";
    parts.files = make_disk_fs();
    parts.keys = keys_;
    service_ = ai_service_new(std::move(parts));
  }

  AiFile settings() {
    auto loaded = read_ai_settings(*service_);
    EXPECT_TRUE(loaded.ok()) << loaded.error().display();
    return loaded.ok() ? *loaded : AiFile{};
  }
  void save(const AiFile& settings) {
    ASSERT_TRUE(ai_settings_save(*service_->files, service_->data_dir, settings).ok());
  }
  std::string file_text() const { return read_file(service_->data_dir / "ai.json"); }

  // A live list cached for every provider, to see whose caches a change drops.
  void seed_model_lists() {
    for (AiProviderId provider : kAllProviders) store_model_list(service_->model_lists, provider, {});
  }
  std::vector<AiProviderId> providers_with_lists() {
    std::vector<AiProviderId> listed;
    for (AiProviderId provider : kAllProviders) {
      if (cached_model_list(service_->model_lists, provider)) listed.push_back(provider);
    }
    return listed;
  }
  static std::vector<AiProviderId> all_but(AiProviderId left_out) {
    std::vector<AiProviderId> rest;
    for (AiProviderId provider : kAllProviders) {
      if (provider != left_out) rest.push_back(provider);
    }
    return rest;
  }

  TempDir dir_;
  std::shared_ptr<FakeKeyStore> keys_ = std::make_shared<FakeKeyStore>();
  std::shared_ptr<AiService> service_;
};

inline AiEndpoint endpoint_at(std::string base_url, std::string id = "a1b2c3d4",
                              std::string format = "openai_chat") {
  return AiEndpoint{std::move(id), "Box", std::move(base_url), std::move(format), {}};
}

}  // namespace vorin::test
