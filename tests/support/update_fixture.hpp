#pragma once
// An updater that is on (no disabled reason), over a temporary data root, with a clock the
// test sets and every published status recorded; and a fake release source.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/app/update_service.hpp"
#include "core/app/update_source.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

class UpdateFixture {
 public:
  // "update.json" gets `file_text` first when it is not empty.
  explicit UpdateFixture(std::string version = "0.1.0-beta.1", UpdateFlavour flavour = UpdateFlavour::Ai,
                         const std::string& file_text = "");

  UpdateService& service() { return *service_; }
  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path update_json() const { return root_.path() / "update.json"; }
  UpdateFile saved_file() const;

  void set_now(const DateTime& now);
  // Each reading of the clock moves it on by this much (none at first).
  void set_tick(std::chrono::milliseconds tick);
  std::vector<UpdateStatus> published() const;

 private:
  TempDir root_;
  mutable std::mutex mutex_;
  DateTime now_ = utc_date_time(1'740'823'200);  // 2025-03-01T10:00:00Z
  std::chrono::milliseconds tick_{0};
  std::vector<UpdateStatus> published_;
  std::unique_ptr<UpdateService> service_;
};

// A source that answers what the test gave it; its download waits for the cancel flag when
// told to, and its install fails.
struct FakeUpdateSource final : UpdateSource {
  Result<std::optional<UpdateRelease>, UpdateFailure> check = std::optional<UpdateRelease>();
  Result<std::string, UpdateFailure> download = std::string("package");
  bool wait_for_cancel = false;
  std::chrono::milliseconds check_delay{0};
  std::atomic<int> checks{0};
  Url endpoint = *parse_url("https://updates.vorin.app/alpha-ai.json");
  std::vector<std::string> installed;

  Result<std::optional<UpdateRelease>, UpdateFailure> check_update(const SemanticVersion&) override;
  Result<std::string, UpdateFailure> download_update(const UpdateRelease&, const UpdateProgressCallback& progress,
                                                     const UpdateCancelFlag& cancel) override;
  Url update_endpoint() const override { return endpoint; }
  bool install_update(const std::string& package) override {
    installed.push_back(package);
    return true;
  }
};

// A release of `version` whose package is named `file` on the maker's host, with a signature
// text whose trusted comment names the file (not a verifiable signature).
UpdateRelease fake_release(const std::string& version, const std::string& file);

}  // namespace vorin::test
