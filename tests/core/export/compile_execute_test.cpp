/*
 * Collects a project's documents into the input that the book writers take, then follows that
 * input through to Markdown text. One small project on disk serves both the successful run and the
 * refused scopes.
 */
#include <gtest/gtest.h>

#include "core/export/build_book.hpp"
#include "core/export/compile_config.hpp"
#include "core/export/compile_execute.hpp"
#include "core/export/markdown_writer.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(CompileExecute, CopiesThePlannedDocuments) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"vorin.yaml", "format: 1\nid: book1\ntitle: My Book\nlang: id\nauthor: ' Ann  Lee '\n"},
                                   {"manuscript/1-opening.md", "---\nid: s1\ntitle: Opening\n---\nHello *world*.\n"},
                                   {"manuscript/2-cut.md", "---\nid: s2\ntitle: Cut\ncompile: false\n---\nGone.\n"},
                                   {"manuscript/3-script.md", "---\nid: s3\ntitle: Script\ntype: vn\n---\nNo.\n"}});
  OpenProjectPtr project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);

  CompilePreset preset = compile_default_preset(CompileFormat::md);
  preset.comments = CompileComments::keep;
  auto input = compile_execute(*project, preset);
  ASSERT_TRUE(input.ok()) << input.error().display();
  EXPECT_EQ(input->project_id, "book1");
  EXPECT_EQ(input->lang, "id");
  EXPECT_EQ(input->author, "Ann Lee");
  // The document with `compile: false` and the one of type vn are left out and counted, leaving s1
  // as the whole book.
  EXPECT_EQ(input->excluded, 2u);
  EXPECT_EQ(input->comments, CompileComments::keep);
  EXPECT_EQ(input->paths.at("s1"), "manuscript/1-opening.md");
  EXPECT_EQ(input->root, dir.path());

  // Without an author the Markdown opens with the title and goes straight on to the chapter.
  input->author.reset();
  EXPECT_EQ(md_write_book(build_book(*input, true, {}), "x"), "# My Book\n\n# Opening\n\nHello *world*.\n");

  // "s1" exists but is a document, not a folder, and no collection is called "none". Both end as
  // NotFound instead of giving an empty book.
  for (CompileScope scope : {CompileScope{CompileScopeFolder{"s1"}}, CompileScope{CompileScopeCollection{"none"}}}) {
    preset.scope = scope;
    auto refused = compile_execute(*project, preset);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), ErrorKind::NotFound);
  }
}

}  // namespace
}  // namespace vorin
