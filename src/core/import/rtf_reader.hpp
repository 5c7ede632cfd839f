#pragma once
// Reading RTF into Markdown: paragraphs, headings, bold, italic and struck
// text, footnotes, comments (as CriticMarkup), links and pictures. Never
// fails: input that is not RTF is read as plain text, broken structure is
// repaired and reported once.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import_issue.hpp"

namespace vorin {

// A comment or footnote kept outside the text, named by a link in it.
struct RtfComment {
  std::string rtf;
  bool footnote = false;
};
using RtfComments = std::map<std::string, RtfComment>;

// A picture found in the text ("png" or "jpg" and its bytes), or an
// attachment named by its file name.
struct RtfPictureRequest {
  bool attachment = false;
  std::string format;
  std::string bytes;
  std::string file_name;
};

// Stores what the reader finds and answers the Markdown that shows it.
class RtfPictureSink {
 public:
  virtual ~RtfPictureSink() = default;
  virtual std::optional<std::string> take(const RtfPictureRequest& request) = 0;
};

// Answers nothing for every request.
RtfPictureSink& null_picture_sink();

struct RtfIssue {
  ImportIssueKind kind = ImportIssueKind::malformed;
  std::string message;
  bool operator==(const RtfIssue&) const = default;
};

struct RtfConversion {
  std::string markdown;
  std::vector<RtfIssue> issues;
};

RtfConversion read_rtf(std::string_view bytes, const RtfComments& notes, RtfPictureSink& sink);

// The text with Markdown's special characters escaped; at a line start also
// the characters that would open a heading, quote, list or numbered item.
std::string rtf_escape_markdown(std::string_view text, bool starts_line);

}  // namespace vorin
