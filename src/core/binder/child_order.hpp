#pragma once
// The binder order of one folder's children, the same in the app's binder and
// in vorin-mcp's outline: the folder file's `order` list first, then by name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct ChildOrderKey {
  std::string_view id;    // empty when the child has none
  std::string_view name;  // its file or folder name
};

// Indexes into `children`: first those whose id is in `order`, by the position
// of the id's first occurrence there (children sharing an id keep their given
// order), then the rest by name in full lower case, then by exact name, then in
// their given order.
std::vector<std::size_t> binder_child_order(const std::vector<ChildOrderKey>& children,
                                            const std::vector<std::string>& order);

}  // namespace vorin
