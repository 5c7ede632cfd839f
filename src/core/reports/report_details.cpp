/*
 * Collects the facts about this installation that accompany a report. Edition and system are
 * constants and the processor is settled at compile time, while the system's name, the install id
 * and the crash log come from disk. Gathering can also write, because loading the install id
 * stores a new one when none is found. A system name that cannot be read does not stop it.
 */
#include "core/reports/report_details.hpp"

#include "base/utf8.hpp"
#include "core/app/crash_log_reader.hpp"
#include "core/files/disk_fs.hpp"
#include "core/reports/install_id.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::string_view kEdition = "ai";
constexpr std::string_view kOs = "linux";
constexpr std::uint64_t kOsReleaseCap = 64 * 1024;
constexpr std::size_t kMaxOsName = 80;

// Names the processor the program was built for, which can differ from the machine's own: a 32-bit
// x86 build on a 64-bit system says "x86".
constexpr std::string_view build_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "x86";
#elif defined(__arm__)
  return "arm";
#elif defined(__riscv)
  return "riscv64";
#else
  return "unknown";
#endif
}

// Cuts between characters, never inside one: two characters of "héllo" are the three bytes of
// "hé".
std::string first_scalars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    char32_t ignored = 0;
    const std::size_t length = decode_utf8(text, pos, ignored);
    pos += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, pos));
}

}  // namespace

std::optional<std::string> read_os_release(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without a newline `end` is npos, and substr then takes all that remains.
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=". The value `" Linux 1 "` loses its quotes below and then,
    // in the second trim, the blanks that stood inside them.
    std::string_view value = trim_white_space(line.substr(12));
    while (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    value = trim_white_space(value);
    if (value.empty()) return std::nullopt;
    return first_scalars(value, kMaxOsName);
  }
  return std::nullopt;
}

ReportDetails gather_report_details(const DataRoot& data_root, std::string_view version) {
  ReportDetails details;
  details.version = std::string(version);
  details.edition = std::string(kEdition);
  details.os = std::string(kOs);
  DiskFs fs;
  auto release = fs.read_capped("/etc/os-release", kOsReleaseCap);
  std::optional<std::string> name;
  // Text that is not valid UTF-8 is passed over as a whole, and the name then falls back to
  // "unknown".
  if (release && is_valid_utf8(release.value())) name = read_os_release(release.value());
  details.os_version = name.value_or("unknown");
  details.arch = std::string(build_arch());
  details.install_id = load_install_id(data_root);
  details.crash_log = read_crash_log(data_root.path);
  return details;
}

}  // namespace vorin
