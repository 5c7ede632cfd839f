/*
 * Gives each data root a lasting random id, so that reports from one installation can be told to
 * belong together. Loading tries the stored file first, and a file that is unreadable, too large,
 * not JSON or without a well-formed id counts as having none. A fresh id is returned even when
 * saving it fails, in which case the next load makes a different one.
 */
#include "core/reports/install_id.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

constexpr std::uint64_t kReportFileCap = 64 * 1024;

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::optional<std::string> stored_install_id(ProjectFs& fs, const std::filesystem::path& file) {
  auto bytes = fs.read_regular_capped(file, kReportFileCap);
  if (!bytes || bytes.value().size() > kReportFileCap) return std::nullopt;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // ends at the next check.
  const nlohmann::json doc = nlohmann::json::parse(bytes.value(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto id = doc.find("install_id");
  if (id == doc.end() || !id->is_string() || !is_valid_install_id(id->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  return id->get<std::string>();
}

}  // namespace

bool is_valid_install_id(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !is_hex_digit(id[i])) return false;
  }
  return true;
}

std::string new_install_id() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The high half of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10, the
  // variant: 0xE7 turns into 0x47 and 0xFF into 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where
    // `is_valid_install_id` expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kDigits[bytes[i] >> 4];
    id += kDigits[bytes[i] & 0x0F];
  }
  return id;
}

std::string load_install_id(const DataRoot& data_root) {
  DiskFs fs;
  const std::filesystem::path file = data_root.path / std::string(kReportFileName);
  if (auto stored = stored_install_id(fs, file)) return *stored;
  std::string id = new_install_id();
  if (!prepare_data_root(data_root)) return id;
  // Written under a temporary name and then renamed, so that a write cut short does not leave half
  // a file under the real name.
  const std::filesystem::path tmp = data_root.path / "report.json.tmp";
  if (fs.write_new(tmp, nlohmann::json{{"install_id", id}}.dump())) (void)fs.rename(tmp, file);
  return id;
}

}  // namespace vorin
