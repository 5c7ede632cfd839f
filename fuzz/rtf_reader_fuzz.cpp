// The RTF reader on arbitrary bytes: nothing may crash or hang, the Markdown is
// always UTF-8 and ends with a line feed unless it is empty, and structural
// trouble is reported at most once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf8.hpp"
#include "core/import/rtf_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RtfComments notes = {{"c", RtfComment{std::string(bytes), false}}};
  const RtfConversion conversion = read_rtf(bytes, notes, null_picture_sink());
  if (!is_valid_utf8(conversion.markdown)) __builtin_trap();
  if (!conversion.markdown.empty() && conversion.markdown.back() != '\n') __builtin_trap();
  int structural = 0;
  for (const RtfIssue& issue : conversion.issues) {
    if (issue.kind == ImportIssueKind::malformed && issue.message != "not an RTF file: read as plain text") ++structural;
  }
  if (structural > 1) __builtin_trap();
  return 0;
}
