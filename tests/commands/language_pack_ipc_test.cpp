// The language packs through vorin-ipc: a fresh profile's status writes nothing; a writer
// downloads one thesaurus from a loopback pack host and imports the other packs, looks words
// up, adds a dictionary word and ignores a rule, and finds it all after a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <tuple>

#include "commands/ipc_session.hpp"
#include "support/pack_fixture.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

// Drives vorin-ipc as a child process and judges it by its answers and by the files left under a
// temporary home. The first test asks questions of an empty home and lists the folder afterwards;
// the listing includes directories, so even an empty folder left behind would show. The second
// test queues scripted HTTP responses before the process starts, signs its archives with the
// fixture's key, and runs two processes one after the other on the same home and environment, so
// the second can know only what the first stored.
std::vector<std::string> everything_in(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path().string());
  return found;
}

TEST(LanguagePackIpc, FreshProfileStatusWritesNothing) {
  for (const std::string profile : {"", "writer"}) {
    SCOPED_TRACE(profile);
    TempDir home;
    IpcCalls s(home, {"VORIN_PROFILE=" + profile});
    const json status = s.ok("packs_status");
    ASSERT_EQ(status["packs"].size(), 4u);
    EXPECT_EQ(status["packs"][0]["id"], "en-thesaurus");
    EXPECT_EQ(status["packs"][3]["state"], "not_installed");
    // With no pack installed a lookup still succeeds and says so through `installed`; asking for
    // the pack's bytes is an error instead.
    EXPECT_EQ(s.call("thesaurus_lookup", {{"word", "run"}, {"lang", "en"}})["ok"]["installed"], false);
    EXPECT_EQ(s.call("pack_wasm_bytes", {{"id", "en-grammar"}})["err"]["kind"], "not_found");
    // An id outside the known set is refused with a plain text `err`, not an object with a `kind`
    // as in the call above, hence the string read here.
    EXPECT_NE(s.call("pack_remove", {{"id", "fr-grammar"}})["err"].get<std::string>().find("unknown variant"),
              std::string::npos);
    // Closes the input, drains the output and waits for the exit, so the listing below can't miss
    // a late write. The destructor's own `end()` then does nothing.
    s.end();
    EXPECT_EQ(everything_in(home.path()), std::vector<std::string>{});
  }
}

// One entry: the index maps "tulis" to sense 0. "menulis" is not in the index, so finding it later
// depends on reduction to its lemma, and "baku" comes back as the sense's `register`.
std::string indonesian_thesaurus() {
  return R"({"v":1,"s":[["v",["tulis","karang","gores"],"membuat huruf",[],[],"baku"]],"i":{"tulis":[0]}})";
}

TEST(LanguagePackIpc, DownloadImportLookUpAndRestart) {
  TempDir home;
  PackFixture packs;  // the signing key and the signed archives
  ScriptedHttpServer host;
  const std::string en = thesaurus_archive();
  // The signature is made over the archive together with the pack id and version, so the version
  // given here has to be the one passed to `sign`.
  nlohmann::json manifest = {{"packs",
                              {{"en-thesaurus",
                                {{"version", "2025.1"},
                                 {"url", host.url("/en-thesaurus_2025.1.zip")},
                                 {"signature", packs.sign(en, PackId::en_thesaurus, "2025.1")},
                                 {"bytes", en.size()}}}}}};
  // Queued in the order of use: the manifest names the archive's URL, so it is fetched first.
  host.enqueue(ScriptedResponse::ok(manifest.dump(), "application/json"));
  host.enqueue(ScriptedResponse::ok(en, "application/zip"));
  const std::vector<std::string> env = {"VORIN_UPDATE_PUBKEY=" + packs.signer().public_key_base64(),
                                        "VORIN_PACK_MANIFEST_URL=" + host.url("/packs.json")};
  {
    // The enclosing block ends this process before `again` starts on the same home.
    IpcCalls s(home, env);
    EXPECT_EQ(s.ok("pack_download", {{"id", "en-thesaurus"}})["packs"][0]["state"], "downloading");
    json status;
    // The download call answers while the work still runs, so the state is polled: up to 500 tries
    // with 10 ms pauses, about five seconds at least. The check after the loop prints the last
    // status if it never settles.
    for (int i = 0; i < 500; ++i) {
      status = s.ok("packs_status");
      if (status["packs"][0]["state"] != "downloading") break;
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(status["packs"][0]["state"], "installed") << status.dump();
    // `has_event` reads nothing from the process; it finds the event only if it arrived ahead of
    // an answer already read while polling.
    EXPECT_TRUE(s.has_event("vorin://packs-changed"));
    const std::string id_archive = thesaurus_archive(indonesian_thesaurus());
    for (const auto& [id, version, archive] :
         std::vector<std::tuple<PackId, std::string, std::string>>{
             {PackId::id_thesaurus, "2026.1", id_archive},
             {PackId::en_grammar, "3.2.0", pack_archive(PackId::en_grammar)},
             {PackId::id_grammar, "1.0.0", pack_archive(PackId::id_grammar)}}) {
      const fs::path path = packs.place_signed(id, version, archive);
      const json imported =
          s.call("pack_import", {{"id", std::string(pack_id_texts(id).id)}, {"path", path.string()}});
      EXPECT_TRUE(imported.contains("ok")) << imported.dump();
    }
    const json running = s.ok("thesaurus_lookup", {{"word", "running"}, {"lang", "en"}});
    EXPECT_EQ(running["lemma"], "run");
    EXPECT_EQ(running["senses"][0]["synonyms"], json({"sprint", "dash"}));
    const json menulis = s.ok("thesaurus_lookup", {{"word", "menulis"}, {"lang", "id"}});
    EXPECT_EQ(menulis["lemma"], "tulis");
    EXPECT_EQ(menulis["senses"][0]["register"], "baku");
    s.ok("pack_dict_add", {{"word", "Vorin"}});
    s.ok("pack_rule_ignore", {{"rule", "SpellCheck"}});
  }
  IpcCalls again(home, env);
  const json status = again.ok("packs_status");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(status["packs"][i]["state"], "installed") << i;
  EXPECT_EQ(status["custom_words"], json({"Vorin"}));
  EXPECT_EQ(status["ignored_rules"], json({"SpellCheck"}));
  EXPECT_EQ(again.ok("thesaurus_lookup", {{"word", "menulis"}, {"lang", "id"}})["lemma"], "tulis");
  EXPECT_TRUE(again.ok("pack_wasm_bytes", {{"id", "en-grammar"}}).get<std::string>().starts_with("AGFzbQEAAAA"));
  EXPECT_TRUE(again.ok("pack_grammar_json", {{"id", "id-grammar"}}).get<std::string>().starts_with("{\"v\":1"));
}

}  // namespace
}  // namespace vorin::test
