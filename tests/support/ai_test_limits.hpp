#pragma once
// Time limits of the assistant's transport small enough for tests against a
// scripted server on 127.0.0.1.

#include <chrono>

#include "core/ai/ai_http_limits.hpp"

namespace vorin::test {

inline AiHttpLimits ai_test_limits() {
  using namespace std::chrono_literals;
  AiHttpLimits limits;
  limits.connect = 2s;
  limits.answer_start = limits.local_idle = 3s;
  limits.cloud_total = limits.local_total = 10s;
  limits.cloud_idle = 3s;
  return limits;
}

}  // namespace vorin::test
