// The fixed texts of the writing tasks, checked against their golden files
// and their exact sizes, and the prompt each kind makes.

#include "core/ai/task_texts.hpp"

#include <gtest/gtest.h>

#include "ai_view_fixture.hpp"
#include "core/ai/token_estimate.hpp"

namespace vorin {
namespace {

struct KindCase {
  AiTaskKind kind;
  const char* name;
  std::size_t bytes;
  std::size_t lines;
  std::uint32_t expected;
  std::uint32_t cap;
  std::uint8_t think;
};

TEST(TaskTexts, SystemTextsSizesAndPrompts) {
  const KindCase cases[] = {
      {AiTaskKind::synopsis, "synopsis", 830, 9, 150, 1000, 0},
      {AiTaskKind::continuity, "continuity", 1168, 12, 700, 4000, 1},
      {AiTaskKind::feedback, "feedback", 894, 11, 700, 4000, 1},
      {AiTaskKind::edit, "edit", 1050, 12, 1000, 4000, 1},
      {AiTaskKind::ask, "ask", 804, 9, 600, 3000, 1},
      {AiTaskKind::codex, "codex", 852, 11, 300, 2000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view text = task_system_text(c.kind);
    EXPECT_EQ(text, test::ai_test_data(std::string("system-texts/") + c.name + ".txt"));
    EXPECT_EQ(text.size(), c.bytes);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.lines);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(task_output_sizes(c.kind).expected, c.expected);
    EXPECT_EQ(task_output_sizes(c.kind).max_tokens, c.cap);

    const AiPrompt prompt = make_prompt(c.kind, "model-x", std::string("ctx"), "task");
    EXPECT_EQ(prompt.model, "model-x");
    EXPECT_EQ(prompt.system, text);
    EXPECT_EQ(prompt.task, "task");
    EXPECT_EQ(prompt.context, "ctx");
    EXPECT_EQ(prompt.max_tokens, c.cap);
    EXPECT_EQ(prompt.think, c.think);
  }
}

TEST(TokenEstimate, Cases) {
  const std::vector<std::pair<std::string, std::uint32_t>> cases = {
      {"", 0},
      {"abcdefgh", 2},
      {"abcdefghi", 3},
      {"\xE6\xBC\xA2\xE5\xAD\x97x", 3},   // two kanji and a letter
      {"\xF0\xA0\x80\x80", 1},            // U+20000, an ideograph outside the BMP
      {"\xEA\xB0\x80\xE3\x81\x82", 2},    // a Hangul syllable and a hiragana
      {"\xC3\xA9", 1},                    // one other character is a quarter, rounded up
      {"\xFF\xFE", 1},                    // each invalid byte a character
  };
  for (const auto& [text, tokens] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(estimate_tokens(text), tokens);
  }
}

}  // namespace
}  // namespace vorin
