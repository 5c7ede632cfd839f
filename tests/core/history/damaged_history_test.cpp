// A history whose files are damaged: a loose object cut short (a power cut, a
// full disk). Every history operation answers at once with an error naming the
// object and what to do, and the project goes on saving.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "core/editing/binder_operations.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/history/history_compare.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/loose_object_reader.hpp"
#include "core/history/version_making.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

using namespace std::chrono_literals;

// A loose object file as git writes it: "type size\0" and the data, deflated.
std::string deflated_object(const std::string& type, const std::string& data, std::string extra = "") {
  // The header counts `data` alone, so `extra` makes an object longer than it claims: "abc" with
  // "def" gives "blob 3", a zero byte and six bytes of data.
  const std::string raw = type + " " + std::to_string(data.size()) + std::string(1, '\0') + data + extra;
  // compressBound gives the worst case, so compress has room enough. `size` goes in as the room
  // and comes back as the bytes written, which is why the string is cut to it afterwards.
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                     raw.size()),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(LooseObjectInflate, WholeObjectsReadAndDamagedOnesSayWhy) {
  const std::string text(101, 'x');
  const std::string whole = deflated_object("blob", text);
  auto read = inflate_loose_object(whole);
  ASSERT_TRUE(read.ok()) << read.error().what;
  EXPECT_EQ(read.value().type, GIT_OBJECT_BLOB);
  EXPECT_EQ(read.value().data, text);
  // A size of 0 is valid: an object without data is whole, not cut short.
  ASSERT_TRUE(inflate_loose_object(deflated_object("tree", "")).ok());

  struct Case {
    std::string what;
    std::string stored;
    std::string damage;
  };
  // The header promises 5 bytes and 3 follow. The zlib stream itself is complete, so the damage
  // shows only when the inflated length is held against the header. deflated_object cannot build
  // this, since it writes the true size of its data.
  const std::string header_lies = [] {
    std::string raw = "blob 5" + std::string(1, '\0') + "abc";
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    out.resize(size);
    return out;
  }();
  // A run of 101 equal letters may deflate to fewer than 50 bytes, so the cut to 50 is held to one
  // byte less than the whole and still removes something.
  const std::vector<Case> cases = {
      {"empty", "", "it is cut short"},
      {"one byte", whole.substr(0, 1), "it is cut short"},
      {"cut to 2 bytes", whole.substr(0, 2), "it is cut short"},
      {"cut to 10 bytes", whole.substr(0, 10), "it is cut short"},
      {"cut to 50 bytes", whole.substr(0, std::min<std::size_t>(50, whole.size() - 1)), "it is cut short"},
      {"one byte short", whole.substr(0, whole.size() - 1), "it is cut short"},
      {"not compressed", "blob 3\0abc", "it is not compressed"},
      {"garbage after the zlib header", whole.substr(0, 2) + std::string(40, '\xff'), "its compressed data is not valid"},
      {"shorter than its header", header_lies, "it is shorter than its header says"},
      {"longer than its header", deflated_object("blob", "abc", "def"), ""},
      {"an unknown type", deflated_object("note", "abc"), "its header names no object type"},
      {"no header", [] {
         // Valid zlib data whose content has neither a space nor a zero byte, so inflating
         // succeeds and reading the header is what fails.
         std::string raw(80, 'y');
         uLongf size = compressBound(raw.size());
         std::string out(size, '\0');
         compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
         out.resize(size);
         return out;
       }(), "its header is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto damaged = inflate_loose_object(c.stored);
    ASSERT_FALSE(damaged.ok());
    // An empty `damage` asks for a refusal and leaves its wording open.
    if (!c.damage.empty()) EXPECT_EQ(damaged.error().what, c.damage);
  }
  // Larger than the bound: refused before it is all inflated.
  auto large = inflate_loose_object(deflated_object("blob", std::string(4096, 'z')), 1000);
  // The raw object is 4106 bytes: the 10 of "blob 4096" with its zero byte, then the data. The
  // bound in the message is the 1000 passed in plus 64.
  ASSERT_FALSE(large.ok());
  EXPECT_EQ(large.error().what, "it inflates to more than 1064 bytes");
}

// Runs `action` on a thread of its own; a history that hangs ends the test
// program (its lock stays held, nothing after it could run).
template <class Action>
auto within_bound(const std::string& what, Action action) -> decltype(action()) {
  // The task is shared between this function and the thread: the answer can be ready while the
  // thread is still leaving the task, and this function may return first. An exception thrown by
  // `action` is kept in the future and thrown again by get().
  auto task = std::make_shared<std::packaged_task<decltype(action())()>>(std::move(action));
  auto answer = task->get_future();
  // Detached, because joining a thread that hangs would make the test hang with it.
  std::thread([task] { (*task)(); }).detach();
  if (answer.wait_for(20s) != std::future_status::ready) {
    std::fprintf(stderr, "%s did not answer within 20 s: the history hangs\n", what.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, which could wait for the lock the stuck thread
    // holds. It need not flush open streams either, so stderr is flushed first.
    std::_Exit(1);
  }
  return answer.get();
}

// The text must match the stored file byte for byte, as object_file finds the object by hashing
// these bytes.
std::string doc(const std::string& id, const std::string& body) { return "---\nid: " + id + "\ntitle: T\n---\n" + body; }

// Finds where git keeps a blob with these bytes, without asking the history. git_odb_hash computes
// the id and stores nothing. The first two hex digits name the folder and the rest the file, so an
// id starting with "ab12" lies in objects/ab/ under a name starting with "12". This holds while
// the object is loose; once packed it has no file of its own.
std::filesystem::path object_file(const std::filesystem::path& root, const std::string& bytes) {
  git_oid id;
  EXPECT_EQ(git_odb_hash(&id, bytes.data(), bytes.size(), GIT_OBJECT_BLOB), 0);
  // One more than the digits of the id, for the zero byte that git_oid_tostr writes at the end.
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &id);
  const std::string text(hex);
  return root / ".git" / "objects" / text.substr(0, 2) / text.substr(2);
}

void cut_object(const std::filesystem::path& object, std::uintmax_t size) {
  // Git's loose objects are read-only files, so the owner needs write permission before the file
  // can be shortened.
  std::filesystem::permissions(object, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  std::filesystem::resize_file(object, size);
}

TEST(DamagedHistory, AnObjectCutShortIsNamedAndNothingHangs) {
  // The sentence has to be varied enough to deflate to more than 50 bytes, or the longest cut
  // would not shorten the object. The ASSERT_GT below checks this for each cut.
  const std::string scene = doc("a1", "The lamp was lit before the tide came in, and the harbour lay dark below.\n");
  // With many documents the history reads a version's documents on several threads.
  for (const int more : {0, 80}) {
    for (const std::uintmax_t cut : {2u, 10u, 50u}) {
      SCOPED_TRACE("cut to " + std::to_string(cut) + " bytes, " + std::to_string(more) + " more documents");
      HistoryProject p;
      FileList files = {{"manuscript/a.md", scene}, {"manuscript/b.md", doc("b1", "beta\n")}};
      for (int n = 0; n < more; ++n) {
        files.push_back({"manuscript/more-" + std::to_string(n) + ".md", doc("m" + std::to_string(n), "more\n")});
      }
      p.open(files);
      auto first = history_checkpoint(p.history(), CheckpointReason::Manual);
      ASSERT_TRUE(first.ok() && first.value());
      const std::string version = first.value()->id;
      const auto object = object_file(p.root(), scene);
      ASSERT_TRUE(std::filesystem::exists(object));
      ASSERT_GT(std::filesystem::file_size(object), cut);
      cut_object(object, cut);
      // The calls below run on a project opened after the damage, not on the one that wrote the
      // object.
      p.reopen();

      // Each refusal must carry three things: the path of the damaged file, what is wrong with it,
      // and the way out.
      auto named = [&](const AppError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Io);
        const std::string text = error.display();
        EXPECT_NE(text.find(object.string()), std::string::npos) << text;
        EXPECT_NE(text.find("is damaged (it is cut short)"), std::string::npos) << text;
        EXPECT_NE(text.find("restore the history folder from a backup"), std::string::npos) << text;
      };
      const auto listed = within_bound("history_list", [&] { return history_list(p.history(), std::nullopt); });
      EXPECT_TRUE(listed.ok());  // the versions' records hold their counts: no document is read
      // The text of a1 in this version is the object that was cut, so comparing has to read it and
      // must report the damage instead of showing a difference.
      const auto compared = within_bound("history_compare", [&] {
        return history_compare(p.history(), "a1", version, std::nullopt, DiffGranularity::Word);
      });
      ASSERT_FALSE(compared.ok());
      named(compared.error());
      const auto restored =
          within_bound("history_restore", [&] { return restore_version(p.history(), version, std::string("a1")); });
      ASSERT_FALSE(restored.ok());
      named(restored.error());
      // Only b.md changes, yet the checkpoint must fail with an error that names the object of
      // a.md. A damaged document thus stops the recording of other documents as well.
      p.touch("manuscript/b.md", doc("b1", "beta, later\n"));
      const auto checkpointed =
          within_bound("history_checkpoint", [&] { return history_checkpoint(p.history(), CheckpointReason::Manual); });
      ASSERT_FALSE(checkpointed.ok());
      named(checkpointed.error());
      // The status call itself succeeds and carries the damage in its error field, so a caller has
      // to look at both.
      const auto status = within_bound("history_status", [&] { return history_status(p.history()); });
      ASSERT_TRUE(status.ok());
      EXPECT_NE(status->error.value_or("").find("is damaged"), std::string::npos);

      // The project goes on: its tree answers and a document is saved.
      const BinderTree tree = within_bound("binder_tree", [&] { return binder_tree(*p.project); });
      EXPECT_FALSE(tree.manuscript.children.empty());
      const auto read = within_bound("doc_read", [&] { return doc_read(*p.project, "a1"); });
      ASSERT_TRUE(read.ok());
      // The write passes the hash of the text just read, and WriteWritten shows that it was
      // accepted as a plain write.
      const auto wrote = within_bound("doc_write", [&] {
        return doc_write(*p.project, "a1", "Typed after the damage.\n", read.value().hash);
      });
      ASSERT_TRUE(wrote.ok()) << wrote.error().display();
      EXPECT_TRUE(std::holds_alternative<WriteWritten>(wrote.value()));
      // doc_write was given the body alone, and the front matter of the file is kept.
      EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "Typed after the damage.\n"));
      // The result of the close checkpoint is not looked at; what matters is that closing a
      // project with a damaged history comes back in time.
      within_bound("the close checkpoint", [&] {
        checkpoint_on_close(p.history());
        return 0;
      });
    }
  }
}

// The version's files are read before the project is locked for the writes: a
// damaged one ends the restore before any file is written (nothing to roll back).
TEST(DamagedHistory, AWholeRestoreReadsTheVersionBeforeItWrites) {
  HistoryProject p;
  // Long enough to deflate to more than the 10 bytes it is cut to. The damaged document is the
  // last of the three by name, so a restore that wrote each file as soon as it had read it, in
  // that order, would already have changed a.md and b.md.
  const std::string old_c = doc("c1", "gamma, as it was in the first version of the book\n");
  p.open({{"manuscript/a.md", doc("a1", "alpha\n")}, {"manuscript/b.md", doc("b1", "beta\n")},
          {"manuscript/c.md", old_c}});
  auto first = history_checkpoint(p.history(), CheckpointReason::Manual);
  ASSERT_TRUE(first.ok() && first.value());
  // All three files move away from the first version, so a whole restore would have each of them
  // to write.
  for (const char* name : {"a", "b", "c"}) {
    p.touch(std::string("manuscript/") + name + ".md", doc(std::string(name) + "1", "later\n"));
  }
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
  cut_object(object_file(p.root(), old_c), 10);
  auto fs = std::make_shared<FaultFs>();
  // The recording file system comes in after the setup, so its list of calls holds none of the
  // writes that prepared the project.
  p.reopen(fs);

  const auto restored = restore_version(p.history(), first.value()->id, std::nullopt);
  ASSERT_FALSE(restored.ok());
  EXPECT_NE(restored.error().display().find("is damaged"), std::string::npos) << restored.error().display();
  // Reads are allowed, and so are writes elsewhere in the project, such as in the history folder.
  // What must not appear is a new file, a rename or a removal under manuscript/.
  for (const auto& call : fs->calls()) {
    if (call.op == FsOp::WriteNew || call.op == FsOp::Rename || call.op == FsOp::RemoveFile) {
      EXPECT_EQ(call.path.string().find("/manuscript/"), std::string::npos) << "written: " << call.path;
    }
  }
  // a.md still has its later text, not the "alpha" of the version that was asked for.
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "later\n"));
}

}  // namespace
}  // namespace vorin::test
