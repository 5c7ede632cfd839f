/*
 * Looks up a list of test cases in a JSON file below the test data folder and hands it over
 * through an out parameter. An unusable table comes back as a failed assertion result, so a test
 * that checks it fails instead of passing with zero cases.
 */
#include "support/shared_case_table.hpp"

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace vorin::test {

::testing::AssertionResult read_shared_case_table(std::string_view path_in_data, std::string_view key,
                                                  nlohmann::json& cases) {
  const auto path = std::filesystem::path(VORIN_TEST_DATA_DIR) / path_in_data;
  // With exceptions off, bad JSON parses to a discarded value, and a missing file gives null;
  // neither is an object, so the check below catches both.
  const nlohmann::json table =
      std::filesystem::is_regular_file(path) ? nlohmann::json::parse(test::read_file(path), nullptr, false)
                                             : nlohmann::json();
  if (!table.is_object()) return ::testing::AssertionFailure() << path << " is missing or not a JSON object";
  const auto found = table.find(std::string(key));
  if (found == table.end() || !found->is_array() || found->empty())
    return ::testing::AssertionFailure() << path << " holds no cases under \"" << key << "\"";
  // Assigned only on success; after a failure the caller's value is unchanged.
  cases = *found;
  return ::testing::AssertionSuccess();
}

}  // namespace vorin::test
