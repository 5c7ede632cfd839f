/*
 * Takes the proxy variables out of the process environment on construction and restores them on
 * destruction, so a test starts with none of them set. The environment belongs to the whole
 * process, so other threads must not use it meanwhile, and nested objects must end in reverse
 * order.
 */
#pragma once
// Sets proxy variables for one test and puts the earlier values back.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorin::test {

class ProxyEnvironment {
 public:
  ProxyEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive unsetenv; nullopt
      // marks a variable that was absent, as opposed to empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~ProxyEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;
  void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace vorin::test
