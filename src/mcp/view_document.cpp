#include "mcp/view_document.hpp"

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/documents/document.hpp"
#include "core/values/object_id.hpp"
#include "core/files/read_within_cap.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin::mcp {
nlohmann::json front_matter_json(std::string_view yaml) {
  if (yaml.empty()) return nlohmann::json::object();
  auto node = read_yaml(yaml);
  if (!node || !node->is_mapping()) return nlohmann::json::object();
  auto value = yaml_to_json(*node);
  if (!value || !value->is_object()) return nlohmann::json::object();
  return std::move(value).value();
}

namespace {

// The document parsed from bytes that are UTF-8; with `owned` (the same bytes),
// a body that ends them keeps them instead of a copy.
ViewDoc parse_utf8_doc(std::string_view bytes, std::string* owned) {
  ViewDoc doc;
  // A front matter that is no metadata still shows its body here; the rescan skips it for now.
  auto parsed = read_document(bytes);
  const FrontMatterSplit split = parsed ? parsed->split : read_document_lenient(bytes);
  if (parsed) doc.meta = std::move(parsed->meta);
  if (split.has_front_matter) doc.front_matter_yaml = std::string(split.yaml);
  const auto start = static_cast<std::size_t>(split.body.data() - bytes.data());
  if (owned && !split.body.empty() && split.body.data() >= bytes.data() && start + split.body.size() == bytes.size()) {
    owned->erase(0, start);
    doc.body = std::move(*owned);
  } else {
    doc.body = std::string(split.body);
  }
  return doc;
}

}  // namespace

std::optional<ViewDoc> view_parse_doc(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return std::nullopt;
  return parse_utf8_doc(bytes, nullptr);
}

namespace {

// Whether a failed read may succeed a moment later: the file is busy or gone
// (a save that removes and writes it anew). The read-only layer reports a
// missing path as "not a regular file", so nothing there at all counts too.
bool worth_retrying(ProjectFs& fs, const Path& path, const OsError& error) {
  if (error.code == ENOENT || error.code == EBUSY) return true;
  if (error.code != 0) return false;
  const auto link = fs.is_link(path);
  if (!link || *link) return false;
  const auto entry = fs.stat(path);
  return entry && !entry->has_value();
}

}  // namespace

std::optional<ViewDoc> view_read_doc(ProjectFs& fs, const Path& path) {
  return view_doc_from_read(fs, path, read_within_cap(fs, path, kDocumentReadCap));
}

std::optional<ViewDoc> view_doc_from_read(ProjectFs& fs, const Path& path, FsResult<std::string> first) {
  // Retried here, unlike the app's rescan, which looks again later: a tool call has
  // no later, and rereads the whole project each time.
  FsResult<std::string> bytes = std::move(first);
  for (int attempt = 1;; ++attempt) {
    if (bytes) {
      if (!is_valid_utf8(*bytes)) return std::nullopt;
      return parse_utf8_doc(*bytes, &bytes.value());
    }
    if (attempt >= 5 || !worth_retrying(fs, path, bytes.error())) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bytes = read_within_cap(fs, path, kDocumentReadCap);
  }
}

std::string display_title(const std::optional<std::string>& title, std::string_view fallback) {
  if (title && !trim_white_space(*title).empty()) return *title;
  return std::string(fallback);
}

std::optional<std::string> valid_id(const std::optional<std::string>& id) {
  if (id && is_safe_id(*id)) return id;
  return std::nullopt;
}

}  // namespace vorin::mcp
