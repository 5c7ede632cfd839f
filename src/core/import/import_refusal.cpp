/*
 * Turns a refusal code into an `invalid` error by using the code's number as an index into the
 * sentence table.
 */
#include "core/import/import_refusal.hpp"

#include <cstddef>
#include <string_view>

namespace vorin {
namespace {

// In the order of ImportRefusal: a code added or moved there needs the same change here.
constexpr std::string_view kRefusalMessages[] = {
    "the source and the new project's folder must be absolute paths",
    "the new project can't go inside the source, or the source inside it",
    "not a Scrivener project (a .scriv folder)",
    "not a folder",
    "This is a Scrivener 2 project. Open it once in Scrivener 3, then import it.",
    "not a Scrivener 3 project: no single .scrivx file in this folder",
};

}  // namespace

AppError import_refusal(ImportRefusal code) {
  return AppError::invalid(std::string(kRefusalMessages[static_cast<std::size_t>(code)]));
}

}  // namespace vorin
