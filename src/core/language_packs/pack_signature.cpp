/*
 * Decides whether archive bytes may count as a given pack. One check ties the bytes to the signing
 * key and takes file name and version from the signed comment; the other runs the content through
 * the pack's loader and throws the parsed result away. Neither touches the manager's state.
 */
#include "core/language_packs/pack_signature.hpp"

#include <cstdint>
#include <span>

#include "core/app/signed_release.hpp"
#include "core/language_packs/grammar_payloads.hpp"
#include "core/language_packs/thesaurus_index.hpp"
#include "platform/minisign/minisign.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<std::string, PackFailure> verify_pack_signature(std::string_view public_key, std::string_view signature,
                                                       std::string_view archive, PackId id,
                                                       const std::optional<std::string>& expected_version) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
  // The fields below come from the comment this call returns, so none of them is read before the
  // signature has held.
  auto comment = minisign_verify_text(public_key, signature, bytes);
  if (!comment.ok()) return PackFailure::bad_signature;
  const SignedFields fields = signed_fields(comment.value());
  const PackIdTexts texts = pack_id_texts(id);
  // A valid signature for another pack is refused here: "en-grammar_3.2.0.zip" does not start with
  // "en-thesaurus_".
  if (!fields.file || !fields.file->starts_with(texts.prefix) || !fields.file->ends_with(".zip")) {
    return PackFailure::bad_signature;
  }
  if (!fields.version || trim_white_space(*fields.version).empty()) return PackFailure::bad_signature;
  // Keeps out an archive that is correctly signed but older than the pack's minimum.
  if (!version_at_least(*fields.version, texts.minimum_version)) return PackFailure::bad_signature;
  if (expected_version && *fields.version != *expected_version) return PackFailure::bad_signature;
  return *fields.version;
}

Result<void, PackFailure> validate_pack_archive(PackId id, std::string_view archive) {
  // Stays false for an id outside the enum, which then ends as invalid_pack.
  bool readable = false;
  switch (id) {
    case PackId::en_thesaurus:
    case PackId::id_thesaurus: readable = load_thesaurus(archive).ok(); break;
    case PackId::en_grammar: readable = read_grammar_wasm(archive).ok(); break;
    case PackId::id_grammar: readable = read_id_grammar(archive).ok(); break;
  }
  if (!readable) return PackFailure::invalid_pack;
  return {};
}

}  // namespace vorin
