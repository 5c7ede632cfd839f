/*
 * Builds JPEG files byte by byte and checks that jpeg_tables_are_defined accepts a file just when
 * its scans can find the tables they name. Small helpers make segments and Huffman tables, and the
 * tests either patch an encoded picture at offsets counted from its markers or assemble a
 * progressive file from nothing. The baseline cases also go through decode_picture, whose success
 * must match the check's answer. The last test compares decoded pixels under two different memory
 * fills, which is why the glibc allocator header is needed.
 */
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/picture/jpeg_tables_check.hpp"
#include "platform/picture/picture_decode.hpp"
#include "support/picture_fixtures.hpp"

namespace vorin {
namespace {

// Wraps a payload as a marker segment. The big-endian length counts its own two bytes but not the
// marker, so a 6-byte payload is written as FF, marker, 00, 08.
std::string segment(int marker, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} +
         payload;
}

// A Huffman table of `codes` codes of nine and ten bits.
std::string huffman_table(int head, int codes) {
  // The head byte holds the table class in its high half (0 for DC, 1 for AC) and the table number
  // in its low half, so 0x13 is AC table 3.
  std::string table(1, static_cast<char>(head));
  std::string counts(16, '\0');
  // Each count is a single byte, so at most 255 codes fit at nine bits and the rest go to ten: 257
  // codes become 255 and 2, and 300 become 255 and 45.
  counts[8] = static_cast<char>(std::min(codes, 255));
  counts[9] = static_cast<char>(codes - std::min(codes, 255));
  table += counts;
  table += std::string(static_cast<std::size_t>(codes), '\x01');
  return table;
}

// Gives the offset of the first FF byte followed by this marker. EXPECT_NE records a failure
// without stopping, so a missing marker still returns npos to the caller.
std::size_t offset_of(const std::string& jpeg, int marker) {
  const auto at = jpeg.find(std::string{'\xFF', static_cast<char>(marker)});
  EXPECT_NE(at, std::string::npos);
  return at;
}

// The encoder's three-colour JPEG (its quantization tables 0 and 1, its DC and AC
// tables 0 and 1, one scan naming 0 for brightness and 1 for colour) changed in one place.
TEST(JpegTablesCheck, ScansNamingTablesTheFileNeverDefinedAreRefused) {
  const std::string jpeg = test::make_jpeg(9, 4);
  const std::size_t huffman = offset_of(jpeg, 0xC4);
  const std::size_t frame = offset_of(jpeg, 0xC0);
  const std::size_t scan = offset_of(jpeg, 0xDA);
  const std::size_t end = offset_of(jpeg, 0xD9);
  auto changed = [&](std::size_t at, char to) {
    std::string out = jpeg;
    out[at] = to;
    return out;
  };
  auto inserted = [&](std::size_t at, const std::string& part) { return jpeg.substr(0, at) + part + jpeg.substr(at); };
  // The stored length leaves out the two marker bytes, so the whole segment takes length + 2
  // bytes, written here as 4 + length - 2. The casts to unsigned keep a length byte above 0x7F
  // from turning negative.
  const std::string huffman_segment = jpeg.substr(huffman, 4 + (static_cast<std::uint8_t>(jpeg[huffman + 2]) << 8 |
                                                                static_cast<std::uint8_t>(jpeg[huffman + 3])) - 2);
  struct Case {
    std::string name;
    std::string bytes;
    bool decodes;
  };
  // The offsets follow the segment layout. At scan + 6, past marker, length, component count and
  // component id, lies the table byte: 0x20 means DC 2 and AC 0, 0x03 means DC 0 and AC 3. At
  // frame + 12 lies the first component's quantization table number. At huffman + 4 + 17 + 12,
  // past a DC table of one head byte, 16 counts and 12 symbols, lies the next table's head.
  const std::vector<Case> cases = {
      {"as written", jpeg, true},
      {"brightness names DC table 2", changed(scan + 6, '\x20'), false},
      {"brightness names AC table 3", changed(scan + 6, '\x03'), false},
      {"AC table 0 defined as table 2", changed(huffman + 4 + 17 + 12, '\x12'), false},
      {"the frame names quantization table 2", changed(frame + 12, '\x02'), false},
      {"no Huffman tables", jpeg.substr(0, huffman) + jpeg.substr(huffman + huffman_segment.size()), false},
      {"the Huffman tables after the scan",
       jpeg.substr(0, huffman) + jpeg.substr(huffman + huffman_segment.size(), end - huffman - huffman_segment.size()) +
           huffman_segment + jpeg.substr(end),
       false},
      {"a second scan names a table never defined", inserted(end, segment(0xDA, std::string("\x01\x01\x22\x00\x3F\x00", 6)) + std::string(2, '\0')),
       false},
      {"an unused table of 256 codes", inserted(scan, segment(0xC4, huffman_table(0x13, 256))), true},
      {"an unused table of 257 codes", inserted(scan, segment(0xC4, huffman_table(0x13, 257))), false},
      {"a table of 300 codes", inserted(scan, segment(0xC4, huffman_table(0x13, 300))), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jpeg_tables_are_defined(c.bytes), c.decodes);
    EXPECT_EQ(decode_picture(c.bytes, PictureFormat::Jpeg).has_value(), c.decodes);
  }
}

// Progressive scans need only the tables of the coefficients they carry.
TEST(JpegTablesCheck, ProgressiveScansNeedTheTablesOfWhatTheyCarry) {
  // An 8 x 8 progressive frame with one component, number 1, quantization table 0 and DC table 0
  // only. The strings are given explicit lengths because a zero byte would otherwise end them.
  const std::string head = std::string("\xFF\xD8") + segment(0xDB, std::string(1, '\0') + std::string(64, '\x01')) +
                           segment(0xC2, std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x00", 9)) +
                           segment(0xC4, huffman_table(0x00, 12));
  auto with_scan = [&](const std::string& scan) {
    return head + segment(0xDA, scan) + "\x12\x34" + "\xFF\xD9";
  };
  struct Case {
    std::string name;
    std::string scan;
    bool defined;
  };
  // The last three scan bytes are the first and last coefficient and the bit positions. 0x10 in
  // the last one marks a refinement of DC values, which reads plain bits without a Huffman table,
  // so naming table 3 there does no harm. Coefficients 1 to 0x3F need an AC table, and the head
  // defines none.
  const std::vector<Case> cases = {
      {"first DC pass", std::string("\x01\x01\x01\x00\x00\x00", 6), true},
      {"first DC pass naming DC table 1", std::string("\x01\x01\x11\x00\x00\x00", 6), false},
      {"DC refinement naming DC table 3", std::string("\x01\x01\x30\x00\x00\x10", 6), true},
      {"AC pass naming AC table 0, never defined", std::string("\x01\x01\x00\x01\x3F\x00", 6), false},
      {"a component the frame does not have", std::string("\x01\x02\x00\x00\x00\x00", 6), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jpeg_tables_are_defined(with_scan(c.scan)), c.defined);
  }
  EXPECT_TRUE(jpeg_tables_are_defined(with_scan(cases[0].scan) + segment(0xDA, cases[3].scan)))
      << "a scan after the end of the image is never decoded";
  // Bytes that are no JPEG pass: the check refuses only files whose tables it finds wanting.
  EXPECT_TRUE(jpeg_tables_are_defined("not a JPEG"));
}

// A JPEG whose only scan fills the brightness plane leaves the two colour planes
// to the decoder's own buffers: the pixels must not depend on what memory held.
TEST(JpegTablesCheck, PlanesNoScanFillsDoNotShowWhatMemoryHeld) {
  std::string jpeg = test::make_jpeg(9, 4);
  const std::size_t scan = offset_of(jpeg, 0xDA);
  // Everything from the original scan on is replaced by one scan of component 1 alone, so the
  // frame still declares three components but two of them get no data.
  jpeg = jpeg.substr(0, scan) + segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + std::string(64, '\0') +
         "\xFF\xD9";
  std::vector<std::string> pixels;
  // With M_PERTURB set, glibc fills newly allocated memory with a pattern derived from this value,
  // so any byte the decoder leaves unwritten would differ between the two rounds.
  for (const int fill : {0x11, 0x77}) {
    ::mallopt(M_PERTURB, fill);
    const auto picture = decode_picture(jpeg, PictureFormat::Jpeg);
    ::mallopt(M_PERTURB, 0);
    // The fill is switched off before this assertion, which may leave the test early, so it does
    // not carry over into later tests.
    ASSERT_TRUE(picture.has_value());
    pixels.emplace_back(picture->pixels.begin(), picture->pixels.end());
  }
  EXPECT_EQ(pixels[0], pixels[1]);
}

}  // namespace
}  // namespace vorin
