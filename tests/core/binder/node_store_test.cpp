// The binder store: rendering (types, compile flags, counts), the tree it keeps
// between renderings, parent and path changes, and the change records between
// two stores.

#include "core/binder/node_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/project/store_diff.hpp"

namespace vorin {
namespace {

StoredNode folder(std::string id, std::string path, std::optional<std::string> parent, std::vector<std::string> children,
                  PlainMap kept = {}) {
  StoredNode node{std::move(id), std::move(path), std::move(parent), std::move(children), false, FolderData{}};
  node.folder()->file.meta.kept = std::move(kept);
  return node;
}

StoredNode doc(std::string id, std::string path, std::string parent, Counts counts, PlainMap kept = {}) {
  DocData data;
  data.meta.kept = std::move(kept);
  data.counts = counts;
  data.hash = "h-" + id;
  return StoredNode{std::move(id), std::move(path), std::move(parent), {}, false, std::move(data)};
}

// manuscript (root) > part (default_type scene) > sub > s1 (no type), s2 (type note); empty; e1
NodeStore sample() {
  NodeStore store;
  store.root_id = "root";
  auto add = [&](StoredNode node) { store.nodes.emplace(node.id, std::move(node)); };
  add(folder("root", "manuscript", std::nullopt, {"part", "empty", "e1"}));
  add(folder("part", "manuscript/a", "root", {"sub"}, {{"default_type", "scene"}}));
  add(folder("sub", "manuscript/a/sub", "part", {"s1", "s2"}));
  add(doc("s1", "manuscript/a/sub/x.md", "sub", {10, 50}, {{"compile", false}}));
  add(doc("s2", "manuscript/a/sub/y.md", "sub", {5, 20}, {{"type", "note"}, {"compile", "no"}}));
  add(folder("empty", "manuscript/empty", "root", {}));
  add(doc("e1", "manuscript/ab.md", "root", {1, 2}));
  return store;
}

// The rendering a folder holds for its child `id`, shared with every tree that kept it; none when absent.
const BinderNode* shared_child(const BinderNode* folder, const std::string& id) {
  for (std::size_t i = 0; folder && i < folder->children.size(); ++i) {
    if (folder->children[i].id == id) return folder->children.shared(i).get();
  }
  return nullptr;
}

TEST(NodeStore, RenderingInheritsTypesAndSumsCounts) {
  NodeStore store = sample();
  BinderTree tree = store_binder_tree(store);
  const BinderNode* s1 = find_node_by_id(tree.manuscript, "s1");
  const BinderNode* s2 = find_node_by_id(tree.manuscript, "s2");
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ(s1->doc_type, "scene");
  EXPECT_EQ(s2->doc_type, "note");
  EXPECT_FALSE(s1->compile);
  EXPECT_TRUE(s2->compile);
  EXPECT_EQ(find_node_by_id(tree.manuscript, "e1")->doc_type, std::nullopt);
  EXPECT_EQ(find_node_by_id(tree.manuscript, "part")->doc_type, std::nullopt);
  EXPECT_EQ(find_node_by_id(tree.manuscript, "part")->counts, (Counts{15, 70}));
  EXPECT_EQ(find_node_by_id(tree.manuscript, "empty")->counts, (Counts{0, 0}));
  EXPECT_EQ(tree.manuscript.counts, (Counts{16, 72}));
  EXPECT_EQ(store_all_node_counts(store), (Counts{16, 72}));
  EXPECT_EQ(store_node_counts(store, "missing"), (Counts{0, 0}));
  EXPECT_EQ(find_node_by_id(tree.manuscript, "s1")->title, "x");
  EXPECT_EQ(store_manuscript_doc_ids(store), (std::vector<std::string>{"s1", "s2", "e1"}));
  EXPECT_EQ(binder_child_refs(tree.manuscript.children),
            (std::vector<std::pair<bool, std::string>>{{true, "part"}, {true, "empty"}, {false, "e1"}}));
}

TEST(NodeStore, TrashRestoreAndMove) {
  NodeStore store = sample();
  // Trash the part folder.
  store_set_parent(store, "part", std::nullopt);
  store_move_subtree_paths(store, "part", "trash/a", true);
  EXPECT_EQ(store.trash_roots, (std::vector<std::string>{"part"}));
  EXPECT_EQ(store.nodes.at("root").children, (std::vector<std::string>{"empty", "e1"}));
  EXPECT_TRUE(store.nodes.at("s2").in_trash);
  EXPECT_EQ(store.nodes.at("s2").path, "trash/a/sub/y.md");
  EXPECT_EQ(store.nodes.at("e1").path, "manuscript/ab.md");
  EXPECT_FALSE(store.nodes.at("e1").in_trash);
  EXPECT_EQ(store_binder_tree(store).trash.size(), 1u);
  // Restore it under "empty", then move it to manuscript/b.
  store_set_parent(store, "part", "empty");
  store_set_children(store, "empty", {"part", "ghost"});
  store_move_subtree_paths(store, "part", "manuscript/b", false);
  EXPECT_TRUE(store.trash_roots.empty());
  EXPECT_EQ(store.nodes.at("empty").children, (std::vector<std::string>{"part"}));
  EXPECT_EQ(store.nodes.at("s1").path, "manuscript/b/sub/x.md");
  EXPECT_FALSE(store.nodes.at("s1").in_trash);
  EXPECT_TRUE(store_is_within(store, "s1", "empty"));
  EXPECT_TRUE(store_is_within(store, "s1", "s1"));
  EXPECT_FALSE(store_is_within(store, "e1", "part"));
  EXPECT_FALSE(store_find_node(store, "ghost").ok());
  EXPECT_EQ(store_find_node(store, "ghost").error().display(), "not found: ghost");
}

// A folder's new child list keeps only ids the store holds, wherever they stand: an
// unknown id among ids the folder already listed, at either end or alone.
TEST(NodeStore, NewChildrenKeepOnlyKnownIds) {
  using Ids = std::vector<std::string>;
  const std::vector<std::pair<Ids, Ids>> cases = {
      {{"part", "ghost", "empty", "e1"}, {"part", "empty", "e1"}},
      {{"ghost", "part", "empty", "e1"}, {"part", "empty", "e1"}},
      {{"part", "empty", "e1", "ghost"}, {"part", "empty", "e1"}},
      {{"part", "e1"}, {"part", "e1"}},
      {{"e1", "empty", "part"}, {"e1", "empty", "part"}},
      {{"part", "empty", "ghost", "empty", "e1"}, {"part", "empty", "empty", "e1"}},
      {{"ghost"}, {}},
      {{}, {}},
  };
  for (const auto& [asked, kept] : cases) {
    NodeStore store = sample();
    ASSERT_EQ(store.nodes.at("root").children, (Ids{"part", "empty", "e1"}));
    store_set_children(store, "root", asked);
    EXPECT_EQ(store.nodes.at("root").children, kept);
  }
}

// The store keeps the tree it rendered and builds again only what changed: after
// each change the tree equals one rendered afresh (from a copy, which keeps
// nothing), and a subtree the change did not reach is the one rendered before.
TEST(NodeStore, KeptTreeFollowsEveryChange) {
  struct Change {
    const char* what;
    std::function<void(NodeStore&)> apply;
    const char* untouched;  // a top-level child of the manuscript the change does not reach, or ""
  };
  const std::vector<Change> changes = {
      {"a document's title", [](NodeStore& s) { s.nodes.find_to_change("s1")->meta().title = "New"; }, "empty"},
      {"a document's counts", [](NodeStore& s) { s.nodes.find_to_change("s2")->doc()->counts = {7, 7}; }, "empty"},
      {"a folder's document type, inherited below",
       [](NodeStore& s) { s.nodes.find_to_change("part")->meta().kept["default_type"] = "chapter"; }, "empty"},
      {"a move between folders",
       [](NodeStore& s) {
         store_set_parent(s, "s1", "empty");
         store_set_children(s, "empty", {"s1"});
         store_move_subtree_paths(s, "s1", "manuscript/empty/x.md", false);
       },
       ""},
      {"a folder into the trash",
       [](NodeStore& s) {
         store_set_parent(s, "part", std::nullopt);
         store_move_subtree_paths(s, "part", "trash/a", true);
       },
       "empty"},
      {"a new document", [](NodeStore& s) {
         s.nodes.emplace("n1", doc("n1", "manuscript/n.md", "root", {3, 3}));
         store_set_children(s, "root", {"empty", "e1", "n1"});
       }, "empty"},
      {"a node removed, still listed by its folder", [](NodeStore& s) { s.nodes.erase("e1"); }, "empty"},
      {"a node the folder listed arrives",
       [](NodeStore& s) { s.nodes.emplace("e1", doc("e1", "manuscript/ab.md", "root", {1, 2})); }, "empty"},
      {"a node replaced", [](NodeStore& s) {
         s.nodes.insert_or_assign("n1", doc("n1", "manuscript/n2.md", "root", {4, 4}, {{"type", "note"}}));
       }, "empty"},
      {"a restore from the trash",
       [](NodeStore& s) {
         store_set_parent(s, "part", "root");
         store_set_children(s, "root", {"part", "empty", "e1", "n1"});
         store_move_subtree_paths(s, "part", "manuscript/a", false);
       },
       "empty"},
  };
  NodeStore store = sample();
  BinderTree before = store_binder_tree(store);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(store);
    const BinderTree after = store_binder_tree(store);
    EXPECT_EQ(after, store_binder_tree(NodeStore(store)));
    EXPECT_EQ(store_binder_tree(store), after);
    const std::string untouched = change.untouched;
    if (!untouched.empty()) {
      ASSERT_NE(shared_child(&after.manuscript, untouched), nullptr);
      EXPECT_EQ(shared_child(&after.manuscript, untouched), shared_child(&before.manuscript, untouched));
    }
    before = after;
  }
  // Held by the tree: along the parent chain, each folder listing the node below.
  store.nodes.emplace("loose", doc("loose", "manuscript/a/l.md", "part", {1, 1}));
  store.trash_roots.push_back("t1");
  store.nodes.emplace("t1", doc("t1", "trash/t.md", "", {1, 1}));
  store.nodes.find_to_change("t1")->parent.reset();
  for (const auto& [id, held] : std::vector<std::pair<std::string, bool>>{
           {"root", true}, {"s1", true}, {"s2", true}, {"n1", true}, {"t1", true}, {"loose", false}, {"ghost", false}}) {
    EXPECT_EQ(store_is_in_binder(store, id), held) << id;
  }
}

// A folder made again takes its children at both ends from its earlier rendering
// and renders only those between: after each change the tree equals one rendered
// afresh, the children named as untouched are the renderings made before, and a
// folder whose total was capped is summed child by child.
TEST(NodeStore, KeptFolderKeepsItsChildrenAtBothEnds) {
  struct Change {
    const char* what;
    std::function<void(NodeStore&)> apply;
    std::vector<std::string> untouched;  // children of "big" rendered before and taken again as they were
  };
  auto children_of = [](NodeStore& s) { return s.nodes.find("big")->second.children; };
  const std::vector<Change> changes = {
      {"a child in the middle changed",
       [](NodeStore& s) { s.nodes.find_to_change("c3")->doc()->counts = {9, 9}; },
       {"c0", "c1", "c2", "c4", "c5", "c6", "c7"}},
      {"the first child moved out",
       [](NodeStore& s) {
         store_set_parent(s, "c0", "root");  // also takes it from the folder's children
         store_set_children(s, "root", {"big", "c0"});
         store_move_subtree_paths(s, "c0", "manuscript/c0.md", false);
       },
       {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
      {"a new child at the end",
       [&](NodeStore& s) {
         s.nodes.emplace("n1", doc("n1", "manuscript/big/n1.md", "big", {2, 2}));
         auto ids = children_of(s);
         ids.push_back("n1");
         store_set_children(s, "big", ids);
       },
       {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
      {"a new child at the front",
       [&](NodeStore& s) {
         s.nodes.emplace("n2", doc("n2", "manuscript/big/n2.md", "big", {3, 3}));
         auto ids = children_of(s);
         ids.insert(ids.begin(), "n2");
         store_set_children(s, "big", ids);
       },
       {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "n1"}},
      {"two children in the middle swapped, the folder retitled",
       [](NodeStore& s) {
         store_set_children(s, "big", {"n2", "c1", "c2", "c4", "c3", "c5", "c6", "c7", "n1"});
         s.nodes.find_to_change("big")->meta().title = "Big";
       },
       {"n2", "c1", "c2", "c5", "c6", "c7", "n1"}},
      {"the last child's counts and the first child removed from the store",
       [](NodeStore& s) {
         s.nodes.find_to_change("n1")->doc()->counts = {1, 1};
         s.nodes.erase("n2");
       },
       {"c1", "c2", "c4", "c3", "c5", "c6", "c7"}},
      {"a child listed twice",
       [](NodeStore& s) { store_set_children(s, "big", {"c1", "c2", "c4", "c3", "c5", "c6", "c5", "c7", "n1"}); },
       {"c1", "c2", "c4", "c3", "c5", "c7", "n1"}},
      {"a child with capped counts, then its neighbour changed",
       [](NodeStore& s) { s.nodes.find_to_change("c4")->doc()->counts = {UINT32_MAX - 1, 5}; },
       {"c1", "c2", "c3", "c5", "c6", "c7", "n1"}},
      {"a neighbour of the capped child changed",
       [](NodeStore& s) { s.nodes.find_to_change("c3")->doc()->counts = {4, 4}; },
       {"c1", "c2", "c4", "c5", "c6", "c7", "n1"}},
      {"the folder's document type, which every child takes",
       [](NodeStore& s) { s.nodes.find_to_change("big")->meta().kept["default_type"] = "scene"; }, {}},
  };
  NodeStore store;
  store.root_id = "root";
  std::vector<std::string> ids;
  for (int i = 0; i < 8; ++i) ids.push_back("c" + std::to_string(i));
  store.nodes.emplace("root", folder("root", "manuscript", std::nullopt, {"big"}));
  store.nodes.emplace("big", folder("big", "manuscript/big", "root", ids));
  for (const auto& id : ids) {
    store.nodes.emplace(id, doc(id, "manuscript/big/" + id + ".md", "big", {10, 20}, {{"compile", id != "c2"}}));
  }
  auto rendering_of = [](const BinderTree& tree, const std::string& id) {
    return shared_child(find_node_by_id(tree.manuscript, "big"), id);
  };
  BinderTree before = store_binder_tree(store);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(store);
    const BinderTree after = store_binder_tree(store);
    EXPECT_EQ(after, store_binder_tree(NodeStore(store)));
    for (const auto& id : change.untouched) {
      ASSERT_NE(rendering_of(after, id), nullptr) << id;
      EXPECT_EQ(rendering_of(after, id), rendering_of(before, id)) << id;
    }
    before = after;
  }
  EXPECT_EQ(find_node_by_id(before.manuscript, "c3")->doc_type, "scene");
}

TEST(StoreDiff, RemovedModifiedAndTreeChanged) {
  NodeStore old_store = sample();
  NodeStore new_store = sample();
  EXPECT_TRUE(diff_store_snapshots(old_store, new_store).empty());
  new_store.nodes.at_to_change("s1").doc()->hash = "changed";
  new_store.nodes.at_to_change("s2").doc()->meta.status = "done";
  new_store.nodes.erase("e1");
  new_store.nodes.at_to_change("root").children = {"part", "empty"};
  new_store.nodes.emplace("n1", doc("n1", "manuscript/n.md", "root", {1, 1}));
  EXPECT_EQ(diff_store_snapshots(old_store, new_store),
            (std::vector<ExternalChange>{DocRemoved{"e1"}, DocModified{"s1", "changed"}, DocModified{"s2", "h-s2"},
                                         TreeChanged{}}));
}

}  // namespace
}  // namespace vorin
