/*
 * Checks how object ids are made, which texts pass as ids, and how an id is read from a YAML list
 * entry. New ids are held against the form built from the length and character constants and also
 * against is_safe_id, so the generator and the check cannot drift apart. The rest are tables of
 * texts with their expected results.
 */
#include "core/values/object_id.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/yaml_edit/yaml_id_text.hpp"

namespace vorin {
namespace {

bool has_id_form(const std::string& id) {
  // The length is compared first, so an id of the wrong size is turned down before its characters
  // are read.
  if (id.size() != kObjectIdLength || kIdFirstChars.find(id[0]) == std::string_view::npos) return false;
  for (char c : id.substr(1))
    if (kIdChars.find(c) == std::string_view::npos) return false;
  return true;
}

TEST(ObjectId, NewIdsHaveTheFormAndAvoidTakenOnes) {
  std::set<std::string> seen;
  std::set<char> first_chars;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = new_object_id();
    EXPECT_TRUE(has_id_form(id)) << id;
    EXPECT_TRUE(is_safe_id(id));
    first_chars.insert(id[0]);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
  EXPECT_EQ(first_chars.size(), kIdFirstChars.size());  // every first letter is drawn

  int asked = 0;
  // The callback says taken for calls one to four and free at the fifth, where 5 < 5 is false.
  const std::string id = new_object_id([&](std::string_view) { return ++asked < 5; });
  EXPECT_EQ(asked, 5);  // drew again while the test said taken
  EXPECT_TRUE(has_id_form(id));
}

TEST(ObjectId, IsSafeId) {
  // The length limit lies between 64 and 65 characters; the last row is a two-byte UTF-8 letter,
  // refused because it is not ASCII.
  const struct {
    std::string text;
    bool safe;
  } cases[] = {
      {"abc-DEF_123", true}, {"", false}, {std::string(64, 'a'), true}, {std::string(65, 'a'), false},
      {"a b", false},        {"a/b", false}, {"..", false},           {"\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_safe_id(c.text), c.safe);
  }
}

TEST(YamlIdText, EntriesAndTheirIds) {
  // Quotes decide how digits are read: '007' keeps its zeros, while a bare 007 becomes the number
  // 7 and 0x1F becomes 31.
  const struct {
    std::string yaml;
    std::optional<std::string> id;
  } cases[] = {
      {"abc12345", "abc12345"},
      {"'123'", "123"},
      {"123", std::nullopt},  // a number entry is not a string
      {"{id: abc}", "abc"},
      {"{id: '007'}", "007"},
      {"{id: 007}", "7"},
      {"{id: -12}", "-12"},
      {"{id: 0x1F}", "31"},
      {"{id: 2.5}", "2.5"},
      {"{id: true}", "true"},
      {"{id: False}", "false"},
      {"{id: ~}", std::nullopt},
      {"{id: [a]}", std::nullopt},
      {"{name: x}", std::nullopt},
      {"[a, b]", std::nullopt},
      {"~", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaml);
    EXPECT_EQ(yaml_id_text(YAML::Load(c.yaml)), c.id);
  }
}

}  // namespace
}  // namespace vorin
