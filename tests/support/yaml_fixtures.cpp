/*
 * Completes the given YAML lines to a whole project file or document and parses it with the core's
 * own readers; a failed read is recorded as a test failure and a default record returned, so the
 * test carries on.
 */
#include "support/yaml_fixtures.hpp"

#include <gtest/gtest.h>

#include "core/documents/document.hpp"
#include "core/project/project_config_yaml.hpp"

namespace vorin::test {

ProjectConfig project_config_of(const std::string& yaml) {
  auto config = read_project_config_yaml("id: p1\ntitle: T\n" + yaml);
  EXPECT_TRUE(config.ok()) << yaml;
  return config.ok() ? config.value() : ProjectConfig{};
}

// Lines that are given must end in a newline, or the closing fence would join the last of them.
DocMeta front_matter_of(const std::string& yaml) {
  auto parsed = read_document("---\n" + yaml + "---\n");
  EXPECT_TRUE(parsed.ok()) << yaml;
  return parsed.ok() ? parsed.value().meta : DocMeta{};
}

}  // namespace vorin::test
