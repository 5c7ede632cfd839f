// Reading a folder file: a one-line order list of plain ids is taken as it stands,
// everything else is read as YAML, and both give the same record.

#include "core/binder/folder_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorin {
namespace {

struct OrderCase {
  std::string text;
  std::optional<std::vector<std::string>> order;  // none: the file does not read
  std::optional<std::string> title = std::nullopt;
};

TEST(FolderFileRead, OrderListsReadAsYamlReadsThem) {
  using Ids = std::vector<std::string>;
  const std::vector<OrderCase> cases = {
      {"id: p1\ntitle: Part\norder: [a1, b_2, c-3, 123, true]\n", Ids{"a1", "b_2", "c-3", "123", "true"}, "Part"},
      {"title: Part\r\norder: [a, b]\r\n", Ids{"a", "b"}, "Part"},
      {"order: [a, b]\ntitle: After\n", Ids{"a", "b"}, "After"},
      {"order: [a, b]", Ids{"a", "b"}},
      {"order: []\n", Ids{}},
      {"order: [ ]\n", Ids{}},
      {"order:   [ a ,b ]  \n", Ids{"a", "b"}},
      {"order: [a, b,]\n", Ids{"a", "b"}},
      {"order: [a, 'b c', \"d\"]\n", Ids{"a", "b c", "d"}},
      {"order: [a, b]  # children\n", Ids{"a", "b"}},
      {"synopsis: |\n  text\norder: [a]\n", Ids{"a"}},
      {"title: T\norder: [vorin-order-stand-in]\n", Ids{"vorin-order-stand-in"}, "T"},
      {"order: [a, null]\n", std::nullopt},
      {"order: [a, ~]\n", std::nullopt},
      {"order: [a]\norder: [b]\n", std::nullopt},
      {"\"order\": [x]\norder: [a]\n", std::nullopt},
      {"title: [unclosed\norder: [a]\n", std::nullopt},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = read_folder_file(c.text);
    ASSERT_EQ(read.ok(), c.order.has_value());
    if (!read.ok()) continue;
    EXPECT_EQ(read.value().order, *c.order);
    EXPECT_EQ(read.value().meta.title, c.title);
  }
}

// The rest of a folder file is read apart from a one-line order list, by the quick
// reader where it takes the lines: the record must be the one the YAML reader gives
// for the same file with its order written as a block list.
TEST(FolderFileRead, TheRestReadApartIsTheRecordTheYamlReaderGives) {
  const std::vector<std::string> rests = {
      "id: p1\ntitle: Part One\n",
      "id: p1\ntitle: 'Part: One'\nstatus: draft\n",
      "# a comment\nid: p1\n\ntitle: \"Quoted \\u00e9\"\n",
      "id: p1\nkeywords: [a, b]\ntarget: 5000\ncompile: false\n",
      "id: p1\nmeta:\n  when: 1850-03-01\n  pov: Ann\nlabel: red\n",
      "id: p1\nextra: {a: 1, b: [x, y]}\nsynopsis: ~\n",
      "id: 123\ntitle: yes\n",
  };
  for (const std::string& rest : rests) {
    SCOPED_TRACE(rest);
    auto apart = read_folder_file(rest + "order: [a1, b2]\n");
    auto whole = read_folder_file(rest + "order:\n  - a1\n  - b2\n");
    ASSERT_EQ(apart.ok(), whole.ok());
    if (!apart.ok()) continue;
    EXPECT_EQ(apart.value(), whole.value());
    EXPECT_EQ(apart.value().order, (std::vector<std::string>{"a1", "b2"}));
    auto edit = edit_order_in_place_with_record(rest + "order: [a1]\n", {"a1", "b2"});
    ASSERT_TRUE(edit && edit->record);
    EXPECT_EQ(*edit->record, whole.value());
  }
}

// A line "order: [...]" that is not the top-level key (inside a quoted title, or
// in a nested mapping) is no order list, whatever it holds.
TEST(FolderFileRead, AnOrderLineInsideAnotherValueIsNoOrder) {
  for (const std::string text : {"title: \"one\norder: [a]\"\n", "meta: {x: 1,\norder: [a]}\n"}) {
    SCOPED_TRACE(text);
    auto read = read_folder_file(text);
    if (read.ok()) EXPECT_TRUE(read.value().order.empty());
  }
}

}  // namespace
}  // namespace vorin
