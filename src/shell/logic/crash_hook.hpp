#pragma once
// The process-wide crash hook: failures the program catches at the top (std::terminate) and
// fatal signals append one line to the crash log, then the hook that was installed before runs.

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/app/profile.hpp"

namespace vorin {

// Installs the hook once. With no folder, nothing is written but the previous hooks still run.
// Fatal signals (SEGV, BUS, FPE, ILL, ABRT) are recorded at "<unknown>:0:0" (kind "arithmetic"
// for FPE, "other" for the rest), followed by a line naming the signal, the faulting address
// and the frames, with async-signal-safe calls only; then the previous handler runs and the
// signal is raised again with its default action.
void install_crash_hook(const std::optional<std::filesystem::path>& data_root, std::string_view version);

// Resolves the data root (checking the private fallback folder before using it) and installs
// the hook with the program's version.
void install_crash_reporting(const EnvLookup& env);

// The hook's step for a failure with an optional source location: appends the line unless
// this thread is already inside the hook. Exposed for the terminate path and for tests.
void record_crash(std::string_view message, std::optional<std::string_view> file, std::uint32_t line,
                  std::uint32_t column);

}  // namespace vorin
