/*
 * Checks which texts count as having a top-level id line: the key, bare or quoted, must start its
 * line with the colon right behind it.
 */
#include "core/yaml_edit/yaml_id_line.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(YamlIdLine, Table) {
  struct Case {
    const char* text;
    bool found;
  };
  // The colon needs no space after it, as in id:b, but a space before it rules the line out.
  const Case cases[] = {
      {"", false},
      {"id: a", true},
      {"title: x\nid: b\n", true},
      {"title: x\r\nid:b\r\n", true},
      {"\"id\": a\n", true},
      {"'id': a\n", true},
      {"  id: a\n", false},
      {"\tid: a\n", false},
      {"idx: a\nidentity: b\n", false},
      {"id : a\n", false},
      {"meta:\n  id: a\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(yaml_has_id_line(c.text), c.found) << c.text;
}

}  // namespace
}  // namespace vorin
