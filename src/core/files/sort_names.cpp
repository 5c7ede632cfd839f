#include "core/files/sort_names.hpp"

namespace vorin {
namespace {

// The bytes from `from` (up to eight) as a big-endian integer, padded with zeros: a
// shorter name orders before any longer one it begins, as a zero byte is below any
// byte a name holds after it.
std::uint64_t packed_bytes(std::string_view name, std::size_t from) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = from + i;
    const std::uint64_t byte = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
    packed = (packed << 8) | byte;
  }
  return packed;
}

}  // namespace

NameBytesKey name_bytes_key(std::string_view name, std::uint32_t index) {
  return NameBytesKey{packed_bytes(name, 0), packed_bytes(name, 8), index};
}

void sort_names_by_bytes(std::vector<std::string>& names) {
  sort_by_name_bytes(names, [](const std::string& name) -> const std::string& { return name; });
}

}  // namespace vorin
