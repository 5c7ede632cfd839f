#include <gtest/gtest.h>

#include <cstdint>

#include "platform/zip/zip_write.hpp"

namespace vorin {
namespace {

// The names and methods of the entries of a ZIP archive, read from its local
// headers (enough for archives without data descriptors, as ours are).
struct LocalEntry {
  std::string name;
  uint16_t method = 0;
  uint16_t extra = 0;
  std::string data;  // as stored
};

uint32_t le(std::string_view b, std::size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

std::vector<LocalEntry> local_entries(std::string_view zip) {
  std::vector<LocalEntry> out;
  std::size_t at = 0;
  while (at + 30 <= zip.size() && le(zip, at, 4) == 0x04034b50) {
    LocalEntry e;
    e.method = static_cast<uint16_t>(le(zip, at + 8, 2));
    const uint32_t size = le(zip, at + 18, 4);
    const uint32_t name_len = le(zip, at + 26, 2);
    e.extra = static_cast<uint16_t>(le(zip, at + 28, 2));
    e.name = std::string(zip.substr(at + 30, name_len));
    e.data = std::string(zip.substr(at + 30 + name_len + e.extra, size));
    out.push_back(std::move(e));
    at += 30 + name_len + e.extra + size;
  }
  return out;
}

std::vector<std::string> names_of(const std::vector<LocalEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

TEST(ZipWrite, EntriesInOrderStoredOrDeflatedAndDated1980) {
  auto zip = zip_write({{"mimetype", "application/epub+zip", false}, {"a/b.txt", std::string(1000, 'x')}});
  ASSERT_TRUE(zip);
  const std::string& bytes = *zip;
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, 20), "application/epub+zip");
  auto entries = local_entries(bytes);
  ASSERT_EQ(names_of(entries), (std::vector<std::string>{"mimetype", "a/b.txt"}));
  EXPECT_EQ(entries[0].method, 0);
  EXPECT_EQ(entries[0].extra, 0);
  EXPECT_EQ(entries[1].method, 8);
  EXPECT_LT(entries[1].data.size(), 100u);
  // Time 00:00 and date 1980-01-01 in every local header.
  EXPECT_EQ(le(bytes, 10, 2), 0u);
  EXPECT_EQ(le(bytes, 12, 2), 0x21u);
  // Every central header: made on Unix, mode 100644, 00:00 on 1980-01-01.
  int central = 0;
  for (auto at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    ++central;
    EXPECT_EQ(le(bytes, at + 5, 1), 3u);
    EXPECT_EQ(le(bytes, at + 12, 2), 0u);
    EXPECT_EQ(le(bytes, at + 14, 2), 0x21u);
    EXPECT_EQ(le(bytes, at + 38, 4), 0100644u << 16);
  }
  EXPECT_EQ(central, 2);
  // The same entries give the same bytes.
  auto again = zip_write({{"mimetype", "application/epub+zip", false}, {"a/b.txt", std::string(1000, 'x')}});
  EXPECT_EQ(*again, bytes);
  auto twice = zip_write({{"a", "x"}, {"a", "y"}});
  ASSERT_FALSE(twice);
  EXPECT_FALSE(twice.error().text.empty());
}

}  // namespace
}  // namespace vorin
