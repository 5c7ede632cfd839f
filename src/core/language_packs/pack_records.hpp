#pragma once
// The records of the language packs: which packs there are, what packs.json keeps of them,
// what the pack host's manifest offers, and the status the pack commands answer with (also
// the payload of "vorin://packs-changed").

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

// The four packs, in the order of every list and map of them.
enum class PackId : std::uint8_t { en_thesaurus, en_grammar, id_thesaurus, id_grammar };

constexpr auto json_form(JsonFormOf<PackId>) {
  return json_enum<PackId>("en-thesaurus", "en-grammar", "id-thesaurus", "id-grammar");
}

template <>
inline constexpr bool json_map_keys_in_declared_order<PackId> = true;

inline constexpr std::array<PackId, 4> kPackIds = {PackId::en_thesaurus, PackId::en_grammar,
                                                   PackId::id_thesaurus, PackId::id_grammar};

// The texts that belong to one pack.
struct PackIdTexts {
  std::string_view id;               // "en-thesaurus"
  std::string_view archive;          // "en-thesaurus.zip", its file in the packs folder
  std::string_view prefix;           // "en-thesaurus_", how a signed or offered file name starts
  std::string_view minimum_version;  // the oldest version accepted
};

constexpr PackIdTexts pack_id_texts(PackId id) {
  switch (id) {
    case PackId::en_thesaurus: return {"en-thesaurus", "en-thesaurus.zip", "en-thesaurus_", "2025.1"};
    case PackId::en_grammar: return {"en-grammar", "en-grammar.zip", "en-grammar_", "3.2.0"};
    case PackId::id_thesaurus: return {"id-thesaurus", "id-thesaurus.zip", "id-thesaurus_", "2026.1"};
    case PackId::id_grammar: return {"id-grammar", "id-grammar.zip", "id-grammar_", "1.0.0"};
  }
  return {};
}

enum class PackState : std::uint8_t { not_installed, downloading, installed, failed };

constexpr auto json_form(JsonFormOf<PackState>) {
  return json_enum<PackState>("not_installed", "downloading", "installed", "failed");
}

// Why the last download of a pack failed.
enum class PackFailure : std::uint8_t { offline, server, bad_manifest, bad_signature, download, invalid_pack, io };

constexpr auto json_form(JsonFormOf<PackFailure>) {
  return json_enum<PackFailure>("offline", "server", "bad_manifest", "bad_signature", "download", "invalid_pack",
                                "io");
}

// What is installed of one pack: the version as signed, and the stored archive's size and digest.
struct InstalledPackMeta {
  std::string version;
  std::uint64_t bytes = 0;
  std::string blake3;        // 64 lower-case hexadecimal digits
  std::string installed_at;  // RFC 3339 in UTC, offset "+00:00"
  bool operator==(const InstalledPackMeta&) const = default;
};

constexpr auto json_form(JsonFormOf<InstalledPackMeta>) {
  return json_record("InstalledPackMeta", json_field("version", &InstalledPackMeta::version),
                     json_field("bytes", &InstalledPackMeta::bytes), json_field("blake3", &InstalledPackMeta::blake3),
                     json_field("installed_at", &InstalledPackMeta::installed_at));
}

// The whole of packs.json.
struct PacksStateFile {
  std::map<PackId, InstalledPackMeta> installed;
  std::vector<std::string> custom_words;   // the personal dictionary
  std::vector<std::string> ignored_rules;  // grammar rules switched off
  bool operator==(const PacksStateFile&) const = default;
};

constexpr auto json_form(JsonFormOf<PacksStateFile>) {
  return json_record("PacksStateFile", json_field("installed", &PacksStateFile::installed).or_default(),
                     json_field("custom_words", &PacksStateFile::custom_words).or_default(),
                     json_field("ignored_rules", &PacksStateFile::ignored_rules).or_default());
}

// One pack the host offers.
struct PackManifestEntry {
  std::string version;
  std::string url;
  std::string signature;  // the detached signature's text, or its base64
  std::optional<std::uint64_t> bytes;
  bool operator==(const PackManifestEntry&) const = default;
};

constexpr auto json_form(JsonFormOf<PackManifestEntry>) {
  return json_record("PackManifestEntry", json_field("version", &PackManifestEntry::version),
                     json_field("url", &PackManifestEntry::url),
                     json_field("signature", &PackManifestEntry::signature),
                     json_field("bytes", &PackManifestEntry::bytes));
}

// The host's "/packs.json": entries keyed by pack id text (any key is read).
struct PackManifest {
  std::map<std::string, PackManifestEntry> packs;
  bool operator==(const PackManifest&) const = default;
};

constexpr auto json_form(JsonFormOf<PackManifest>) {
  return json_record("PackManifest", json_field("packs", &PackManifest::packs));
}

struct PackProgress {
  std::uint64_t downloaded = 0;
  std::optional<std::uint64_t> total;
  bool operator==(const PackProgress&) const = default;
};

constexpr auto json_form(JsonFormOf<PackProgress>) {
  return json_record("PackProgress", json_field("downloaded", &PackProgress::downloaded),
                     json_field("total", &PackProgress::total));
}

// One pack's status: every key always written, null where empty.
struct PackInfo {
  PackId id = PackId::en_thesaurus;
  PackState state = PackState::not_installed;
  std::optional<std::string> version;            // installed
  std::optional<std::string> available_version;  // offered by the last manifest read
  std::optional<std::uint64_t> installed_bytes;
  std::optional<std::uint64_t> download_bytes;
  std::optional<PackProgress> progress;
  std::optional<PackFailure> failure;
  bool operator==(const PackInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<PackInfo>) {
  return json_record("PackInfo", json_field("id", &PackInfo::id), json_field("state", &PackInfo::state),
                     json_field("version", &PackInfo::version),
                     json_field("available_version", &PackInfo::available_version),
                     json_field("installed_bytes", &PackInfo::installed_bytes),
                     json_field("download_bytes", &PackInfo::download_bytes),
                     json_field("progress", &PackInfo::progress), json_field("failure", &PackInfo::failure));
}

// The four packs in order, with the personal dictionary and the ignored rules.
struct PacksStatus {
  std::vector<PackInfo> packs;
  std::vector<std::string> custom_words;
  std::vector<std::string> ignored_rules;
  bool operator==(const PacksStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<PacksStatus>) {
  return json_record("PacksStatus", json_field("packs", &PacksStatus::packs),
                     json_field("custom_words", &PacksStatus::custom_words),
                     json_field("ignored_rules", &PacksStatus::ignored_rules));
}

}  // namespace vorin
