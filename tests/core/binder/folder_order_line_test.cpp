// The order line of a folder file: written as the YAML writer writes a list of
// texts, each id plain where it reads back as itself and quoted where not, and
// read back as the same ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/binder/folder_file.hpp"
#include "core/values/plain_value_yaml.hpp"

namespace vorin {
namespace {

TEST(FolderOrderLine, IsTheYamlWritersFlowListAndReadsBack) {
  using Ids = std::vector<std::string>;
  const std::vector<Ids> cases = {
      {},
      {"qz498wsn", "xdm0h9kt"},
      {"a1", "b_2", "c-3"},
      {"falsey", "nullable", "FALSE1", "Yes_no", "offset", "a-b-c-", "x12345", "Truest"},
      {"false", "False", "FALSE", "null", "NULL", "Off", "yes", "12345678", "1e5678", "-abcdef", "_abcdef"},
      {"123", "0044", "1.5", "true", "no", "null", "~", ""},
      {"-lead", "a b", "a,b", "[x]", "{y}", "k: v", "a #b", "it's", "tab\there"},
      {"Émile", "章節"},
      {std::string("bad\xff" "byte")},
  };
  for (const Ids& ids : cases) {
    const std::string line = render_order_line(ids);
    SCOPED_TRACE(line);
    EXPECT_EQ(line, yaml_flow_entry("order", PlainValue(ids)));
    auto read = read_folder_file(line + "\n");
    ASSERT_TRUE(read.ok());
    if (ids.size() == 1 && ids[0].find('\xff') != std::string::npos) continue;  // written as replaced
    EXPECT_EQ(read.value().order, ids);
  }
}

}  // namespace
}  // namespace vorin
