/*
 * Picks a served file's MIME type from the last path segment of its key, falling back to
 * application/octet-stream.
 */
#include "shell/logic/frontend_content_type.hpp"

#include <string>

namespace vorin {

std::string_view frontend_content_type(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},               {".woff", "font/woff"},
      {".ttf", "font/ttf"},                   {".otf", "font/otf"},
      {".pfb", "application/x-font-type1"},   {".svg", "image/svg+xml"},
      {".png", "image/png"},                  {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},               {".json", "application/json"},
      {".wasm", "application/wasm"},          {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  };
  // Only the part after the last slash counts, so a dot in a folder name is not taken for an
  // extension: "a.b/LICENSE" has no extension and is answered as plain text.
  const auto slash = key.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    if (name.starts_with("LICENSE")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
  }
  // The copy is lower-cased in ASCII because the table holds lower-case suffixes: "app.min.JS"
  // gives ".JS", then ".js".
  std::string ext(name.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

}  // namespace vorin
