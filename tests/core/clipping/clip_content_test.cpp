/*
 * Checks the three steps that turn a response into text: reading the Content-Type header, guessing
 * the kind from the first bytes, and decoding the body. The decoding table fixes which source of
 * the charset wins: a byte order mark, then a known header label, then a meta tag if scanning is
 * on, and UTF-8 otherwise.
 */
#include "core/clipping/clip_content.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(ClipContent, ReadsTheContentTypeHeader) {
  struct Case {
    const char* value;
    std::optional<std::string> type;
    std::optional<std::string> charset;
  };
  // The media type is lower-cased, while the charset keeps its case and loses single or double
  // quotes. Of two charsets the first counts. Without a valid type the charset is dropped too, and
  // a control or non-ASCII byte makes the type invalid.
  const Case cases[] = {
      {"Text/HTML; Charset='ISO-8859-1'", "text/html", "ISO-8859-1"},
      {" text/plain ", "text/plain", std::nullopt},
      {"text/html; q=1; charset = \"utf-8\" ", "text/html", "utf-8"},
      {"text/html; charset=a; charset=b", "text/html", "a"},
      {"; charset=utf-8", std::nullopt, std::nullopt},
      {"text/html\x01", std::nullopt, std::nullopt},
      {"text/h\xC3\xA9ml", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ContentTypeHeader header = parse_content_type(c.value);
    EXPECT_EQ(header.media_type, c.type) << c.value;
    EXPECT_EQ(header.charset, c.charset) << c.value;
  }
}

TEST(ClipContent, SniffsTheKindFromTheFirstBytes) {
  struct Case {
    std::string bytes;
    std::optional<std::string> type;
  };
  // Blanks and a UTF-8 mark before the tag are skipped, but only within a limited prefix: after
  // 600 spaces the tag is no longer found.
  const Case cases[] = {
      {" \r\n<!DOCTYPE html><p>", "text/html"},
      {"\xEF\xBB\xBF\t\f<html>", "text/html"},
      {"%PDF-1.7\n", "application/pdf"},
      {"GIF89a\x01\x00\x01\x00", "image/gif"},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "image/png"},
      {"plain words", std::nullopt},
      {"", std::nullopt},
      {std::string(600, ' ') + "<html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(clip_kind_of_content_type(c.bytes), c.type) << c.bytes.substr(0, 20);
}

TEST(ClipContent, DecodesByMarkHeaderAndMetaTag) {
  const std::string meta = "<META http-equiv=\"Content-Type\" content=\"text/html; CHARSET=WINDOWS-1251\">";
  const std::string cyrillic = "\xCF\xF0\xE8";  // "При" in windows-1251
  // The same three letters in UTF-8, two bytes each. Read as UTF-8, the windows-1251 bytes are
  // three broken sequences, so a missed charset shows up as three replacement characters, EF BF BD
  // each.
  const std::string pri = "\xD0\x9F\xD1\x80\xD0\xB8";
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> header;
    bool scan;
    std::string text;
  };
  // A meta tag that could be read as ASCII cannot stand in UTF-16 text, so that label means UTF-8.
  // A tag starting at offset 4096 is outside the scan. The UTF-16LE row passes the length 4
  // because its text holds a zero byte, and splits the literal so that the letter a is not read as
  // part of the hex escape.
  const Case cases[] = {
      {"meta tag", meta + cyrillic, std::nullopt, true, meta + pri},
      {"header wins over the tag", meta + "\xC3\xA9", "utf-8", true, meta + "\xC3\xA9"},
      {"mark wins over both", "\xEF\xBB\xBF" + meta + "\xC3\xA9", "windows-1252", true, meta + "\xC3\xA9"},
      {"meta utf-16 is UTF-8", "<meta charset=utf-16>\xC3\xA9", std::nullopt, true, "<meta charset=utf-16>\xC3\xA9"},
      {"unknown meta label is UTF-8", "<meta charset=nonsense>\xC3\xA9", std::nullopt, true, "<meta charset=nonsense>\xC3\xA9"},
      {"tag after 4096 bytes", std::string(4096, ' ') + meta + cyrillic, std::nullopt, true,
       std::string(4096, ' ') + meta + "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"no scan for plain text", meta + cyrillic, std::nullopt, false, meta + "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"second meta tag", "<meta name=x><meta charset='koi8-r'>\xF0", std::nullopt, true,
       "<meta name=x><meta charset='koi8-r'>\xD0\x9F"},
      {"unknown header label falls to the tag", meta + cyrillic, "bogus", true, meta + pri},
      {"UTF-16LE mark", std::string("\xFF\xFE" "a\0", 4), std::nullopt, true, "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_page_text(c.bytes, c.header, c.scan), c.text) << c.name;
}

}  // namespace
}  // namespace vorin
