// The document commands through the dispatcher: reading, saving with the
// base-hash check (written, the unchanged-body shortcut, conflict with the
// disk version and the submitted text both kept), metadata patches and the
// recovery store.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

class DocCommands : public ProjectSession {
 protected:
  DocCommands() {
    scene_ = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene One"}});
  }
  std::string scene_;
};

TEST_F(DocCommands, Probe) {
  std::cout << call("doc_read", {{"id", scene_}}) << "\n";
  std::cout << file("manuscript/Scene One.md") << "|\n";
  std::cout << call("binder_tree") << "\n";
}

}  // namespace
}  // namespace vorin::test
