// The install as the command runs it: refused while a long job runs, while a download runs
// and while nothing is ready; a failing installer leaves the package ready for another try.

#include <gtest/gtest.h>

#include "commands/app/update_install_now.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/app/update_jobs.hpp"
#include "support/update_fixture.hpp"

namespace vorin {
namespace {

// Runs the install against a fake update source that records the packages it is asked to install.
// A check with an offered release starts a download, and once that has ended the service is Ready
// and install_update_now may reach the hooks built here. The tests look at both the returned error
// or status and the source's record, so a refusal also has to leave the installer uncalled. The
// hooks hold a reference to the source, which must outlive them.
InstallHooks hooks_for(test::FakeUpdateSource& source) {
  InstallHooks hooks;
  hooks.install_package = [&source](const std::string& package) { return source.install_update(package); };
  hooks.restart_flag = update_restart_flag;
  return hooks;
}

std::shared_ptr<test::FakeUpdateSource> offering_a_release() {
  auto source = std::make_shared<test::FakeUpdateSource>();
  source->check = std::optional(test::fake_release("0.2.0", "vorin-ai_0.2.0_x64-setup.exe"));
  return source;
}

TEST(UpdateInstallNow, RefusedWhileALongJobRuns) {
  test::UpdateFixture updates;
  const auto source = offering_a_release();
  run_update_check(updates.service(), source, true);
  // Waits for the download to end; without it the phase could still be Downloading at the next
  // line.
  updates.service().join_download();
  ASSERT_EQ(updates.service().status().state, UpdatePhase::Ready);
  {
    // The ticket counts as a running long job for as long as it lives, so the closing brace of
    // this block is what allows the second try.
    LongJobTicket export_running;
    const auto refused = install_update_now(updates.service(), std::nullopt, hooks_for(*source));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ErrorKind::Busy);
    EXPECT_EQ(refused.error().message(), "a long job is still running");
    EXPECT_TRUE(source->installed.empty());
  }
  const auto tried = install_update_now(updates.service(), std::nullopt, hooks_for(*source));
  // A failing installer is not an error of the call: the result is ok, the phase stays Ready and
  // the failure is reported inside the status.
  ASSERT_TRUE(tried.ok());
  EXPECT_EQ(tried.value().state, UpdatePhase::Ready);
  EXPECT_EQ(tried.value().failure, UpdateFailure::Install);
  EXPECT_EQ(source->installed, std::vector<std::string>{"package"});
}

TEST(UpdateInstallNow, NothingReadyToInstall) {
  const auto not_ready = [](UpdateService& service, test::FakeUpdateSource& source) {
    const auto refused = install_update_now(service, std::nullopt, hooks_for(source));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ErrorKind::Invalid);
    EXPECT_EQ(refused.error().display(), "invalid request: no update is ready to install");
    EXPECT_TRUE(source.installed.empty());
  };
  {
    test::UpdateFixture idle;
    test::FakeUpdateSource source;
    not_ready(idle.service(), source);
  }
  {
    test::UpdateFixture downloading;
    const auto source = offering_a_release();
    // Keeps the fake download from finishing, so the service is still Downloading when the install
    // is tried.
    source->wait_for_cancel = true;
    EXPECT_EQ(run_update_check(downloading.service(), source, true).state, UpdatePhase::Downloading);
    LongJobTicket even_with_a_long_job;  // not ready comes first
    not_ready(downloading.service(), *source);
  }
}

}  // namespace
}  // namespace vorin
