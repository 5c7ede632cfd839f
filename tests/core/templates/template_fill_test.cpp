/*
 * Fills the title and date into a template body in a single pass, leaving other brace text as it
 * stands, and checks the form of the date text.
 */
#include "core/templates/template_fill.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace vorin {
namespace {

TEST(TemplateFill, ReplacesOnlyTheTwoPlaceholders) {
  struct Case {
    std::string body;
    std::string filled;
  };
  // The title itself contains {{date}}, which must survive: inserted text is not scanned again. An
  // opening pair that starts no known placeholder is kept and stepped over whole, so four braces
  // before title still fill and three do not. Code fences give no protection.
  const std::vector<Case> cases = {
      {"# {{title}}\nWritten {{date}}.\n", "# Ana {{date}}\nWritten 2024-05-06.\n"},
      {"{{name}} and {{{{title}}", "{{name}} and {{Ana {{date}}"},
      {"{{{title}}", "{{{title}}"},
      {"```\n{{title}}\n```", "```\nAna {{date}}\n```"},
      {"{{", "{{"},
      {"{{title", "{{title"},
      {"", ""},
      {"{{date}}{{title}}", "2024-05-06Ana {{date}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(fill_template(c.body, "Ana {{date}}", "2024-05-06"), c.filled);
  }
}

TEST(TemplateFill, DateIsLocalYearMonthDay) {
  // The day changes from run to run, so the test checks the shape of the text and not its value.
  const std::string date = template_date_text(std::chrono::system_clock::now());
  EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << date;
}

}  // namespace
}  // namespace vorin
