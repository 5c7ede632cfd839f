#pragma once
// A pack manager over a fresh data folder for tests: a signing key of the test's own, a clock
// the test moves, the announced statuses recorded, and signed archives of each kind.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/project_fs.hpp"
#include "core/language_packs/pack_manager.hpp"
#include "support/minisign_signer.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

// A small thesaurus: "run" (two senses), "happy", "quick".
std::string small_thesaurus_json();
// An archive holding `json` as "thesaurus.json".
std::string thesaurus_archive(const std::string& json = small_thesaurus_json());
std::string grammar_wasm_archive();
std::string small_id_grammar_json();
std::string id_grammar_archive(const std::string& json = small_id_grammar_json());
// A valid archive of the pack's kind.
std::string pack_archive(PackId id);

// The trusted comment of a signed pack file: "file:<prefix><version>.zip\tversion:<version>".
std::string pack_comment(PackId id, const std::string& version);

class PackFixture {
 public:
  explicit PackFixture(std::shared_ptr<ProjectFs> fs = nullptr);

  // A fresh manager over the data folder (as a new process would make).
  SharedPackManager load();
  SharedPackManager& manager() { return manager_; }

  const std::filesystem::path& data_folder() const { return dir_.path(); }
  std::filesystem::path packs_folder() const { return dir_.path() / "packs"; }
  const MinisignSigner& signer() const { return signer_; }
  std::string sign(std::string_view bytes, PackId id, const std::string& version) const;

  // The clock's reading; moved by the test.
  void advance(std::chrono::milliseconds by);
  std::vector<PacksStatus> events() const;
  std::size_t event_count() const;

  // Writes an archive and its ".sig" beside it, answering the archive's path.
  std::filesystem::path place_signed(PackId id, const std::string& version, const std::string& archive);

 private:
  TempDir dir_;
  MinisignSigner signer_;
  std::shared_ptr<ProjectFs> fs_;
  std::shared_ptr<std::chrono::system_clock::time_point> now_;
  mutable std::shared_ptr<std::mutex> events_mutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<PacksStatus>> events_ = std::make_shared<std::vector<PacksStatus>>();
  SharedPackManager manager_;
};

}  // namespace vorin::test
