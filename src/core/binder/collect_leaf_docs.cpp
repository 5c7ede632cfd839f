#include "core/binder/collect_leaf_docs.hpp"

namespace vorin {

void collect_leaf_docs(const NodeStore& store, std::string_view id, std::vector<std::string>& out) {
  // An explicit stack, so that a deep binder cannot exhaust the call stack.
  std::vector<std::string> stack{std::string(id)};
  while (!stack.empty()) {
    std::string next = std::move(stack.back());
    stack.pop_back();
    auto it = store.nodes.find(next);
    if (it == store.nodes.end()) continue;
    if (!it->second.is_folder()) {
      out.push_back(std::move(next));
      continue;
    }
    for (auto child = it->second.children.rbegin(); child != it->second.children.rend(); ++child)
      stack.push_back(*child);
  }
}

}  // namespace vorin
