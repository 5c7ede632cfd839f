#pragma once
// The TypeScript type of a JSON shape (platform/json/json_shape.hpp). A
// declared type is named as the module declared it (and its name added to
// `named` when given); one the module does not hold is an error of the
// module, naming who wanted it.

#include <set>
#include <string>
#include <string_view>

#include "platform/json/json_shape.hpp"
#include "ts_module.hpp"
#include "ts_text.hpp"

namespace vorin {

TsType ts_type_of_shape(TsModule& module, const JsonShape& shape, std::string_view wanted_by,
                        std::set<std::string>* named = nullptr);

}  // namespace vorin
