#include "core/project/feature_slots.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorin {
namespace {

struct Names {
  std::vector<std::string> list;
};
struct Count {
  int value = 7;
};

// Each type has its own object, made empty on first use and kept between uses; a read
// of a type not yet made sees an empty object and makes none; two projects share nothing.
TEST(FeatureSlots, EachTypeKeepsItsOwnObject) {
  FeatureSlots slots;
  const FeatureSlots& read = slots;
  EXPECT_EQ(read.get<Count>().value, 7);
  EXPECT_TRUE(read.get<Names>().list.empty());

  slots.get<Names>().list.push_back("Anna");
  slots.get<Count>().value = 3;
  EXPECT_EQ(read.get<Names>().list, std::vector<std::string>{"Anna"});
  EXPECT_EQ(read.get<Count>().value, 3);
  EXPECT_EQ(&slots.get<Names>(), &read.get<Names>());

  FeatureSlots other;
  EXPECT_TRUE(other.get<Names>().list.empty());
  EXPECT_EQ(other.get<Count>().value, 7);

  FeatureSlots moved = std::move(slots);
  EXPECT_EQ(moved.get<Names>().list, std::vector<std::string>{"Anna"});
}

}  // namespace
}  // namespace vorin
