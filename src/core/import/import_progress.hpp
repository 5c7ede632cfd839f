#pragma once
// The progress reporter an import hands its reader and writer.

#include <cstdint>
#include <functional>

#include "core/events/progress_payloads.hpp"

namespace vorin {

using ImportProgressFn = std::function<void(JobStage stage, std::uint32_t done, std::uint32_t total)>;

}  // namespace vorin
