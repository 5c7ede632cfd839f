/*
 * Fills the title and date marks in a template's body and writes a time's local date.
 */
#include "core/templates/template_fill.hpp"

#include <ctime>

namespace vorin {

std::string fill_template(std::string_view body, std::string_view title, std::string_view date) {
  std::string out;
  out.reserve(body.size());
  while (true) {
    const std::size_t open = body.find("{{");
    if (open == std::string_view::npos) break;
    out += body.substr(0, open);
    body.remove_prefix(open);
    if (body.starts_with("{{title}}")) {
      // Inserted text is not searched again, so a title containing "{{date}}" stays as it is.
      out += title;
      body.remove_prefix(9);
    } else if (body.starts_with("{{date}}")) {
      out += date;
      body.remove_prefix(8);
    } else {
      // Passing over both braces keeps the loop moving; an unknown mark such as "{{name}}" comes
      // out unchanged.
      out += "{{";
      body.remove_prefix(2);
    }
  }
  out += body;
  return out;
}

std::string template_date_text(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return std::string(text, length);
}

}  // namespace vorin
