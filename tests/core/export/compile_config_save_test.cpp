/*
 * Saves compile settings into a project's vorin.yaml and compares the resulting text byte for
 * byte, so that a save is shown to touch just the lines it has to. The fixture's save() writes a
 * project file, opens the project and hands over to save_again(), which stores the settings and
 * returns the file's new text. save_again() needs the project that save() opened, so it comes
 * second in a test. The settings handed back by the last successful save stay in answer_, which
 * lets a test compare the file and the answer separately.
 */
#include "core/export/compile_config_save.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "core/export/compile_config.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The YAML comment in here is a marker: it survives an edit of single lines but is lost when the
// file is rewritten whole.
const std::string kHead = "format: 1\nid: book1\ntitle: Book\n# the book's language\nlang: en\n";
// The md preset at its defaults, as one line without a line end. Comments and suggestions are
// absent because they are written once they differ from the default.
const std::string kMdLine =
    "  md: { scope: { kind: manuscript }, front_matter: true, paragraphs: spaced, page: a5, font: Libertinus Serif, "
    "running_heads: false, page_numbers: false }";

CompileConfig defaults() { return compile_config_of(ProjectConfig{}); }

// Gives a reference into the config, so callers change the preset in place. It searches by format
// and not by index because one test reverses the presets.
CompilePreset& preset_in(CompileConfig& config, CompileFormat format) {
  for (CompilePreset& preset : config.presets)
    if (preset.format == format) return preset;
  throw std::logic_error("no preset");
}

class CompileConfigSave : public ::testing::Test {
 protected:
  // Writes the project file, opens the project and saves the settings; the file's text after.
  std::string save(const std::string& file, const CompileConfig& config) {
    // Lets go of a project opened by an earlier call before its file is replaced; the
    // whole-rewrite test calls save() twice.
    project_.reset();
    test::write_project(dir_.path(), {{"vorin.yaml", file}});
    project_ = test::open_for_test(dir_.path());
    EXPECT_TRUE(project_);
    return save_again(config);
  }
  std::string save_again(const CompileConfig& config) {
    auto saved = compile_config_set(*project_, config);
    EXPECT_TRUE(saved.ok()) << saved.error().display();
    if (saved.ok()) answer_ = saved.value();
    return test::read_file(dir_.path() / "vorin.yaml");
  }
  // A file replaced through a rename gets another inode number, so an equal number before and
  // after a save shows that the file was not replaced.
  ino_t inode() const {
    struct stat st {};
    ::stat((dir_.path() / "vorin.yaml").c_str(), &st);
    return st.st_ino;
  }
  test::TempDir dir_;
  OpenProjectPtr project_;
  CompileConfig answer_;
};

TEST_F(CompileConfigSave, DefaultsAppendTheWholeBlockAndASecondSaveWritesNothing) {
  const std::string text = save(kHead, defaults());
  ASSERT_TRUE(text.starts_with(kHead + "compile:\n" + kMdLine + "\n  html: ")) << text;
  // Five lines of head, one for "compile:" and one for each of the five presets make 11.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 1 + 5);
  EXPECT_EQ(answer_, defaults());
  // The open project's own config, read under its lock, must have taken the new settings as well,
  // not just the file.
  EXPECT_EQ(compile_config_of(project_lock(*project_)->config), defaults());

  const ino_t before = inode();
  EXPECT_EQ(save_again(defaults()), text);
  EXPECT_EQ(inode(), before);
}

TEST_F(CompileConfigSave, EditsOnlyTheLinesThatChange) {
  // The block mixes the states a preset can be in: md complete, docx short of some keys, pdf with
  // an unknown key and a trailing comment, epub spread over several lines, and html absent.
  const std::string block = "compile:\n" + kMdLine + "\n" +
                            "  # paged formats below\n"
                            "  docx: { scope: { kind: manuscript }, font: Times New Roman, page: a4 }\n"
                            "  pdf: { page: a5, extra: 7 }  # my pdf\n"
                            "  epub:\n"
                            "    page: a5\n"
                            "    font: Libertinus Serif\n"
                            "\n# the end\n";
  CompileConfig config = defaults();
  preset_in(config, CompileFormat::pdf).page = PageSize::a4;
  preset_in(config, CompileFormat::epub).front_matter = false;
  config.author = "  Ann   Lee ";
  config.last = CompileFormat::pdf;
  const std::string text = save(kHead + block, config);
  // The docx line stays short because what it says already reads as the wanted settings. The pdf
  // line gets its full set of keys for the change from a5 to a4, yet keeps "extra: 7" and its
  // comment. The epub lines fold into one, html is added ahead of the blank line and the end
  // comment, "last" goes first in the block, and the author follows the title with its spaces
  // collapsed.
  const std::string expected =
      std::string("format: 1\nid: book1\ntitle: Book\nauthor: Ann Lee\n# the book's language\nlang: en\n") + "compile:\n  last: pdf\n" + kMdLine + "\n" +
      "  # paged formats below\n"
      "  docx: { scope: { kind: manuscript }, font: Times New Roman, page: a4 }\n"
      "  pdf: { scope: { kind: manuscript }, front_matter: true, paragraphs: book, page: a4, font: Libertinus Serif, "
      "running_heads: true, page_numbers: true, extra: 7 }  # my pdf\n"
      "  epub: { scope: { kind: manuscript }, front_matter: false, paragraphs: book, page: a5, font: Libertinus Serif, "
      "running_heads: false, page_numbers: false }\n"
      "  html: { scope: { kind: manuscript }, front_matter: true, paragraphs: book, page: a5, font: Libertinus Serif, "
      "running_heads: false, page_numbers: false }\n"
      "\n# the end\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(answer_.author, "Ann Lee");
  EXPECT_EQ(answer_.last, CompileFormat::pdf);
  EXPECT_EQ(preset_in(answer_, CompileFormat::pdf).page, PageSize::a4);

  // An empty author takes the whole line out of the file rather than leaving a blank value.
  config.author.reset();
  EXPECT_EQ(save_again(config).find("author"), std::string::npos);
  EXPECT_EQ(answer_.author, std::nullopt);
}

TEST_F(CompileConfigSave, KeepsCarriageReturnsAndAnswersInFormatOrder) {
  std::string head = kHead;
  // After the replacement `at` is the carriage return and `at + 1` the newline just handled.
  // Searching from `at + 2` steps past it; from `at + 1` the same newline would be found again
  // without end.
  for (std::size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 2)) head.replace(at, 1, "\r\n");
  CompileConfig config = defaults();
  // The reversed order must not reach the answer, which is compared with kCompileFormats below.
  std::reverse(config.presets.begin(), config.presets.end());
  preset_in(config, CompileFormat::md).comments = CompileComments::keep;
  config.author = "Ann";
  const std::string first = save(head, config);
  EXPECT_TRUE(first.starts_with("format: 1\r\nid: book1\r\ntitle: Book\r\nauthor: Ann\r\n# the book's language\r\n"))
      << first;
  // The second save edits a line that the first one wrote, so line ends must also hold for added
  // lines.
  preset_in(config, CompileFormat::md).suggestions = CompileSuggestions::marked;
  const std::string text = save_again(config);
  std::size_t lines = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1), ++lines)
    EXPECT_EQ(text[at - 1], '\r') << at;
  // Five head lines, the author, "compile:" and five presets make 12.
  EXPECT_EQ(lines, 5u + 1u + 1u + 5u);
  EXPECT_NE(text.find("page_numbers: false, comments: keep, suggestions: marked }\r\n"), std::string::npos) << text;
  ASSERT_EQ(answer_.presets.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(answer_.presets[i].format, kCompileFormats[i]);
}

TEST_F(CompileConfigSave, ABlockItCannotEditIsRewrittenWhole) {
  // Neither an empty list nor an empty flow mapping is edited line by line. The rewrite loses the
  // YAML comments, but the unknown key "keep_me" must come through.
  for (const std::string& compile : {std::string("compile: []\n"), std::string("compile: {}\n")}) {
    CompileConfig config = defaults();
    config.last = CompileFormat::md;
    const std::string text = save(kHead + "keep_me: 1\n" + compile, config);
    EXPECT_EQ(text.find("# the book's language"), std::string::npos) << "rewritten whole";
    EXPECT_NE(text.find("keep_me: 1"), std::string::npos) << text;
    EXPECT_EQ(answer_.last, CompileFormat::md);
    EXPECT_EQ(answer_.presets, defaults().presets);
  }
}

TEST_F(CompileConfigSave, RefusesAConfigurationWithoutEveryPreset) {
  CompileConfig config = defaults();
  // The last preset is the pdf one, which is why the message names pdf.
  config.presets.pop_back();
  // Opened by hand because save() expects its save to succeed.
  test::write_project(dir_.path(), {{"vorin.yaml", kHead}});
  project_ = test::open_for_test(dir_.path());
  auto saved = compile_config_set(*project_, config);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message(), "exactly one pdf preset is needed");
  EXPECT_EQ(test::read_file(dir_.path() / "vorin.yaml"), kHead);
}

}  // namespace
}  // namespace vorin
