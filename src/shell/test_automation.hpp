#pragma once
// Whether this run is a test run with automation: only in builds configured with
// VORIN_AUTOMATION, and only when the environment sets VORIN_TEST_AUTOMATION=1.

#include <cstdlib>
#include <string_view>

namespace vorin {

inline bool test_automation_on() {
#ifdef VORIN_AUTOMATION
  const char* flag = std::getenv("VORIN_TEST_AUTOMATION");
  return flag != nullptr && std::string_view(flag) == "1";
#else
  return false;
#endif
}

}  // namespace vorin
