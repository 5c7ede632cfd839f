// Two processes on one project: the second open is refused while the first holds
// the project, and two writers of one file never take each other's temporary file.
// (Two programs, each started on its own, are in tests/commands/ipc_two_processes_test.cpp.)

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// A child process that runs `body` and ends with its answer as the exit status.
pid_t start_child(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  return child;
}

int exit_status_of(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ProjectOpenLock, OneProcessAtATimeHoldsAProject) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: doca\ntitle: A\n---\nOnce.\n"}});
  int opened[2];
  int close_now[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(close_now), 0);
  const pid_t child = start_child([&] {
    auto project = project_open(dir.path());
    const char answer = project.ok() ? 'y' : 'n';
    if (write(opened[1], &answer, 1) != 1) return 2;
    char go = 0;
    if (read(close_now[0], &go, 1) != 1) return 3;
    return project.ok() ? 0 : 1;
  });
  ASSERT_GT(child, 0);
  char answer = 0;
  ASSERT_EQ(read(opened[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');

  struct Case {
    std::string name;
    bool other_process_holds_it;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"held by another process", true, false},
      {"held by another process, asked again", true, false},
      {"released by the other process", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.other_process_holds_it && child > 0) {
      ASSERT_EQ(write(close_now[1], "x", 1), 1);
      ASSERT_EQ(exit_status_of(child), 0);
    }
    auto project = project_open(dir.path());
    ASSERT_EQ(project.ok(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(project.error().kind(), ErrorKind::Busy);
      EXPECT_NE(project.error().display().find("open in another Vorin process"), std::string::npos)
          << project.error().display();
      continue;
    }
    // This process may open it again while it holds it (a project reopened in its window).
    auto again = project_open(dir.path());
    EXPECT_TRUE(again.ok());
  }
  for (int fd : {opened[0], opened[1], close_now[0], close_now[1]}) close(fd);
}

TEST(ProjectOpenLock, TwoWritersOfOneFileKeepTheirOwnTemporaryFiles) {
  test::TempDir dir;
  const auto target = dir / "a.md";
  test::write_file(target, "start");
  constexpr int kWrites = 300;
  const auto write_many = [&](const std::string& who) {
    DiskFs disk;
    int failed = 0;
    for (int i = 0; i < kWrites; ++i) {
      if (!disk.write_atomic(target, who + " " + std::to_string(i)).ok()) ++failed;
    }
    return failed;
  };
  const pid_t child = start_child([&] { return write_many("child") == 0 ? 0 : 1; });
  ASSERT_GT(child, 0);
  EXPECT_EQ(write_many("parent"), 0) << "writes of this process failed";
  EXPECT_EQ(exit_status_of(child), 0) << "writes of the other process failed";
  const std::string last = test::read_file(target);
  EXPECT_TRUE(last == "parent " + std::to_string(kWrites - 1) || last == "child " + std::to_string(kWrites - 1))
      << last;
  EXPECT_TRUE(test::temp_files_in(dir.path()).empty());
}

}  // namespace
}  // namespace vorin
