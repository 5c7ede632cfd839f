#pragma once
// What the signed downloads (language packs and releases) read around the signature itself: the
// key they are checked against, the fields of the signed trusted comment, version order, and
// where an archive may be fetched from.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/profile.hpp"
#include "platform/url/url.hpp"

namespace vorin {

// The public half of the signing key, a minisign public-key file as one base64 line: the build's
// key, or VORIN_UPDATE_PUBKEY when set (one key signs both packs and releases). Empty means no
// key: every signature then fails.
std::string signing_public_key(const EnvLookup& env);

// The trusted comment's TAB-separated fields that matter: the last "file:" and the last
// "version:" (a field starting "file:" is never read as a version). Values as they stand.
struct SignedFields {
  std::optional<std::string> file;
  std::optional<std::string> version;
};
SignedFields signed_fields(std::string_view trusted_comment);

// a is at least b, both dot-separated unsigned 64-bit decimals (one optional leading "+" each),
// outer white space removed, a missing number counting as 0. False when either is not a version.
bool version_at_least(std::string_view a, std::string_view b);

// The maker's domain: archives and releases are fetched from it or from below it.
std::string_view pack_domain();

// Whether an archive URL may be fetched for a manifest read from `manifest`: from a local test
// server (http on 127.0.0.1, localhost or [::1]) only the manifest's own origin; otherwise https
// on `pack_domain` or below it, with no explicit port.
bool check_pack_url(const Url& archive, const Url& manifest);

// Whether a service address set by a setting may be used: https, or http on a local test server
// (127.0.0.1, localhost or [::1]).
bool is_service_url_allowed(const Url& url);

}  // namespace vorin
