/*
 * Turns a tree of documents and folders into the order of a book: divisions that hold chapters,
 * which hold document ids. Small helpers build the trees and the expected plans, and one table
 * runs them through compile_plan_build for each kind of scope. The plan also counts the documents
 * it left out.
 */
#include <gtest/gtest.h>

#include "core/export/compile_plan.hpp"

namespace vorin {

namespace {

// The title is "T" plus the id, so a title in a plan tells which node it was taken from.
BinderNode doc(std::string id, bool compile = true, std::optional<std::string> type = std::nullopt) {
  BinderNode node;
  node.id = id;
  node.title = "T" + id;
  node.compile = compile;
  node.doc_type = std::move(type);
  return node;
}

BinderNode folder(std::string id, std::vector<BinderNode> children, bool compile = true) {
  BinderNode node = doc(std::move(id), compile);
  node.kind = NodeKind::Folder;
  node.children = std::move(children);
  return node;
}

// The common shape of a plan: an untitled division around a single chapter.
PlannedDivision chapter(std::optional<std::string> title, std::vector<std::string> ids) {
  return {std::nullopt, {PlannedChapter{std::move(title), std::move(ids)}}};
}

TEST(CompilePlan, ByScope) {
  struct Case {
    std::string name;
    BinderNode manuscript;
    CompileScope scope;
    // Used by the collection scope alone; the other cases leave it empty.
    std::vector<std::string> collection;
    std::vector<PlannedDivision> plan;
    uint32_t excluded;
  };
  const CompileScope all = CompileScopeManuscript{};
  // In "part", the folder p holds folders as well as documents, so it becomes a division. Its
  // loose document is a chapter of its own, and the nested d folds into chapter Tc. "exclusions"
  // reaches 4 with a, v, b and c, the last two through their folder's flag. That flag is ignored
  // when the folder itself is the scope. "collection" keeps the list's own order, b before a,
  // skips the folder and the unknown id uncounted, and counts c as left out.
  for (const Case& c : std::vector<Case>{
           {"loose documents", folder("m", {doc("a"), doc("b")}), all, {}, {chapter("Ta", {"a"}), chapter("Tb", {"b"})}, 0},
           {"folder of documents", folder("m", {folder("f", {doc("a"), doc("b")})}), all, {}, {chapter("Tf", {"a", "b"})}, 0},
           {"part",
            folder("m", {folder("p", {doc("a"), folder("c", {doc("b"), folder("d", {doc("c")})}), folder("off", {doc("x"), doc("y")}, false)})}),
            all, {}, {PlannedDivision{"Tp", {PlannedChapter{"Ta", {"a"}}, PlannedChapter{"Tc", {"b", "c"}}}}}, 2},
           {"exclusions", folder("m", {doc("a", false), doc("v", true, "vn"), folder("f", {doc("b"), doc("c")}, false), doc("d")}), all,
            {}, {chapter("Td", {"d"})}, 4},
           {"manuscript id as folder", folder("m", {doc("a")}), CompileScopeFolder{"m"}, {}, {chapter("Ta", {"a"})}, 0},
           {"folder whose flag is off", folder("m", {folder("f", {doc("a")}, false)}), CompileScopeFolder{"f"}, {}, {chapter("Tf", {"a"})}, 0},
           {"folder of excluded documents", folder("m", {folder("f", {doc("a", false), doc("b", true, "vn")})}), CompileScopeFolder{"f"}, {},
            {}, 2},
           {"collection", folder("m", {folder("f", {doc("a"), doc("b")}), folder("off", {doc("c")}, false)}), CompileScopeCollection{"k"},
            {"f", "trashed", "b", "c", "a"}, {chapter(std::nullopt, {"b", "a"})}, 1},
       }) {
    auto plan = compile_plan_build(c.manuscript, c.scope, c.collection);
    ASSERT_TRUE(plan.ok()) << c.name;
    EXPECT_EQ(plan->divisions, c.plan) << c.name;
    EXPECT_EQ(plan->excluded, c.excluded) << c.name;
  }
}

TEST(CompilePlan, FolderScopeMustNameAFolder) {
  BinderNode manuscript = folder("m", {doc("a")});
  // One id belongs to a document and the other to nothing; both give the same kind of error.
  for (std::string id : {"a", "nowhere"}) {
    auto plan = compile_plan_build(manuscript, CompileScopeFolder{id}, {});
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error().kind(), ErrorKind::NotFound);
  }
  // Flattening goes through divisions and chapters in plan order, which is the reading order of
  // the book.
  EXPECT_EQ(compile_plan_doc_ids({chapter("x", {"a", "b"}), PlannedDivision{"p", {PlannedChapter{"c", {"c"}}}}}),
            (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace vorin
