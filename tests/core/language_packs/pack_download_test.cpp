/*
 * Runs pack downloads end to end against a scripted HTTP server and checks what the manager
 * reports, stores and announces. A typical test builds an archive, signs it, describes it in an
 * Offer, queues the manifest and then the archive, and calls pack_download with a source aimed at
 * that server. The queue order matters, because the manifest is asked for first and names the
 * archive. The call returns while the transfer is still running, so the tests poll with when_done
 * before they look at the outcome. One test leaves the network out and feeds set_pack_progress
 * directly, moving the fixture's clock by hand.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/language_packs/http_pack_source.hpp"
#include "core/language_packs/pack_download.hpp"
#include "core/language_packs/pack_install.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/json_io.hpp"
#include "support/pack_fixture.hpp"
#include "support/scripted_http_server.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedHttpServer;
using test::ScriptedResponse;

// The defaults make an acceptable en-grammar entry except for the signature, which a test fills in
// once it has an archive to sign. Version and file name have to be changed together, since a file
// name without the version part is refused.
struct Offer {
  std::string version = "3.2.0";
  std::string file = "en-grammar_3.2.0.zip";
  std::optional<std::string> url;  // default: the server's own /file
  std::string signature;
};

// Builds a manifest with a single pack entry. The default url is on the same origin as the
// manifest, because an entry pointing to another origin ends as bad_manifest.
std::string manifest_json(const ScriptedHttpServer& server, const std::string& id, const Offer& offer,
                          std::optional<std::uint64_t> bytes = std::nullopt) {
  nlohmann::json entry = {{"version", offer.version},
                          {"url", offer.url ? *offer.url : server.url("/" + offer.file)},
                          {"signature", offer.signature}};
  // The size is optional: without it the key is left out altogether and the download still goes on
  // to the archive.
  if (bytes) entry["bytes"] = *bytes;
  return nlohmann::json{{"packs", {{id, entry}}}}.dump();
}

std::shared_ptr<PackSource> source_for(const ScriptedHttpServer& server) {
  return http_pack_source(*parse_url(server.url("/packs.json")));
}

// The pack's info once its download has ended.
PackInfo when_done(PackManager& manager, PackId id) {
  // Up to 1000 rounds of 10 ms, so roughly ten seconds, after which the test fails instead of
  // hanging.
  for (int i = 0; i < 1000; ++i) {
    // The numeric value of the id is the index into packs, so the enum and the status list must
    // keep the same order.
    const PackInfo info = packs_status(manager).packs[static_cast<std::size_t>(id)];
    if (info.state != PackState::downloading) return info;
    std::this_thread::sleep_for(10ms);
  }
  ADD_FAILURE() << "the download did not end";
  return {};
}

TEST(PackDownload, InstallsASignedArchive) {
  test::PackFixture packs;
  ScriptedHttpServer server;
  const std::string archive = test::pack_archive(PackId::en_grammar);
  Offer offer;
  offer.signature = packs.sign(archive, PackId::en_grammar, "3.2.0");
  server.enqueue(ScriptedResponse::ok(manifest_json(server, "en-grammar", offer, archive.size()), "application/json"));
  server.enqueue(ScriptedResponse::ok(archive, "application/zip"));
  const PacksStatus started = pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  // Index 1 is en-grammar. The state is already downloading in the returned status, so it is set
  // before the call returns and a second start can see it.
  EXPECT_EQ(started.packs[1].state, PackState::downloading);
  const PackInfo info = when_done(*packs.manager(), PackId::en_grammar);
  EXPECT_EQ(info.state, PackState::installed);
  EXPECT_EQ(info.failure, std::nullopt);
  EXPECT_EQ(info.version, "3.2.0");
  EXPECT_EQ(info.available_version, "3.2.0");
  EXPECT_EQ(info.download_bytes, archive.size());
  const std::string stored = test::read_file(packs.packs_folder() / "en-grammar.zip");
  EXPECT_EQ(stored, archive);
  // The record on disk is checked as well as the live status. Its digest is compared with one
  // computed from the stored file, so it has to describe the bytes that were really written.
  const auto file = read_json_text<PacksStateFile>(test::read_file(packs.packs_folder() / "packs.json")).value();
  EXPECT_EQ(file.installed.at(PackId::en_grammar).blake3, blake3_hex(stored));
  EXPECT_EQ(file.installed.at(PackId::en_grammar).installed_at, "2025-03-01T10:00:00+00:00");
  // This has to be a fatal assertion, because the next line indexes the request list.
  ASSERT_GE(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].header("User-Agent"), "vorin-packs");
}

// One way for a download to fail, with the PackFailure it must be reported as.
struct FailureCase {
  std::string name;
  std::vector<ScriptedResponse> responses;  // after the manifest, or instead of it
  // False when the manifest request is itself what goes wrong; the offer is then not served at
  // all.
  bool manifest_first;
  Offer offer;
  PackFailure failure;
};

// The cases share one fixture, so each download after the first starts from the failed state left
// by the one before. Each case has its own server, so no queued response can leak into the next.
TEST(PackDownload, FailureKinds) {
  test::PackFixture packs;
  const std::string archive = test::pack_archive(PackId::en_grammar);
  const std::string good_signature = packs.sign(archive, PackId::en_grammar, "3.2.0");
  // Starts from an offer that would be accepted and applies one change, so that a failure can be
  // put down to that change.
  const auto offer_with = [&](auto change) {
    Offer o;
    o.signature = good_signature;
    change(o);
    return o;
  };
  const auto same = [](Offer&) {};
  // Four bytes are sent but 40,000,000 are announced, and the announced figure is enough to end
  // the download.
  ScriptedResponse declared_huge = ScriptedResponse::ok("tiny");
  declared_huge.announced_length = 40'000'000;
  ScriptedResponse short_body = ScriptedResponse::ok(std::string(1000, 'x'));
  // Only 1000 of the 2000 announced bytes arrive, which must count as a failed download and not as
  // a short archive.
  short_body.announced_length = 2000;
  // The cases follow the stages of a download: fetching the manifest, fetching the archive,
  // checking the signature, checking the content. Those with an empty response list must be
  // refused on the manifest alone, so no archive is queued for them. The thesaurus archive carries
  // a valid signature for en-grammar 3.2.0, so it passes that check and is stopped only by the
  // content check.
  std::vector<FailureCase> cases = {
      {"manifest moved", {ScriptedResponse::redirect(301, "/elsewhere")}, false, offer_with(same), PackFailure::server},
      {"manifest missing", {ScriptedResponse::with_status(404)}, false, offer_with(same), PackFailure::server},
      {"manifest not JSON", {ScriptedResponse::ok("{")}, false, offer_with(same), PackFailure::bad_manifest},
      {"archive moved", {ScriptedResponse::redirect(301, "/x.zip")}, true, offer_with(same), PackFailure::server},
      {"declares 40,000,000 bytes", {declared_huge}, true, offer_with(same), PackFailure::download},
      {"body cut short", {short_body}, true, offer_with(same), PackFailure::download},
      {"signed by another key", {ScriptedResponse::ok(archive)}, true,
       offer_with([&](Offer& o) { o.signature = test::MinisignSigner().sign(archive, test::pack_comment(PackId::en_grammar, "3.2.0")); }),
       PackFailure::bad_signature},
      {"not a grammar archive", {ScriptedResponse::ok(test::thesaurus_archive())}, true,
       offer_with([&](Offer& o) { o.signature = packs.sign(test::thesaurus_archive(), PackId::en_grammar, "3.2.0"); }),
       PackFailure::invalid_pack},
      {"version below the minimum", {}, true, offer_with([](Offer& o) { o.version = "3.1.9"; }),
       PackFailure::bad_manifest},
      {"file without the version part", {}, true, offer_with([](Offer& o) { o.file = "en-grammar.zip"; }),
       PackFailure::bad_manifest},
      {"path ends with a slash", {}, true, offer_with([](Offer& o) { o.file = "en-grammar_3.2.0.zip/"; }),
       PackFailure::bad_manifest},
      {"other origin", {}, true,
       offer_with([](Offer& o) { o.url = "http://localhost:1/en-grammar_3.2.0.zip"; }), PackFailure::bad_manifest},
      {"empty signature", {}, true, offer_with([](Offer& o) { o.signature = "  "; }), PackFailure::bad_manifest},
  };
  // The element is not const because its responses are moved into the server.
  for (FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    if (c.manifest_first) server.enqueue(ScriptedResponse::ok(manifest_json(server, "en-grammar", c.offer)));
    for (ScriptedResponse& r : c.responses) server.enqueue(std::move(r));
    pack_download(packs.manager(), PackId::en_grammar, source_for(server));
    const PackInfo info = when_done(*packs.manager(), PackId::en_grammar);
    EXPECT_EQ(info.state, PackState::failed);
    EXPECT_EQ(info.failure, c.failure);
    EXPECT_EQ(info.progress, std::nullopt);
  }
  // Checked once after all the cases, since a file left behind by one of them would still be
  // there.
  EXPECT_FALSE(std::filesystem::exists(packs.packs_folder() / "en-grammar.zip"));
}

TEST(PackDownload, ManifestWithoutTheEntryOrOverTheCap) {
  test::PackFixture packs;
  // The first body offers only id-grammar, while en-grammar is the pack asked for. The second is
  // well-formed JSON with no packs, padded past 600,000 bytes.
  for (const std::string& body : {std::string(R"({"packs":{"id-grammar":{"version":"1","url":"u","signature":"s"}}})"),
                                  R"({"packs":{},"pad":")" + std::string(600'000, 'x') + "\"}"}) {
    ScriptedHttpServer server;
    server.enqueue(ScriptedResponse::ok(body));
    pack_download(packs.manager(), PackId::en_grammar, source_for(server));
    EXPECT_EQ(when_done(*packs.manager(), PackId::en_grammar).failure, PackFailure::bad_manifest);
  }
}

TEST(PackDownload, CancelMidTransfer) {
  test::PackFixture packs;
  ScriptedHttpServer server;
  const std::string archive = test::pack_archive(PackId::en_grammar);
  Offer offer;
  offer.signature = packs.sign(archive, PackId::en_grammar, "3.2.0");
  server.enqueue(ScriptedResponse::ok(manifest_json(server, "en-grammar", offer)));
  ScriptedResponse slow = ScriptedResponse::ok("");
  // 80,000 bytes are announced; the first 40,000 come at once and the rest only after three
  // seconds, which leaves a long gap to cancel in.
  slow.announced_length = 2 * 40'000;
  slow.body = {{0ms, std::string(40'000, 'a')}, {3000ms, std::string(40'000, 'b')}};
  server.enqueue(std::move(slow));
  pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  // Waits up to five seconds until some bytes have been counted, so that the cancel lands inside
  // the archive transfer and not during the manifest request.
  for (int i = 0; i < 500; ++i) {
    const auto progress = packs_status(*packs.manager()).packs[1].progress;
    if (progress && progress->downloaded > 0) break;
    std::this_thread::sleep_for(10ms);
  }
  const auto asked = std::chrono::steady_clock::now();
  pack_cancel(*packs.manager(), PackId::en_grammar);
  const PackInfo info = when_done(*packs.manager(), PackId::en_grammar);
  // The limit lies below the three-second gap, so a cancel noticed only when the next chunk
  // arrives would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 2500ms) << "stopped without waiting for the rest";
  // A cancel is not a failure: the pack goes back to the state it had before, with no failure and
  // no progress left over.
  EXPECT_EQ(info.state, PackState::not_installed);
  EXPECT_EQ(info.failure, std::nullopt);
  EXPECT_EQ(info.progress, std::nullopt);
}

TEST(PackDownload, FailedUpdateKeepsTheInstalledPack) {
  test::PackFixture packs;
  const std::string installed = test::pack_archive(PackId::en_grammar);
  // Puts 3.2.0 in place through the import path, so there is an installed pack for the failed
  // update to endanger.
  ASSERT_TRUE(pack_import(*packs.manager(), PackId::en_grammar,
                          packs.place_signed(PackId::en_grammar, "3.2.0", installed).string(), std::nullopt)
                  .ok());
  ScriptedHttpServer server;
  Offer offer;
  offer.version = "3.3.0";
  offer.file = "en-grammar_3.3.0.zip";
  offer.signature = packs.sign(installed, PackId::en_grammar, "3.2.0");  // names another version
  // The 77 is simply what the manifest claims; it is expected back as download_bytes, and the run
  // still gets as far as the signature check.
  server.enqueue(ScriptedResponse::ok(manifest_json(server, "en-grammar", offer, 77)));
  server.enqueue(ScriptedResponse::ok(installed));
  pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  const PackInfo info = when_done(*packs.manager(), PackId::en_grammar);
  // State and failure are independent here: the old pack stays installed while the failed update
  // is reported beside it, together with the version still on offer.
  EXPECT_EQ(info.state, PackState::installed);
  EXPECT_EQ(info.failure, PackFailure::bad_signature);
  EXPECT_EQ(info.version, "3.2.0");
  EXPECT_EQ(info.available_version, "3.3.0");
  EXPECT_EQ(info.download_bytes, 77u);
  EXPECT_EQ(test::read_file(packs.packs_folder() / "en-grammar.zip"), installed);
}

TEST(PackDownload, StartingTwiceStartsNothing) {
  test::PackFixture packs;
  ScriptedHttpServer server;
  ScriptedResponse slow = ScriptedResponse::with_status(500);
  // The delay keeps the first download running while the second call is made.
  slow.delay = 300ms;
  server.enqueue(std::move(slow));
  pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  const PacksStatus again = pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  EXPECT_EQ(again.packs[1].state, PackState::downloading);
  EXPECT_EQ(when_done(*packs.manager(), PackId::en_grammar).failure, PackFailure::server);
  // Only one response was queued and only one request may arrive, so the second call must return
  // the current status without contacting the server.
  EXPECT_EQ(server.request_count(), 1u);
}

// Progress is kept at every chunk and announced at most every 250 ms by the manager's clock.
TEST(PackDownload, ProgressThrottle) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  // Set by hand so that progress can be reported without a transfer.
  m.state.of(PackId::en_grammar).state = PackState::downloading;
  const auto announced = [&] { return packs.event_count(); };
  // The 500 serves as the total when the last argument is empty. When that argument has a value it
  // wins, as the later 600 shows.
  set_pack_progress(m, PackId::en_grammar, 500u, 10, std::nullopt);
  EXPECT_EQ(announced(), 1u);
  packs.advance(249ms);
  set_pack_progress(m, PackId::en_grammar, 500u, 20, std::nullopt);
  EXPECT_EQ(announced(), 1u);
  EXPECT_EQ(packs_status(m).packs[1].progress, (PackProgress{20, 500u})) << "kept, not announced";
  // 249 + 1 makes exactly 250 ms since the last announcement, so the limit itself is already
  // enough.
  packs.advance(1ms);
  set_pack_progress(m, PackId::en_grammar, 500u, 30, 600u);
  EXPECT_EQ(announced(), 2u);
  EXPECT_EQ(packs.events().back().packs[1].progress, (PackProgress{30, 600u}));
  // The elapsed time is now -10 ms, which must count as less than 250.
  packs.advance(-10ms);
  set_pack_progress(m, PackId::en_grammar, 500u, 40, 600u);
  EXPECT_EQ(announced(), 2u) << "a clock gone backwards is too soon";
}

// A real transfer of many chunks with the clock standing still announces one progress.
TEST(PackDownload, ProgressAnnouncedOnceWhileTheClockStands) {
  test::PackFixture packs;
  ScriptedHttpServer server;
  Offer offer;
  ScriptedResponse chunks = ScriptedResponse::ok("");
  std::string body;
  // Eight pieces of 40,000 bytes, 20 ms apart, make 320,000 bytes. The pieces are also joined in
  // body, because the signature has to cover exactly what is sent.
  for (int i = 0; i < 8; ++i) {
    std::string piece(40'000, static_cast<char>('a' + i));
    chunks.body.push_back({20ms, piece});
    body += piece;
  }
  offer.signature = packs.sign(body, PackId::en_grammar, "3.2.0");
  server.enqueue(ScriptedResponse::ok(manifest_json(server, "en-grammar", offer)));
  server.enqueue(std::move(chunks));
  pack_download(packs.manager(), PackId::en_grammar, source_for(server));
  // The signature is valid but the bytes are no archive, so the failure comes only after the whole
  // transfer has run.
  EXPECT_EQ(when_done(*packs.manager(), PackId::en_grammar).failure, PackFailure::invalid_pack);
  // Only events with a byte count above zero are counted, which leaves out those for the start and
  // the end of the download.
  std::size_t with_bytes = 0;
  for (const PacksStatus& s : packs.events()) {
    if (s.packs[1].progress && s.packs[1].progress->downloaded > 0) ++with_bytes;
  }
  EXPECT_EQ(with_bytes, 1u);
}

}  // namespace
}  // namespace vorin
