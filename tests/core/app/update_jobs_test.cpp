// The check, download and install against a loopback update host whose releases are signed
// with Debian's minisign.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/shell_update_source.hpp"
#include "core/app/update_install.hpp"
#include "core/app/update_jobs.hpp"
#include "platform/encoding/base64.hpp"
#include "support/minisign_signer.hpp"
#include "support/scripted_http_server.hpp"
#include "support/update_fixture.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpServer;
using test::ScriptedPiece;
using test::ScriptedResponse;

// The name carries the vorin-ai_ prefix of the edition under test. Cases that use a vorin_ name,
// in the URL or in the signed comment, end as WrongFlavour.
constexpr char kFile[] = "vorin-ai_0.2.0_x64-setup.exe";

// One key pair serves the whole process, made on first use. signature_for signs with it and
// env_for hands out its public key, so the two match; with a fresh signer per call, each download
// would end as BadSignature.
const test::MinisignSigner& signer() {
  static const test::MinisignSigner made;
  return made;
}

// The signature text is wrapped in base64 as a whole, which is the form the manifest carries.
// Plain minisign text in that field is not readable as a signature.
std::string signature_for(std::string_view package, const std::string& comment) {
  return base64_encode(signer().sign(package, comment));
}

// The trusted comment is a row of fields parted by tabs. The defaults agree with kFile and with
// the version manifest_for gives, so a case that changes just one argument breaks just one of the
// checks made against the comment.
std::string release_comment(const std::string& file = kFile, const std::string& version = "0.2.0") {
  return "timestamp:1700000000\tfile:" + file + "\tversion:" + version;
}

// A manifest with one entry under our platform key.
nlohmann::json manifest_for(const std::string& url, const std::string& signature, const std::string& version = "0.2.0") {
  // The date is written with a +01:00 offset on purpose: 13:00 there is 12:00 UTC, which is what
  // the offer must show.
  return {{"version", version},
          {"notes", "Faster saves."},
          {"pub_date", "2025-02-28T13:00:00+01:00"},
          {"platforms", {{"windows-x86_64-nsis", {{"url", url}, {"signature", signature}}}}}};
}

// The lambda keeps its own copies of both strings, because the source goes on calling it after
// this function's arguments are gone. Names other than these two come back as unset.
EnvLookup env_for(std::string endpoint, std::string key = signer().public_key_base64()) {
  return [endpoint, key](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "VORIN_UPDATE_ENDPOINT") return endpoint;
    if (std::string_view(name) == "VORIN_UPDATE_PUBKEY") return key;
    return std::nullopt;
  };
}

// The source asks for the manifest first and the package second, so tests queue their responses in
// that order before they run a check.
std::shared_ptr<UpdateSource> source_for(const ScriptedHttpServer& server) {
  return std::make_shared<ShellUpdateSource>(env_for(server.url("/alpha-ai.json")));
}

// Waits (a bounded while) until a published status passes `test`.
template <class Test>
bool wait_for_publish(const test::UpdateFixture& updates, Test test) {
  // A thousand rounds of 10 ms give up after about ten seconds, so a status that doesn't come
  // fails the test instead of hanging it.
  for (int i = 0; i < 1000; ++i) {
    // Each round goes through the whole published history, not just the newest status, so a state
    // that lasted less than one 10 ms sleep is still found.
    for (const UpdateStatus& status : updates.published()) {
      if (test(status)) return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(UpdateJobs, AManualCheckDownloadsWithProgressAndTheInstallFailsAsUnsupported) {
  test::UpdateFixture updates;
  updates.set_tick(300ms);  // every progress report is published
  ScriptedHttpServer server;
  std::string package;
  // This makes 43,946 bytes: 28,672 for the word, the space and the line end on 4,096 lines, and
  // 15,274 digits.
  for (int i = 0; i < 4096; ++i) package += "chunk " + std::to_string(i) + "\n";
  std::string notes;
  // These are 2,500 code points in 3,750 bytes, so a cut that counts bytes and one that counts
  // code points end in different places.
  for (int i = 0; i < 2500; ++i) notes += i % 2 ? "a" : "\xc3\xa9";  // "é" and "a"
  nlohmann::json manifest = manifest_for(server.url(std::string("/") + kFile), signature_for(package, release_comment()));
  manifest["notes"] = notes;
  server.enqueue(ScriptedResponse::ok(manifest.dump(), "application/json"));
  ScriptedResponse slow = ScriptedResponse::ok("", "application/octet-stream");
  slow.body.clear();
  // The step is 43,946 / 4 + 1 = 10,987 bytes, which gives three pieces of that size and a last
  // one of 10,985. Without the + 1 the division's remainder of two bytes would need a fifth piece.
  for (std::size_t at = 0; at < package.size(); at += package.size() / 4 + 1) {
    slow.body.push_back(ScriptedPiece{50ms, package.substr(at, package.size() / 4 + 1)});
  }
  // The full length is announced up front, which is where the total in the progress reports comes
  // from; the midway test below depends on it.
  slow.announced_length = package.size();
  server.enqueue(slow);

  const auto source = source_for(server);
  // The check returns as soon as the download has started and leaves the transfer running in the
  // background. This status is therefore the opening one, whatever the server sends later.
  const UpdateStatus started = run_update_check(updates.service(), source, true);
  EXPECT_EQ(started.state, UpdatePhase::Downloading);
  // The opening status leaves the notes out although the manifest has them; they are read from the
  // service's own status once the package is ready.
  EXPECT_EQ(started.offer, (UpdateOffer{"0.2.0", std::nullopt, "2025-02-28T12:00:00+00:00"}));
  // The total is unset at this point, since the length is learned from the package's response.
  EXPECT_EQ(started.progress, (UpdateProgress{0, std::nullopt}));
  // Joining is what makes the reads below steady. Without it the status could still be
  // Downloading.
  updates.service().join_download();

  const UpdateStatus ready = updates.service().status();
  EXPECT_EQ(ready.state, UpdatePhase::Ready);
  EXPECT_EQ(ready.failure, std::nullopt);
  ASSERT_TRUE(ready.offer && ready.offer->notes);
  EXPECT_EQ(*ready.offer->notes, notes.substr(0, 3000));  // 2,000 code points: 1,000 of two bytes
  EXPECT_EQ(ready.progress, (UpdateProgress{package.size(), package.size()}));
  // Any report strictly between 0 and the full size will do, such as 10,987 of 43,946 after the
  // first piece. The exact steps depend on how the bytes arrive, so they aren't pinned.
  bool midway = false;
  for (const UpdateStatus& s : updates.published()) {
    midway |= s.state == UpdatePhase::Downloading && s.progress && s.progress->downloaded > 0 &&
              s.progress->downloaded < package.size() && s.progress->total == package.size();
  }
  EXPECT_TRUE(midway) << "no progress between the start and the end was published";
  // The version is remembered in the saved file once the package is ready. A download that fails
  // leaves this field empty, as the table test further down checks.
  EXPECT_EQ(updates.saved_file().last_found, "0.2.0");
  EXPECT_TRUE(updates.saved_file().checked_at);
  ASSERT_EQ(server.request_count(), 2u);
  for (const auto& request : server.requests()) EXPECT_EQ(request.header("User-Agent"), "vorin-update");

  // The install: the note is written before the installer is asked, and removed when it fails.
  std::vector<std::string> calls;
  // This is filled from inside the install hook, the one moment when the note should be on disk.
  // Reading the file after the call would just show that it had been removed again.
  std::optional<RestartNote> note_during;
  InstallHooks hooks;
  hooks.close_project = [&] { calls.push_back("close"); };
  hooks.save_window_state = [&] { calls.push_back("save"); };
  hooks.install_package = [&](const std::string& bytes) {
    calls.push_back(bytes == package ? "install the package" : "install something else");
    note_during = updates.saved_file().restart;
    // The bytes go to the real source, whose install fails here; the service logs that as a server
    // failure. The hook passes the result on unchanged, so the failure path is the one the program
    // itself takes.
    return source->install_update(bytes);
  };
  hooks.restart_flag = update_restart_flag;
  // The second attempt shows that a failed install loses nothing: the same package is handed over
  // again, the note is written again, and the status goes back to Ready with the Install failure
  // beside it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    calls.clear();
    testing::internal::CaptureStderr();
    // The path is the project to reopen after the restart and ends up in the note. The flag after
    // it says whether a long job is running; false lets the install go ahead.
    const InstallOutcome outcome = install_ready_update(updates.service(), "/home/w/Novel", false, hooks);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<InstallerDidntStart>(outcome));
    const UpdateStatus after = std::get<InstallerDidntStart>(outcome).status;
    EXPECT_EQ(after.state, UpdatePhase::Ready);
    EXPECT_EQ(after.failure, UpdateFailure::Install);
    // The order matters: the project is closed and the window state saved before the installer
    // gets the package, since a successful install ends in a restart.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "save", "install the package"}));
    // The note holds the running version, the version being installed and the project to reopen.
    // After a restart, take_update_restart compares the second with the version then running.
    EXPECT_EQ(note_during, (RestartNote{"0.1.0-beta.1", "0.2.0", "/home/w/Novel"}));
    EXPECT_EQ(updates.saved_file().restart, std::nullopt);
    EXPECT_NE(log.find("update: install failed (server)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("update: the installer didn't start\n"), std::string::npos) << log;
  }
  // A long job running: refused, and the package stays ready.
  const InstallOutcome busy = install_ready_update(updates.service(), std::nullopt, true, hooks);
  ASSERT_TRUE(std::holds_alternative<InstallRefused>(busy));
  EXPECT_TRUE(std::get<InstallRefused>(busy).busy);
  EXPECT_EQ(updates.service().status().state, UpdatePhase::Ready);
}

// serve takes the running server because manifests need full URLs, and those can't be written
// before the server has its address. failure stays empty where the check ends without an error, as
// in Ready and None.
struct SourceCase {
  std::string name;
  std::function<void(ScriptedHttpServer&)> serve;
  UpdatePhase phase;
  std::optional<UpdateFailure> failure;
};

ScriptedResponse manifest_response(const nlohmann::json& manifest) {
  return ScriptedResponse::ok(manifest.dump(), "application/json");
}

// The manifest for a package with the comment given, then the package itself.
std::function<void(ScriptedHttpServer&)> release_with(const std::string& package, const std::string& comment,
                                                      const std::string& file = kFile,
                                                      std::function<void(nlohmann::json&)> change = {}) {
  // Everything is captured by copy, since the function is stored in the table and runs later. The
  // file in the URL and the file in the signed comment are separate arguments, so each can be
  // wrong while the other is right.
  return [=](ScriptedHttpServer& server) {
    nlohmann::json manifest = manifest_for(server.url("/" + file), signature_for(package, comment));
    // The change comes after signing, so it alters the manifest and leaves the signature good. An
    // empty std::function throws when called, hence the test.
    if (change) change(manifest);
    server.enqueue(manifest_response(manifest));
    server.enqueue(ScriptedResponse::ok(package, "application/octet-stream"));
  };
}

TEST(UpdateJobs, WhatTheSourceAnswersAndHowItEnds) {
  const std::string package = "the new program";
  const std::string signature = signature_for(package, release_comment());
  // The body is 60 bytes under an announced 100, so the connection ends before the promised length
  // has arrived.
  ScriptedResponse broken_off = ScriptedResponse::ok(std::string(60, 'x'));
  broken_off.announced_length = 100;
  const std::vector<SourceCase> cases = {
      {"signed and served", release_with(package, release_comment()), UpdatePhase::Ready, std::nullopt},
      {"\"name\" for the version, with a v",
       release_with(package, release_comment(), kFile,
                    [](nlohmann::json& m) {
                      // parse_semantic_version refuses a leading v, so reading the manifest has to
                      // deal with it before parsing.
                      m.erase("version");
                      m["name"] = "v0.2.0";
                    }),
       UpdatePhase::Ready, std::nullopt},
      {"url and signature at the top",
       release_with(package, release_comment(), kFile,
                    [&](nlohmann::json& m) {
                      // Both values must be copied up before platforms is erased. Afterwards the
                      // same lookups would create empty entries and copy nulls.
                      m["url"] = m["platforms"]["windows-x86_64-nsis"]["url"];
                      m["signature"] = m["platforms"]["windows-x86_64-nsis"]["signature"];
                      m.erase("platforms");
                    }),
       UpdatePhase::Ready, std::nullopt},
      {"url but no signature",
       [&](ScriptedHttpServer& s) {
         // No package is queued here or in the other cases that fail on the manifest, because the
         // check ends before it asks for one.
         s.enqueue(manifest_response({{"version", "0.2.0"}, {"url", s.url(std::string("/") + kFile)}}));
       },
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"platforms without ours",
       [&](ScriptedHttpServer& s) {
         // The entry is complete and its signature is good, but it belongs to another platform. It
         // must not be taken in place of the missing one.
         s.enqueue(manifest_response(
             {{"version", "0.2.0"},
              {"platforms", {{"linux-x86_64", {{"url", s.url(std::string("/") + kFile)}, {"signature", signature}}}}}}));
       },
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"the running version",
       [&](ScriptedHttpServer& s) {
         // The offered version equals the one the fixture runs, so the check ends as None with no
         // failure: being up to date is not an error.
         s.enqueue(manifest_response(manifest_for(s.url(std::string("/") + kFile), signature, "0.1.0-beta.1")));
       },
       UpdatePhase::None, std::nullopt},
      {"version not semantic",
       [&](ScriptedHttpServer& s) {
         s.enqueue(manifest_response(manifest_for(s.url(std::string("/") + kFile), signature, "0.2")));
       },
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"pub_date not a date",
       release_with(package, release_comment(), kFile, [](nlohmann::json& m) { m["pub_date"] = "yesterday"; }),
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"no manifest", [](ScriptedHttpServer& s) { s.enqueue(ScriptedResponse::with_status(404)); },
       UpdatePhase::Failed, UpdateFailure::Server},
      {"manifest moved", [](ScriptedHttpServer& s) { s.enqueue(ScriptedResponse::redirect(302, "/elsewhere.json")); },
       UpdatePhase::Failed, UpdateFailure::Server},
      {"manifest not JSON", [](ScriptedHttpServer& s) { s.enqueue(ScriptedResponse::ok("{\"version\":")); },
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"package URL of the plain edition", release_with(package, release_comment(), "vorin_0.2.0_x64-setup.exe"),
       UpdatePhase::Failed, UpdateFailure::WrongFlavour},
      {"package on another origin",
       release_with(package, release_comment(), kFile,
                    [](nlohmann::json& m) {
                      // The address differs from the manifest's in host and port. The result is
                      // BadManifest and not Download, so the URL is turned down before anything is
                      // fetched from it.
                      m["platforms"]["windows-x86_64-nsis"]["url"] = std::string("http://localhost:1/") + kFile;
                    }),
       UpdatePhase::Failed, UpdateFailure::BadManifest},
      {"signed file of the plain edition", release_with(package, release_comment("vorin_0.2.0_x64-setup.exe")),
       UpdatePhase::Failed, UpdateFailure::WrongFlavour},
      {"signed for another version", release_with(package, release_comment(kFile, "0.3.0")), UpdatePhase::Failed,
       UpdateFailure::BadSignature},
      {"signed without a version", release_with(package, "timestamp:1700000000\tfile:" + std::string(kFile)),
       UpdatePhase::Failed, UpdateFailure::BadSignature},
      {"package altered",
       [&](ScriptedHttpServer& s) {
         // The signature covers "the new program" and the server sends one character more. The
         // transfer itself is complete, so the failure is the signature's and not the download's.
         s.enqueue(manifest_response(manifest_for(s.url(std::string("/") + kFile), signature)));
         s.enqueue(ScriptedResponse::ok("the new program!"));
       },
       UpdatePhase::Failed, UpdateFailure::BadSignature},
      {"signed by another key",
       [&](ScriptedHttpServer& s) {
         // A second signer has its own key pair. Package, file name and version are all right
         // here, which leaves the key as the sole reason to refuse.
         const test::MinisignSigner other;
         s.enqueue(manifest_response(
             manifest_for(s.url(std::string("/") + kFile), base64_encode(other.sign(package, release_comment())))));
         s.enqueue(ScriptedResponse::ok(package));
       },
       UpdatePhase::Failed, UpdateFailure::BadSignature},
      {"package missing",
       [&](ScriptedHttpServer& s) {
         s.enqueue(manifest_response(manifest_for(s.url(std::string("/") + kFile), signature)));
         // A 404 for the package counts as Download, while the same answer for the manifest counts
         // as Server.
         s.enqueue(ScriptedResponse::with_status(404));
       },
       UpdatePhase::Failed, UpdateFailure::Download},
      {"announces 100 bytes, closes after 60",
       [&](ScriptedHttpServer& s) {
         s.enqueue(manifest_response(manifest_for(s.url(std::string("/") + kFile), signature)));
         // The cut transfer ends as Download and not as BadSignature, so the missing bytes are
         // noticed before the signature is looked at.
         s.enqueue(broken_off);
       },
       UpdatePhase::Failed, UpdateFailure::Download},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new service and a new server, so neither saved settings nor unused
    // responses reach the next one.
    test::UpdateFixture updates;
    ScriptedHttpServer server;
    c.serve(server);
    run_update_check(updates.service(), source_for(server), true);
    // This is called even when the check ended without starting a download, and it has to return
    // in that case too.
    updates.service().join_download();
    const UpdateStatus status = updates.service().status();
    EXPECT_EQ(status.state, c.phase);
    EXPECT_EQ(status.failure, c.failure);
    // A completed check is stamped whether it succeeded or not. The fixture's clock stands still,
    // so the text can be compared exactly.
    EXPECT_EQ(status.checked_at, "2025-03-01T10:00:00+00:00");
    // An offer beside a failure means the release was accepted and its download went wrong. Such a
    // release must not be saved as found.
    if (c.phase == UpdatePhase::Failed && status.offer) EXPECT_EQ(updates.saved_file().last_found, std::nullopt);
  }
}

TEST(UpdateJobs, EndpointsTheCheckRefusesOrCannotReach) {
  std::string closed;
  {
    // The server lives just long enough to give an address. Once the block ends nothing listens
    // there, so the connection fails and the check counts as Offline.
    ScriptedHttpServer gone;
    closed = gone.url("/alpha-ai.json");
  }
  struct Case {
    std::string endpoint;
    UpdateFailure failure;
    // An Offline result leaves the time unset, so an automatic check stays due at once instead of
    // waiting a day. The refused endpoints do set it.
    bool checked;  // checked_at set
  };
  // Plain http is accepted for the loopback server in the other tests but not for example.com. The
  // ftp address shows that being on loopback doesn't excuse the scheme.
  for (const Case& c : {Case{"http://example.com/alpha-ai.json", UpdateFailure::Server, true},
                        Case{"ftp://127.0.0.1/alpha-ai.json", UpdateFailure::Server, true},
                        Case{"not a url", UpdateFailure::Server, true}, Case{closed, UpdateFailure::Offline, false}}) {
    SCOPED_TRACE(c.endpoint);
    test::UpdateFixture updates;
    testing::internal::CaptureStderr();
    const UpdateStatus status =
        run_update_check(updates.service(), std::make_shared<ShellUpdateSource>(env_for(c.endpoint)), true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status.state, UpdatePhase::Failed);
    EXPECT_EQ(status.failure, c.failure);
    EXPECT_EQ(updates.saved_file().checked_at.has_value(), c.checked);
    EXPECT_NE(log.find("update: check failed (" + std::string(update_kind_text(c.failure)) + ")"), std::string::npos);
  }
}

TEST(UpdateJobs, APackageOver64MiBIsRefused) {
  // The package is exactly as long as the cap, 64 × 1,048,576 = 67,108,864 bytes, so one more byte
  // is the smallest that must be refused.
  const std::string exact(kUpdatePackageCap, 'p');
  const std::string signature = signature_for(exact, release_comment());
  ScriptedResponse streamed_exact = ScriptedResponse::ok(exact, "application/octet-stream");
  // With no length announced, the size can be found out just by counting the bytes as they come
  // in.
  streamed_exact.announce_length = false;
  ScriptedResponse streamed_over = ScriptedResponse::ok(exact + "p", "application/octet-stream");
  streamed_over.announce_length = false;
  ScriptedResponse announced_over = ScriptedResponse::ok("tiny", "application/octet-stream");
  // The body has four bytes while the header promises one more than the cap.
  announced_over.announced_length = kUpdatePackageCap + 1;
  struct Case {
    const char* name;
    ScriptedResponse package;
    bool accepted;
  };
  for (const Case& c : {Case{"64 MiB streamed", streamed_exact, true},
                        Case{"64 MiB + 1 streamed", streamed_over, false},
                        Case{"64 MiB + 1 announced", announced_over, false}}) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.enqueue(manifest_response(manifest_for(server.url(std::string("/") + kFile), signature)));
    server.enqueue(c.package);
    ShellUpdateSource source(env_for(server.url("/alpha-ai.json")));
    // The check has to come first on the same source object, because download_update refuses a
    // release that its own check didn't keep.
    auto release = source.check_update(*parse_semantic_version("0.1.0-beta.1"));
    // Both parts are needed: a check can succeed and still hold no release when nothing newer is
    // offered.
    ASSERT_TRUE(release.ok() && release.value());
    std::uint64_t last = 0;
    // The source is used directly, without the service. The shared flag is the cancel switch and
    // stays false.
    auto bytes = source.download_update(
        *release.value(), [&](std::uint64_t downloaded, std::optional<std::uint64_t>) { last = downloaded; },
        std::make_shared<std::atomic<bool>>(false));
    EXPECT_EQ(bytes.ok(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(bytes.value().size(), kUpdatePackageCap);
      EXPECT_EQ(last, kUpdatePackageCap);
    } else {
      EXPECT_EQ(bytes.error(), UpdateFailure::Download);
      // Even for a refused package, the reported count must not pass the cap. The accepted one
      // ends exactly on it.
      EXPECT_LE(last, kUpdatePackageCap);
    }
  }
}

TEST(UpdateJobs, ADownloadOfAReleaseNoCheckKeptIsRefused) {
  ScriptedHttpServer server;
  ShellUpdateSource source(env_for(server.url("/alpha-ai.json")));
  UpdateRelease release;
  // The address is on the right server and the version is higher than any other here, so the
  // missing check is the one thing wrong. The refusal must come before a request is sent.
  release.url = *parse_url(server.url("/vorin-ai_9.9.9_never-checked.exe"));
  release.version = *parse_semantic_version("9.9.9");
  const auto bytes = source.download_update(release, {}, std::make_shared<std::atomic<bool>>(false));
  ASSERT_FALSE(bytes.ok());
  EXPECT_EQ(bytes.error(), UpdateFailure::Io);
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(UpdateJobs, TurningAutoOffStopsOnlyAnAutomaticDownload) {
  // The first 1,000 of these 300,000 bytes arrive at once and the rest 1.5 seconds later, which
  // leaves a quiet gap for switching the setting in the middle of the transfer.
  const std::string package(300'000, 'q');
  const std::string signature = signature_for(package, release_comment());
  // Both rounds are the same but for the manual flag, so a difference in how they end comes from
  // that flag alone.
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "automatic");
    // Both settings start as true, since an automatic check also needs the note to have been seen.
    test::UpdateFixture updates("0.1.0-beta.1", UpdateFlavour::Ai, R"({"auto":true,"note_seen":true})");
    updates.set_tick(300ms);
    ScriptedHttpServer server;
    server.enqueue(manifest_response(manifest_for(server.url(std::string("/") + kFile), signature)));
    ScriptedResponse slow = ScriptedResponse::ok("", "application/octet-stream");
    slow.body = {ScriptedPiece{0ms, package.substr(0, 1000)}, ScriptedPiece{1500ms, package.substr(1000)}};
    slow.announced_length = package.size();
    server.enqueue(slow);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_update_check(updates.service(), source_for(server), manual).state, UpdatePhase::Downloading);
    // Waiting for the first 1,000 bytes puts the switch inside the download. Turned off earlier,
    // it could stop the check instead, which is the next test's subject.
    EXPECT_TRUE(wait_for_publish(updates, [](const UpdateStatus& s) {
      return s.progress && s.progress->downloaded >= 1000;
    }));
    UpdateSettingsPatch off;
    off.auto_update = false;
    updates.service().set_settings(off);
    // The log is read after this join, so the download's last line is already in it. The capture
    // must also end before the next round starts a new one.
    updates.service().join_download();
    const std::string log = testing::internal::GetCapturedStderr();
    const UpdateStatus status = updates.service().status();
    if (manual) {
      EXPECT_EQ(status.state, UpdatePhase::Ready);
    } else {
      // A cancelled download goes back to Idle and not to Failed, and it takes the offer and the
      // progress with it.
      EXPECT_EQ(status.state, UpdatePhase::Idle);
      EXPECT_EQ(status.offer, std::nullopt);
      EXPECT_EQ(status.progress, std::nullopt);
      EXPECT_NE(log.find("update: download cancelled\n"), std::string::npos) << log;
    }
    EXPECT_FALSE(status.settings.auto_update);
  }
}

TEST(UpdateJobs, AnAutomaticCheckRunningWhenAutoGoesOffStartsNoDownload) {
  test::UpdateFixture updates("0.1.0-beta.1", UpdateFlavour::Ai, R"({"auto":true,"note_seen":true})");
  ScriptedHttpServer server;
  ScriptedResponse late = manifest_response(
      manifest_for(server.url(std::string("/") + kFile), signature_for("p", release_comment())));
  // The held-back manifest keeps the check in Checking for 400 ms, long enough to change the
  // setting before the answer comes.
  late.delay = 400ms;
  server.enqueue(late);
  testing::internal::CaptureStderr();
  UpdateStatus ended;
  // run_update_check waits for the manifest, so it needs its own thread while this one changes the
  // setting. ended is read after the join.
  std::thread check([&] { ended = run_update_check(updates.service(), source_for(server), false); });
  EXPECT_TRUE(wait_for_publish(updates, [](const UpdateStatus& s) { return s.state == UpdatePhase::Checking; }));
  UpdateSettingsPatch off;
  off.auto_update = false;
  updates.service().set_settings(off);
  check.join();
  updates.service().join_download();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ended.state, UpdatePhase::Idle);
  // The manifest is the single request. The release in it is newer and acceptable, so without the
  // setting's change a second request would follow.
  EXPECT_EQ(server.request_count(), 1u);
  EXPECT_NE(log.find("update: automatic checks turned off during the check: not downloading"), std::string::npos)
      << log;
  EXPECT_EQ(updates.saved_file().last_found, std::nullopt);
}

TEST(UpdateJobs, TwoManualChecksAtOnceMakeOneCheck) {
  test::UpdateFixture updates;
  auto source = std::make_shared<test::FakeUpdateSource>();
  // The delay keeps the first check running while the second one is started.
  source->check_delay = 300ms;
  UpdateStatus first;
  UpdateStatus second;
  std::thread one([&] { first = run_update_check(updates.service(), source, true); });
  // The second thread starts after the first is seen in Checking. Started together, either could
  // be first, and the overlap wouldn't be certain.
  EXPECT_TRUE(wait_for_publish(updates, [](const UpdateStatus& s) { return s.state == UpdatePhase::Checking; }));
  std::thread two([&] { second = run_update_check(updates.service(), source, true); });
  one.join();
  two.join();
  // The second caller waits for the running check and gets its result, so the source is asked once
  // and both statuses are equal.
  EXPECT_EQ(source->checks.load(), 1);
  EXPECT_EQ(first.state, UpdatePhase::None);
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace vorin
