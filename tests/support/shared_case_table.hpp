#pragma once
// A table of cases under tests/data/ that the front end's tests read too: the list stored under
// `key` of the file's JSON object, or a failure naming the file when it is missing, is no JSON
// object, or holds no such list or an empty one.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

namespace vorin::test {

::testing::AssertionResult read_shared_case_table(std::string_view path_in_data, std::string_view key,
                                                  nlohmann::json& cases);

}  // namespace vorin::test
