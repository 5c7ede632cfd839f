/*
 * Builds an update service over a temporary folder and gives it a clock and a status recorder that
 * the test controls. The service calls back through two lambdas, which share one mutex with the
 * fixture's setters and readers, so a test may move the time or read statuses while another thread
 * is inside the service. The fake source answers from its public fields, and the fake release
 * gives it data that parses.
 */
#include "support/update_fixture.hpp"

#include <chrono>
#include <thread>

#include "core/files/disk_fs.hpp"
#include "platform/encoding/base64.hpp"

namespace vorin::test {

UpdateFixture::UpdateFixture(std::string version, UpdateFlavour flavour, const std::string& file_text) {
  // Has to be on disk before init_update_state runs, so that a test can start from a saved state.
  if (!file_text.empty()) write_file(update_json(), file_text);
  service_ = init_update_state(
      std::make_shared<DiskFs>(), DataRoot{root_.path(), std::nullopt}, version, flavour, std::nullopt,
      [this](const UpdateStatus& status) {
        std::lock_guard lock(mutex_);
        published_.push_back(status);
      },
      [this] {
        std::lock_guard lock(mutex_);
        const DateTime now = now_;
        // The reading handed out is the time before the step. The sum is made in 64 bits and whole
        // seconds are carried: 900,000,000 ns and a 250 ms tick make 1,150,000,000, so one second
        // more and 150,000,000 ns.
        const std::int64_t nanos = static_cast<std::int64_t>(now_.nanos) + tick_.count() * 1'000'000;
        now_ = utc_date_time(now_.unix_seconds + nanos / 1'000'000'000, static_cast<std::uint32_t>(nanos % 1'000'000'000));
        return now;
      });
}

// Text that read_update_file rejects gives a default record, not a test failure.
UpdateFile UpdateFixture::saved_file() const { return read_update_file(read_file(update_json())).value_or(UpdateFile{}); }

void UpdateFixture::set_now(const DateTime& now) {
  std::lock_guard lock(mutex_);
  now_ = now;
}

void UpdateFixture::set_tick(std::chrono::milliseconds tick) {
  std::lock_guard lock(mutex_);
  tick_ = tick;
}

std::vector<UpdateStatus> UpdateFixture::published() const {
  std::lock_guard lock(mutex_);
  return published_;
}

Result<std::optional<UpdateRelease>, UpdateFailure> FakeUpdateSource::check_update(const SemanticVersion&) {
  // Counted before the delay, so a test can see a check that is still under way.
  ++checks;
  std::this_thread::sleep_for(check_delay);
  return check;
}

Result<std::string, UpdateFailure> FakeUpdateSource::download_update(const UpdateRelease&,
                                                                     const UpdateProgressCallback& progress,
                                                                     const UpdateCancelFlag& cancel) {
  // Reported before any waiting, so a test can tell that the download has begun and then raise the
  // flag. The flag is polled every 5 ms, and `download` is the answer even after a cancel.
  if (progress) progress(1, 7);
  while (wait_for_cancel && !cancel->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return download;
}

UpdateRelease fake_release(const std::string& version, const std::string& file) {
  UpdateRelease release;
  release.url = *parse_url("https://updates.vorin.app/" + file);
  // `version` must be a valid semantic version, because the parse result is dereferenced directly.
  release.version = *parse_semantic_version(version);
  // Parses as a signature file; its signatures are zeros.
  const std::string signature = base64_encode("ED" + std::string(72, '\0'));
  const std::string global = base64_encode(std::string(64, '\0'));
  // The four lines are encoded once more as a whole, so the two inner signatures end up in base64
  // twice.
  release.signature = base64_encode("untrusted comment: fake\n" + signature +
                                    "\ntrusted comment: timestamp:1700000000\tfile:" + file + "\n" + global + "\n");
  return release;
}

}  // namespace vorin::test
