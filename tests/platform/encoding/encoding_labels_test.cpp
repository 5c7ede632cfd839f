/*
 * Checks how encoding labels are turned into TextEncoding values, first with a table of labels,
 * then by looking up each encoding's own name. The last test compares decode_text with Python: it
 * builds a script, runs it through the shell, parses the printed JSON and compares the upper 128
 * bytes one at a time. Without usable output from Python that test is skipped, not failed.
 */
#include "platform/encoding/encoding_labels.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace vorin {
namespace {

TEST(EncodingLabels, NamesEncodingsAsPagesDeclareThem) {
  struct Case {
    const char* label;
    std::optional<TextEncoding> encoding;
  };
  // Letter case and surrounding ASCII white space do not matter, but a space inside a label does,
  // and the byte A0 in front is not trimmed. Several labels share one encoding: latin1 and
  // us-ascii both give windows-1252.
  const Case cases[] = {
      {"utf-8", TextEncoding::utf8},
      {" \tUTF8\r\n\f", TextEncoding::utf8},
      {"Windows-1251", TextEncoding::windows_1251},
      {"ISO-8859-1", TextEncoding::windows_1252},
      {"latin1", TextEncoding::windows_1252},
      {"us-ascii", TextEncoding::windows_1252},
      {"iso-8859-9", TextEncoding::windows_1254},
      {"tis-620", TextEncoding::windows_874},
      {"cp866", TextEncoding::ibm866},
      {"l9", TextEncoding::iso_8859_15},
      {"logical", TextEncoding::iso_8859_8_i},
      {"visual", TextEncoding::iso_8859_8},
      {"koi8-ru", TextEncoding::koi8_u},
      {"x-mac-ukrainian", TextEncoding::x_mac_cyrillic},
      {"gb2312", TextEncoding::gbk},
      {"GB18030", TextEncoding::gb18030},
      {"x-euc-jp", TextEncoding::euc_jp},
      {"csiso2022jp", TextEncoding::iso_2022_jp},
      {"iso-2022-kr", TextEncoding::replacement},
      {"hz-gb-2312", TextEncoding::replacement},
      {"utf-16", TextEncoding::utf16le},
      {"unicodefffe", TextEncoding::utf16be},
      {"x-user-defined", TextEncoding::x_user_defined},
      {"ks_c_5601-1987", TextEncoding::euc_kr},
      {"sjis", TextEncoding::shift_jis},
      {"x-x-big5", TextEncoding::big5},
      // not labels
      {"", std::nullopt},
      {"utf-7", std::nullopt},
      {"utf 8", std::nullopt},
      {"\xA0utf-8", std::nullopt},
      {"iso-8859-12", std::nullopt},
      {"windows-1252x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(encoding_for_label(c.label), c.encoding) << c.label;
}

TEST(EncodingLabels, EveryEncodingIsNamedByItsOwnName) {
  // The loop needs the enumerators to run from zero without gaps and x_user_defined to stay the
  // last one; an encoding added after it would not be tested.
  for (int i = 0; i <= static_cast<int>(TextEncoding::x_user_defined); ++i) {
    const auto encoding = static_cast<TextEncoding>(i);
    if (encoding == TextEncoding::iso_8859_8_i) {
      EXPECT_EQ(encoding_for_label("iso-8859-8-i"), encoding);
      continue;
    }
    EXPECT_EQ(encoding_for_label(encoding_name(encoding)), encoding) << encoding_name(encoding);
  }
}

// The single-byte tables against Python's codecs, independent tables of the same encodings.
TEST(EncodingLabels, SingleByteTablesAgreeWithPython) {
  const std::pair<const char*, const char*> encodings[] = {
      {"ibm866", "cp866"},         {"iso-8859-2", "iso8859_2"},   {"iso-8859-3", "iso8859_3"},
      {"iso-8859-4", "iso8859_4"}, {"iso-8859-5", "iso8859_5"},   {"iso-8859-6", "iso8859_6"},
      {"iso-8859-7", "iso8859_7"}, {"iso-8859-8", "iso8859_8"},   {"iso-8859-10", "iso8859_10"},
      {"iso-8859-13", "iso8859_13"}, {"iso-8859-14", "iso8859_14"}, {"iso-8859-15", "iso8859_15"},
      {"iso-8859-16", "iso8859_16"}, {"koi8-r", "koi8_r"},
  };
  // The script prints one object that maps each label to 128 strings, for bytes 128 to 255. With
  // errors='replace' a byte without a character becomes U+FFFD, which is also what decode_text
  // gives for a hole.
  std::string script = "import json; print(json.dumps({";
  for (const auto& [label, codec] : encodings) {
    script += "'" + std::string(label) + "': [bytes([b]).decode('" + codec +
              "', errors='replace') for b in range(128, 256)],";
  }
  script += "}))";
  // The script stands between double quotes in the shell command, so it may use only single quotes
  // itself.
  const std::string command = "python3 -c \"" + script + "\" 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) GTEST_SKIP() << "python3 is not available";
  std::string out;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  // popen starts a shell, so it can succeed even when python3 is missing. The output is then
  // empty, and with exceptions turned off the parse gives a discarded value, which the next line
  // treats as a reason to skip.
  const auto tables = nlohmann::json::parse(out, nullptr, false);
  if (!tables.is_object()) GTEST_SKIP() << "python3 gave no tables";
  for (const auto& [label, codec] : encodings) {
    const auto encoding = encoding_for_label(label);
    ASSERT_TRUE(encoding) << label;
    // The list starts at byte 128, so byte 0xA4, which is 164, is compared with entry 36.
    for (int byte = 128; byte < 256; ++byte) {
      const char one = static_cast<char>(byte);
      EXPECT_EQ(decode_text(std::string_view(&one, 1), *encoding), tables[label][byte - 128].get<std::string>())
          << label << " byte " << byte;
    }
  }
}

}  // namespace
}  // namespace vorin
