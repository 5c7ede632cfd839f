#pragma once
// The origins of the program's own schemes. The page comes from the custom scheme "vorin";
// where a platform has no custom schemes a scheme is served over HTTP with its name as a
// host under "localhost", which the policy and the asset scheme admit as well.

#include <array>
#include <string_view>

namespace vorin {

inline constexpr std::string_view kAppScheme = "vorin";
inline constexpr std::string_view kAppOrigin = "vorin://localhost";
inline constexpr std::string_view kAppPageUrl = "vorin://localhost/index.html";
inline constexpr std::string_view kAssetScheme = "vorin-asset";
inline constexpr std::string_view kAssetHttpOrigin = "http://vorin-asset.localhost";
inline constexpr std::string_view kIpcHttpOrigin = "http://ipc.localhost";

// The three origins under which the embedded front end is served.
inline constexpr std::array<std::string_view, 3> kFrontendOrigins = {
    "vorin://localhost", "http://vorin.localhost", "https://vorin.localhost"};

}  // namespace vorin
