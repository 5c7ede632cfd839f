#pragma once
// What the front end sees of an asset: one picture file of "_assets", and the
// answer of adding one.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_form.hpp"

namespace vorin {

inline constexpr std::string_view kAssetsFolder = "_assets";
// Stored files longer than this are flagged as large (20 MiB).
inline constexpr std::uint64_t kLargeAssetBytes = 20'971'520;

struct AssetInfo {
  std::string path;  // "_assets/" and the file name
  std::uint32_t bytes = 0;  // the length, 4294967295 for 4 GiB and more
  std::uint32_t width = 0;  // 0 and 0 when the header does not read as a picture
  std::uint32_t height = 0;
  std::optional<std::string> format;  // the lower-cased extension
  std::uint32_t refs = 0;             // documents and templates that link to it
  bool operator==(const AssetInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<AssetInfo>) {
  return json_record("AssetInfo", json_field("path", &AssetInfo::path), json_field("bytes", &AssetInfo::bytes),
                     json_field("width", &AssetInfo::width), json_field("height", &AssetInfo::height),
                     json_field("format", &AssetInfo::format).omit_when_absent(),
                     json_field("refs", &AssetInfo::refs));
}

struct AssetAdded {
  AssetInfo asset;
  bool deduped = false;    // the same bytes were stored before; nothing was written
  bool converted = false;  // the stored bytes differ from the bytes handed in
  bool large = false;      // the stored file is longer than 20 MiB
  bool operator==(const AssetAdded&) const = default;
};

constexpr auto json_form(JsonFormOf<AssetAdded>) {
  return json_record("AssetAdded", json_field("asset", &AssetAdded::asset),
                     json_field("deduped", &AssetAdded::deduped), json_field("converted", &AssetAdded::converted),
                     json_field("large", &AssetAdded::large));
}

}  // namespace vorin
