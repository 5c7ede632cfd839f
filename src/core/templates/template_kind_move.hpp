#pragma once
// When a custom codex kind is deleted, its templates are pointed at another
// kind (or made plain scene templates).

#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// Rewrites the `template_for` and `template_kind` lines of every template
// whose trimmed `template_kind` is `deleted_kind`; the first read or write
// error stops. A template whose new text would not read back is logged and left.
Status move_kind_templates(ProjectFiles& files, std::string_view deleted_kind,
                           const std::optional<CodexKindRef>& target);

}  // namespace vorin
