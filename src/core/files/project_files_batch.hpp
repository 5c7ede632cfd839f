#pragma once
// Changes to many project files made durable together: every new file's bytes are
// written to a temporary beside it first, the temporaries are flushed together,
// then each is put in place (old or new, never a mix, at any moment) and each folder
// touched is flushed once, after its last change, before the batch answers. Each
// change is recorded and counted as the single-file writes of ProjectFiles are.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// One file of a batch: its new bytes (none: the file is removed) and, when
// `checked`, what it must still hold up to the moment of the change (none: no file
// there), as project_files_put_if_unchanged; unchecked, it is written over
// whatever is there, as project_files_write_recorded. The texts are the caller's.
struct FilePut {
  std::string_view rel;
  std::optional<std::string_view> bytes;
  std::optional<std::string_view> current;
  bool checked = true;
};

// Makes the changes in order; `landed(i, made)` is told of each one as it is made
// (true) or refused because another program changed the file (false). The first
// failure ends the batch: the changes told of stay made, the rest are not, and the
// folders of those made are still flushed. `staged` (when given) is told each time
// a run of temporaries is written, before the disk is waited on to flush them.
Status project_files_put_batch(ProjectFiles& files, std::span<const FilePut> puts,
                               const std::function<void(std::size_t, bool)>& landed,
                               const std::function<void()>& staged = {});

}  // namespace vorin
