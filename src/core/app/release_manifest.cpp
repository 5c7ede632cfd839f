/*
 * Turns manifest text into a release, or into BadManifest at the first part that doesn't fit. The
 * version, notes and date are read from the top object, then the URL and signature from the
 * platform's entry or, without platforms, from the top as well. The signature is only carried
 * along here, not checked.
 */
#include "core/app/release_manifest.hpp"

#include "platform/json/json_io.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {
namespace {

std::optional<std::string> text_member(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Separates a wrong type from an absent value: a missing key or null passes, a number doesn't.
bool holds_non_text(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && !found->is_null() && !found->is_string();
}

}  // namespace

Result<UpdateRelease, UpdateFailure> read_release_manifest(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed.ok() || !parsed.value().is_object()) return UpdateFailure::BadManifest;
  const nlohmann::json& manifest = parsed.value();

  UpdateRelease release;
  auto version = text_member(manifest, "version");
  // The name stands in only when there is no "version" key; a version of the wrong type is
  // refused, not replaced.
  if (!version && !manifest.contains("version")) version = text_member(manifest, "name");
  if (!version) return UpdateFailure::BadManifest;
  std::string_view version_text = *version;
  // One letter only: "v1.2.3" becomes "1.2.3", while "vv1.2.3" fails to parse.
  if (version_text.starts_with('v')) version_text.remove_prefix(1);
  auto semantic = parse_semantic_version(version_text);
  if (!semantic) return UpdateFailure::BadManifest;
  release.version = std::move(*semantic);

  if (holds_non_text(manifest, "notes") || holds_non_text(manifest, "pub_date")) return UpdateFailure::BadManifest;
  release.notes = text_member(manifest, "notes");
  if (auto pub_date = text_member(manifest, "pub_date")) {
    const auto time = parse_rfc3339(*pub_date);
    if (!time) return UpdateFailure::BadManifest;
    release.pub_date = update_time_text(*time);
  }

  // Points into the parsed document, which must outlive it. Once "platforms" is an object, a URL
  // at the top is no fallback for a missing platform entry.
  const nlohmann::json* entry = &manifest;
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
    if (!platforms->is_object()) return UpdateFailure::BadManifest;
    const auto found = platforms->find(std::string(kUpdatePlatformKey));
    if (found == platforms->end() || !found->is_object()) return UpdateFailure::BadManifest;
    entry = &*found;
  }
  const auto url_text = text_member(*entry, "url");
  auto signature = text_member(*entry, "signature");
  if (!url_text || !signature) return UpdateFailure::BadManifest;
  auto url = parse_url(*url_text);
  if (!url) return UpdateFailure::BadManifest;
  release.url = std::move(*url);
  release.signature = std::move(*signature);
  return release;
}

}  // namespace vorin
