/*
 * Runs the last step of a compile, from a prepared input to files on disk, and watches the result,
 * the progress events and what is left in the folder. The first tests call compile_output_write,
 * which reports reading, writing and done while it produces the book in the preset's format. The
 * later ones call compile_files_write with ready content and use a file system that fails on
 * demand. Throughout, a failed run must leave the disk as it found it: no main file, no pictures,
 * no temporary files.
 */
#include "core/export/compile_output_write.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/export/compile_config.hpp"
#include "core/files/disk_fs.hpp"
#include "export_test_books.hpp"
#include "support/fault_fs.hpp"
#include "support/picture_fixtures.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

CompilePreset md_preset() { return compile_default_preset(CompileFormat::md); }

TEST(CompileOutputWrite, WritesTheMarkdownBookAndReportsItsStages) {
  test::TempDir dir;
  CompileInput input = input_of_chapters({{"Opening", "Hello *world*."}});
  // Set by hand because this step does not work it out; the number has to come back unchanged in
  // the result.
  input.excluded = 2;
  std::vector<CompileProgress> events;
  const fs::path output = dir.path() / "out" / "book.md";
  fs::create_directories(output.parent_path());
  DiskFs disk;
  auto result = compile_output_write(input, md_preset(), output, disk, 7,
                                     [&](const CompileProgress& p) { events.push_back(p); });
  ASSERT_TRUE(result.ok()) << result.error().display();
  const std::string golden = "# My Book\n\n# Opening\n\nHello *world*.\n";
  EXPECT_EQ(test::read_file(output), golden);
  EXPECT_EQ(result->path, output.string());
  EXPECT_EQ(result->format, CompileFormat::md);
  EXPECT_EQ(result->bytes, golden.size());
  EXPECT_EQ(result->docs, 1u);
  EXPECT_EQ(result->excluded, 2u);
  EXPECT_EQ(result->files, 1u);
  EXPECT_EQ(result->pages, std::nullopt);
  EXPECT_TRUE(result->warnings.empty());
  // The finished file must stand alone, with no temporary file left beside it.
  EXPECT_TRUE(test::temp_files_in(output.parent_path()).empty());

  ASSERT_EQ(events.size(), 4u);
  // One chapter gives the shortest full run: reading 0 of 1, reading 1 of 1, writing, then done.
  // The count stays at 1 of 1 through the last two stages.
  const JobStage stages[] = {JobStage::reading, JobStage::reading, JobStage::writing, JobStage::done};
  const std::uint32_t done[] = {0, 1, 1, 1};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].job, 7u);
    EXPECT_EQ(events[i].stage, stages[i]) << i;
    EXPECT_EQ(events[i].done, done[i]) << i;
    EXPECT_EQ(events[i].total, 1u);
  }
}

// The pictures' folder beside the main file may be a link into the project: the
// compile is refused before anything is written through it.
TEST(CompileOutputWrite, APictureFolderLinkedIntoTheProjectIsRefused) {
  test::TempDir dir;
  const fs::path root = dir.path() / "book";
  fs::create_directories(root / "_assets");
  fs::create_directories(root / "manuscript");
  fs::create_directories(root / "exports");
  test::write_file(root / "_assets" / "map.png", test::make_png(4, 4));
  CompileInput input = input_of_chapters({{"Opening", "![A map](../_assets/map.png)"}});
  input.root = root;
  DiskFs disk;
  // The same input first succeeds with an ordinary picture folder, so the later refusal can be put
  // down to the link alone.
  auto written = compile_output_write(input, md_preset(), root / "exports" / "plain.md", disk, 1, {});
  ASSERT_TRUE(written.ok()) << written.error().display();
  ASSERT_EQ(written->files, 2u) << "the picture is written beside the book";

  // The picture folder takes its name from the output, "notes.md" giving "notes-images", so the
  // link stands exactly where the pictures would go.
  fs::create_directory_symlink(root / "manuscript", root / "exports" / "notes-images");
  auto refused = compile_output_write(input, md_preset(), root / "exports" / "notes.md", disk, 2, {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "a compiled file can't go inside the project's manuscript/ folder");
  // The refusal must come before any write: nothing has passed through the link, and the main file
  // is absent too.
  EXPECT_TRUE(fs::is_empty(root / "manuscript"));
  EXPECT_FALSE(fs::exists(root / "exports" / "notes.md"));
}

TEST(CompileOutputWrite, ReadingEventsAreThinnedButKeepTheFirstAndTheLast) {
  test::TempDir dir;
  std::vector<std::pair<std::string, std::string>> chapters;
  for (int i = 0; i < 200; ++i) chapters.emplace_back("C" + std::to_string(i), "Text.");
  std::vector<CompileProgress> events;
  DiskFs disk;
  auto result = compile_output_write(input_of_chapters(chapters), md_preset(), dir.path() / "b.md", disk, 1,
                                     [&](const CompileProgress& p) { events.push_back(p); });
  ASSERT_TRUE(result.ok()) << result.error().display();
  // Guards the indexing below, which counts back three places from the end.
  ASSERT_GE(events.size(), 4u);
  EXPECT_LT(events.size(), 200u);
  EXPECT_EQ(events.front().done, 0u);
  // The last three events are fixed however many were dropped before them: the final reading event
  // at 200 of 200, then writing, then done.
  EXPECT_EQ(events[events.size() - 3].stage, JobStage::reading);
  EXPECT_EQ(events[events.size() - 3].done, 200u);
  EXPECT_EQ(events[events.size() - 2].stage, JobStage::writing);
  EXPECT_EQ(events.back().stage, JobStage::done);
}

TEST(CompileOutputWrite, NothingToCompileWritesNothing) {
  test::TempDir dir;
  CompileInput input = input_of_chapters({});
  // Documents that were left out don't count as content, so three of them still make an empty
  // book.
  input.excluded = 3;
  bool reported = false;
  DiskFs disk;
  auto result = compile_output_write(input, md_preset(), dir.path() / "b.md", disk, 1,
                                     [&](const CompileProgress&) { reported = true; });
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind(), ErrorKind::Invalid);
  EXPECT_EQ(result.error().message(), "nothing to compile");
  // The refusal comes before the first reading event, so a listener never sees a job start.
  EXPECT_FALSE(reported);
  EXPECT_TRUE(test::list_tree(dir.path()).empty());
}

TEST(CompileOutputWrite, EachFormatWritesItsFileAndEndsWithDone) {
  const struct {
    CompileFormat format;
    std::string_view starts;
  } cases[] = {
      {CompileFormat::md, "# "},
      {CompileFormat::html, "<!DOCTYPE html>"},
      {CompileFormat::epub, "PK\x03\x04"},
      {CompileFormat::docx, "PK\x03\x04"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<CompileProgress> events;
    DiskFs disk;
    // The output is called "b.out" in each case, which shows that the preset picks the format and
    // the file's extension does not.
    auto result = compile_output_write(input_of_chapters({{"A", "Text."}}), compile_default_preset(c.format),
                                       dir.path() / "b.out", disk, 1,
                                       [&](const CompileProgress& p) { events.push_back(p); });
    ASSERT_TRUE(result.ok()) << result.error().message();
    EXPECT_EQ(result->format, c.format);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().stage, JobStage::done);
    const std::string written = test::read_file(dir.path() / "b.out");
    EXPECT_EQ(written.substr(0, c.starts.size()), c.starts) << static_cast<int>(c.format);
    EXPECT_EQ(result->bytes, written.size());
  }
}

TEST(CompileOutputWrite, PdfWithoutItsWriterIsNotImplementedAndSendsNoDone) {
  test::TempDir dir;
  std::vector<CompileProgress> events;
  DiskFs disk;
  auto result = compile_output_write(input_of_chapters({{"A", "Text."}}), compile_default_preset(CompileFormat::pdf),
                                     dir.path() / "b.out", disk, 1,
                                     [&](const CompileProgress& p) { events.push_back(p); });
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind(), ErrorKind::NotImplemented);
  ASSERT_FALSE(events.empty());
  // The writing stage is announced before the failure, so events alone don't prove success; done
  // is the sign of a finished file.
  EXPECT_EQ(events.back().stage, JobStage::writing);
  EXPECT_TRUE(test::list_tree(dir.path()).empty());
}

// The writer's files beside the output: two pictures in a folder of their own.
WriterOutput book_with_pictures() {
  WriterOutput out;
  out.main = "# Notes\n";
  // The names are relative to the folder of the main file, which is why the tests find them under
  // that folder.
  out.extra_files = {{"notes-images/a.png", "png-a"}, {"notes-images/b.jpg", "jpg-b"}};
  return out;
}

TEST(CompileFilesWrite, WritesThePicturesBesideTheMainFile) {
  test::TempDir dir;
  DiskFs disk;
  ASSERT_TRUE(compile_files_write(disk, book_with_pictures(), dir.path() / "notes.md").ok());
  EXPECT_EQ(test::list_tree(dir.path()),
            (std::vector<std::string>{"notes-images/", "notes-images/a.png", "notes-images/b.jpg", "notes.md"}));
  EXPECT_EQ(test::read_file(dir.path() / "notes-images" / "b.jpg"), "jpg-b");
}

TEST(CompileFilesWrite, AMainFileThatStaysBusyTakesBackThePicturesAndTheirFolder) {
  test::TempDir dir;
  test::FaultFs faults;
  // The two pictures are renamed into place; every try of the main file finds it busy.
  faults.before_next(test::FsOp::Rename, [&] {
    // The outer hook runs before the first rename and sets this one, which runs before the second.
    // A fault armed inside a hook strikes from the following call on, so both pictures get through
    // and the main file's renames fail. The count of 100 exceeds the number of tries, so none can
    // succeed by waiting.
    faults.before_next(test::FsOp::Rename, [&] { faults.fail(test::FsOp::Rename, EBUSY, 100); });
  });
  const fs::path output = dir.path() / "notes.md";
  Status written = compile_files_write(faults, book_with_pictures(), output);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind(), ErrorKind::Io);
  EXPECT_EQ(written.error().path(), output.string());
  // A file that stays busy is reported with a text of its own in place of the system's wording for
  // EBUSY.
  EXPECT_EQ(written.error().os_error().text, kCompileFileHeld);
  // Two renames for the pictures, then five tries for the main file before giving up.
  EXPECT_EQ(faults.calls_of(test::FsOp::Rename).size(), 2u + 5u);
  EXPECT_TRUE(test::list_tree(dir.path()).empty());
  // This call made the folder, so it also removes it.
  EXPECT_FALSE(fs::exists(dir.path() / "notes-images"));
}

TEST(CompileFilesWrite, AFailedTemporaryWriteNamesTheTemporaryFile) {
  test::TempDir dir;
  // Made beforehand, so that cleaning up must tell a folder it found from one it created.
  fs::create_directories(dir.path() / "notes-images");
  test::FaultFs faults;
  // The fault is armed just before the first temporary write and strikes the next one, so a.png is
  // written and b.jpg runs out of space.
  faults.before_next(test::FsOp::WriteNew, [&] { faults.fail(test::FsOp::WriteNew, ENOSPC); });
  Status written = compile_files_write(faults, book_with_pictures(), dir.path() / "notes.md");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind(), ErrorKind::Io);
  // The error carries the path that really failed. Its exact name isn't fixed, so it is matched as
  // a temporary name belonging to b.jpg.
  EXPECT_TRUE(test::is_temp_path_for(written.error().path(), dir.path() / "notes-images" / "b.jpg"))
      << written.error().path();
  // The first picture is taken back; the folder was already there and stays.
  EXPECT_EQ(test::list_tree(dir.path()), (std::vector<std::string>{"notes-images/"}));
}

}  // namespace
}  // namespace vorin
