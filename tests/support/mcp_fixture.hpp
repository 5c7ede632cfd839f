#pragma once
// The small project of the MCP tests (tests/data/mcp-fixture), copied into a
// temporary folder so that a test may plant links and FIFOs in it, and a
// fingerprint of a whole folder tree to prove that nothing in it changed.

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace vorin::test {

// Copies the fixture project to dir/"project" and returns that path.
std::filesystem::path copy_mcp_fixture(const TempDir& dir);

// Every path below the folder with its kind, size, time of change, link target
// and contents (FIFOs and devices are not opened).
std::string tree_fingerprint(const std::filesystem::path& folder);

}  // namespace vorin::test
