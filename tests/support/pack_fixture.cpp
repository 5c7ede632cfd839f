/*
 * Sets up a pack manager on a temporary data folder, with a signing key of its own and a clock
 * that moves only through advance(). The free functions build archives, place_signed puts one on
 * disk with its signature, and the statuses a manager announces are collected in a shared list.
 * Clock, list and mutex are held by shared_ptr and the callbacks hold copies, so they stay valid
 * for each manager load() makes, even one that outlives the fixture.
 */
#include "support/pack_fixture.hpp"

#include "core/files/disk_fs.hpp"
#include "platform/zip/zip_write.hpp"

namespace vorin::test {

std::string small_thesaurus_json() {
  // The numbers under "i" are positions in "s": run is at 0 and 1, race at 2, happy at 3 and quick
  // at 4. Inserting or moving an entry means renumbering them.
  return R"({"v":1,"s":[)"
         R"(["v",["run","sprint","dash"],"move fast on foot",["walk"],[2]],)"
         R"(["n",["run","jog"],"a spell of running"],)"
         R"(["v",["race","hurry"],"go at speed"],)"
         R"(["a",["happy","glad"],"feeling joy",["sad"]],)"
         R"(["s",["quick","fast"],"", [], [], "sastra"])"
         R"(],"i":{"run":[0,1],"Happy":[3],"quick":[4],"race":[2]}})";
}

std::string thesaurus_archive(const std::string& json) {
  return zip_write({{"thesaurus.json", json}}).value();
}

std::string grammar_wasm_archive() {
  // The length is given because the first byte is NUL; taken as a C string, the content would be
  // empty.
  return zip_write({{"vorin_harper.wasm", std::string("\0asm\x01\0\0\0\x01\x02", 10)}}).value();
}

std::string small_id_grammar_json() {
  return R"({"v":1,"kata_baku":{"apotik":"apotek"},"kata_baku_phrases":{},"di_locations":["rumah"],)"
         R"("di_valid_words":["dia"],"di_verbs":["makan"],"pleonasms":[["naik","ke atas"]],)"
         R"("plural_quantifiers":["para"],"lexical_reduplications":["kupu-kupu"],"dialogue_tags":["kata"],)"
         R"("crutch_words":["sebenarnya"],"stopwords":["dan"]})";
}

std::string id_grammar_archive(const std::string& json) { return zip_write({{"id_grammar.json", json}}).value(); }

std::string pack_archive(PackId id) {
  switch (id) {
    case PackId::en_thesaurus:
    case PackId::id_thesaurus: return thesaurus_archive();
    case PackId::en_grammar: return grammar_wasm_archive();
    case PackId::id_grammar: return id_grammar_archive();
  }
  return {};
}

std::string pack_comment(PackId id, const std::string& version) {
  // Builds the same file name as place_signed; change both together.
  return "file:" + std::string(pack_id_texts(id).prefix) + version + ".zip\tversion:" + version;
}

PackFixture::PackFixture(std::shared_ptr<ProjectFs> fs)
    : fs_(fs ? std::move(fs) : std::make_shared<DiskFs>()),
      now_(std::make_shared<std::chrono::system_clock::time_point>(std::chrono::sys_days{std::chrono::March / 1 / 2025} +
                                                                   std::chrono::hours(10))) {
  // Called from the body because load() needs the other members in place.
  manager_ = load();
}

SharedPackManager PackFixture::load() {
  auto now = now_;
  auto mutex = events_mutex_;
  auto events = events_;
  return load_packs_state(
      fs_, dir_.path(), signer_.public_key_base64(), [now] { return *now; },
      [mutex, events](const PacksStatus& status) {
        const std::lock_guard lock(*mutex);
        events->push_back(status);
      });
}

std::string PackFixture::sign(std::string_view bytes, PackId id, const std::string& version) const {
  return signer_.sign(bytes, pack_comment(id, version));
}

void PackFixture::advance(std::chrono::milliseconds by) { *now_ += by; }

std::vector<PacksStatus> PackFixture::events() const {
  const std::lock_guard lock(*events_mutex_);
  // Hands out a copy, so the caller can walk it while a manager adds more.
  return *events_;
}

std::size_t PackFixture::event_count() const { return events().size(); }

std::filesystem::path PackFixture::place_signed(PackId id, const std::string& version, const std::string& archive) {
  const std::filesystem::path path =
      dir_.path() / "downloads" / (std::string(pack_id_texts(id).prefix) + version + ".zip");
  std::filesystem::create_directories(path.parent_path());
  write_file(path, archive);
  write_file(path.string() + ".sig", sign(archive, id, version));
  return path;
}

}  // namespace vorin::test
