#pragma once
// The clock of an open project: the present moment as a local date-time, as
// a UTC date-time and as a system time point. Tests hand in their own.

#include <chrono>
#include <memory>

#include "platform/time/rfc3339.hpp"

namespace vorin {

class ProjectClock {
 public:
  virtual ~ProjectClock() = default;
  virtual std::chrono::system_clock::time_point now_system() = 0;
  virtual DateTime now_local();
  virtual DateTime now_utc();
};

// The system's clock and local time zone.
std::shared_ptr<ProjectClock> system_project_clock();

}  // namespace vorin
