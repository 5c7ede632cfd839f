/*
 * Runs read_rtf on small inline documents and compares the exact Markdown it returns; the table
 * test also compares the exact list of issues. Most tests pass null_picture_sink(), while the
 * picture test passes a RecordingSink, so that the requests the reader makes can be checked next
 * to the text the sink gives back. Notes for comment links are handed in beside the document and
 * found by the id in the link. The last test calls rtf_escape_markdown directly, because its
 * result depends on whether the text starts a line.
 */
#include "core/import/rtf_reader.hpp"

#include <gtest/gtest.h>

#include "support/import_issue_print.hpp"

#include <string>
#include <vector>

namespace vorin {
namespace {

struct RtfCase {
  const char* name;
  std::string rtf;
  std::string markdown;
  // Compared whole and in order, so an empty list demands that the conversion reports nothing.
  std::vector<RtfIssue> issues;
};

RtfIssue malformed(std::string message) { return RtfIssue{ImportIssueKind::malformed, std::move(message)}; }

// The braces balance, so depth is the only fault: nested_groups(2) gives {\rtf1 start {{deep}}
// end}. With 10'001 groups the table expects the innermost text to be kept and the depth to be
// reported once, not once per group.
std::string nested_groups(int count) {
  std::string text = "{\\rtf1 start ";
  for (int i = 0; i < count; ++i) text += "{";
  text += "deep";
  for (int i = 0; i < count; ++i) text += "}";
  return text + " end}";
}

TEST(RtfReader, ConvertsTheCasesOfTheTable) {
  // Some expected strings are split in two, as in "\x94" "b", because a hex escape takes every hex
  // digit that follows it and would swallow the b. Faulty input still yields text: the rows with a
  // malformed issue expect the readable words as well as the message.
  const std::vector<RtfCase> cases = {
      {"bold", "{\\rtf1\\ansi Hello \\b bold\\b0  world\\par}", "Hello **bold** world\n", {}},
      {"byte-order mark and spaces first", "\xEF\xBB\xBF  \n{\\rtf1 Text\\par}", "Text\n", {}},
      {"underline keeps emphasis", "{\\rtf1 {\\i a \\ul b\\i0  c\\ulnone}}", "*a b c*\n", {}},
      {"unicode with fallback", "{\\rtf1 a\\u8212?b}", "a\xE2\x80\x94" "b\n", {}},
      {"unicode without fallback", "{\\rtf1\\uc0 a\\u8212?b}", "a\xE2\x80\x94?b\n", {}},
      {"negative unicode", "{\\rtf1 \\u-4064?}", "\xEF\x80\xA0\n", {}},
      {"surrogate pair", "{\\rtf1 \\u55357?\\u56832?}", "\xF0\x9F\x98\x80\n", {}},
      {"lone low surrogate", "{\\rtf1 \\u56832?}", "\xEF\xBF\xBD\n", {}},
      {"windows-1252 byte", "{\\rtf1\\ansi caf\\'e9}", "caf\xC3\xA9\n", {}},
      {"code page 932", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "\xE3\x81\x82\n", {}},
      {"code page 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c0}", "\xD0\x90\n", {}},
      {"code page 437", "{\\rtf1\\ansi\\ansicpg437 \\'e9}", "\xC3\xA9\n",
       {RtfIssue{ImportIssueKind::encoding, "code page 437: read as Windows-1252"}}},
      {"scene break", "{\\rtf1 One\\par #\\par Two\\par}", "One\n\n* * *\n\nTwo\n", {}},
      {"numbered line escaped", "{\\rtf1 1. apples\\par}", "1\\. apples\n", {}},
      {"underscore escaped", "{\\rtf1 a_b}", "a\\_b\n", {}},
      {"tildes escaped", "{\\rtf1 ~~x}", "\\~\\~x\n", {}},
      {"ignorable destination", "{\\rtf1 a{\\*\\foo text}b}", "ab\n", {}},
      {"unknown group kept", "{\\rtf1 a{\\foo text}b}", "atextb\n", {}},
      {"two unclosed groups with a footnote", "{\\rtf1 A{\\footnote N}{\\b B", "A[^1]**B**\n\n[^1]: N\n",
       {malformed("a group isn't closed")}},
      {"footnote", "{\\rtf1 Word{\\footnote note} more\\par}", "Word[^1] more\n\n[^1]: note\n", {}},
      {"annotation", "{\\rtf1 Text{\\*\\atnid A}{\\*\\atnauthor Ann}{\\*\\annotation Note}\\par}",
       "Text{>>Note<<}\n", {}},
      {"list text dropped", "{\\rtf1 {\\listtext 1.\\tab}Item\\par}", "Item\n", {}},
      {"line break", "{\\rtf1 First\\line Second\\par}", "First\\\nSecond\n", {}},
      {"hyperlink with a space",
       "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"page one.html\"}{\\fldrslt site}}}", "[site](<page one.html>)\n",
       {}},
      {"hyperlink without a result", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"a.html\"}{\\fldrslt }}}", "", {}},
      {"hyperlink plain", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK https://x.test/a}{\\fldrslt Link}}}",
       "[Link](https://x.test/a)\n", {}},
      {"metafile picture", "{\\rtf1 {\\pict\\wmetafile8 0102}}", "",
       {RtfIssue{ImportIssueKind::image_unsupported, "a picture in EMF, WMF or PICT format"}}},
      {"picture without format", "{\\rtf1 {\\pict 0102}}", "",
       {RtfIssue{ImportIssueKind::image_unsupported, "a picture in an unknown format"}}},
      {"nested too deep", nested_groups(10'001), "start deep end\n", {malformed("groups nested too deep")}},
      {"white space after the end", "{\\rtf1 Text}\n  \r\n", "Text\n", {}},
      {"text after the end", "{\\rtf1 Text\\par} more", "Text\n\nmore\n",
       {malformed("text after the end of the document")}},
      {"closing brace after the end", "{\\rtf1 a}}", "a\n", {malformed("text after the end of the document")}},
      {"not RTF", "# Plain\r\nline two", "\\# Plain\n\nline two\n", {malformed("not an RTF file: read as plain text")}},
      {"heading by style",
       "{\\rtf1{\\stylesheet{\\s1 heading 2;}}\\pard\\s1 Title\\par\\pard Body\\par}", "## Title\n\nBody\n", {}},
      {"heading by outline level", "{\\rtf1\\pard\\outlinelevel0 \\b Head\\b0\\par\\pard Body\\par}",
       "# Head\n\nBody\n", {}},
      {"strike and bold italic", "{\\rtf1 {\\strike s} {\\b\\i bi}}", "~~s~~ ***bi***\n", {}},
      {"quotes and dashes", "{\\rtf1 \\ldblquote a\\rdblquote\\emdash b}", "\xE2\x80\x9C" "a" "\xE2\x80\x9D\xE2\x80\x94" "b\n",
       {}},
      {"skipped font table", "{\\rtf1{\\fonttbl{\\f0 Helvetica;}}Text}", "Text\n", {}},
      {"scrivener footnote", "{\\rtf1 A{\\Scrv_fn=\\text=Foot\\end_Scrv_fn} B}", "A[^1] B\n\n[^1]: Foot\n", {}},
  };
  for (const RtfCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No row supplies notes or keeps pictures. The two picture rows still expect an issue, so an
    // unsupported format must be reported even with the null sink.
    const RtfConversion conversion = read_rtf(c.rtf, {}, null_picture_sink());
    EXPECT_EQ(conversion.markdown, c.markdown);
    EXPECT_EQ(conversion.issues, c.issues);
  }
}

// The flag of a note picks its form. With false the link text is highlighted and the note follows
// as a comment; with true the link text stays plain and the note becomes a footnote. The paragraph
// break inside c1 turns into a space, as the comment has to stay on one line. The id "none" has no
// note, so only its link text is kept.
TEST(RtfReader, CommentLinksReadTheirNotes) {
  const RtfComments notes = {
      {"c1", RtfComment{"{\\rtf1 A remark\\par second}", false}},
      {"f1", RtfComment{"{\\rtf1 The source}", true}},
  };
  const std::string rtf =
      "{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"scrivcmt://c1\"}{\\fldrslt this}} and "
      "{\\field{\\*\\fldinst HYPERLINK \"scrivcmt://f1\"}{\\fldrslt that}}{\\field{\\*\\fldinst HYPERLINK "
      "\"scrivcmt://none\"}{\\fldrslt kept}}\\par}";
  const RtfConversion conversion = read_rtf(rtf, notes, null_picture_sink());
  EXPECT_EQ(conversion.markdown, "See {==this==}{>>A remark second<<} and that[^1]kept\n\n[^1]: The source\n");
}

// Answers each request with a numbered marker, so a picture's place in the Markdown can be matched
// with the request that caused it.
class RecordingSink final : public RtfPictureSink {
 public:
  std::optional<std::string> take(const RtfPictureRequest& request) override {
    requests.push_back(request);
    // The number is the size after the push, so requests[0] belongs to pic1.
    return std::string("![](pic") + std::to_string(requests.size()) + ")";
  }
  std::vector<RtfPictureRequest> requests;
};

// Covers three ways a picture can arrive: as hex digits, as the name of an attached file, and as
// raw bytes. Each one must end up in a paragraph of its own, even where the RTF has it in the
// middle of a line, as between Before and After.
TEST(RtfReader, PicturesAndAttachmentsGoToTheSink) {
  RecordingSink sink;
  // \bin3 announces three raw bytes, which must be taken by count and not read as hex or RTF. The
  // \'ac after the NeXTGraphic group stands in for the attachment in the text and must not show up
  // in the Markdown.
  const std::string rtf =
      "{\\rtf1 Before{\\pict\\pngblip 89504e4}After\\par{{\\NeXTGraphic image.png \\width20}\\'ac}Tail\\par"
      "{\\pict\\jpegblip\\bin3 \xFF\xD8\xFF}}";
  const RtfConversion conversion = read_rtf(rtf, {}, sink);
  // Has to stop the test on failure, since the lines below index into the list.
  ASSERT_EQ(sink.requests.size(), 3u);
  EXPECT_EQ(sink.requests[0].format, "png");
  EXPECT_EQ(sink.requests[0].bytes, std::string("\x89\x50\x4e", 3));  // the odd last digit is left out
  EXPECT_TRUE(sink.requests[1].attachment);
  EXPECT_EQ(sink.requests[1].file_name, "image.png");
  EXPECT_EQ(sink.requests[2].format, "jpg");
  EXPECT_EQ(sink.requests[2].bytes, "\xFF\xD8\xFF");
  EXPECT_EQ(conversion.markdown, "Before\n\n![](pic1)\n\nAfter\n\n![](pic2)\n\nTail\n\n![](pic3)\n");
}

// Marks such as # or - count only at the start of a line and before a space, so "-a" and "3.5"
// stay as they are, while "3." alone is escaped. Ten digits before the dot are left alone because
// CommonMark allows at most nine in a list number. Characters such as * and [ are escaped
// anywhere.
TEST(RtfReader, EscapesMarkdownAtLineStarts) {
  struct Case {
    const char* text;
    // False means the text continues a line, where a leading # can't open a heading.
    bool starts_line;
    const char* escaped;
  };
  const Case cases[] = {
      {"# x", true, "\\# x"},   {"> q", true, "\\> q"},   {"- a", true, "\\- a"},     {"-a", true, "-a"},
      {"12) b", true, "12\\) b"}, {"3.", true, "3\\."},     {"3.5", true, "3.5"},       {"# x", false, "# x"},
      {"a*b", false, "a\\*b"},  {"~x~", false, "~x~"},    {"[`]", false, "\\[\\`\\]"}, {"1234567890. x", true, "1234567890. x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtf_escape_markdown(c.text, c.starts_line), c.escaped);
  }
}

}  // namespace
}  // namespace vorin
