# Script mode (cmake -P): writes a C++ source that holds the bytes of a text file as
#   extern const std::string_view <SYMBOL>;   (namespace vorin)
# so the program carries the file and never reads it at run time.
#   -DINPUT=<file> -DOUTPUT=<.cpp> -DSYMBOL=<name> [-DPLACEHOLDER=<token that must occur once>]

foreach(arg INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "EmbedText: ${arg} is not set")
  endif()
endforeach()

file(READ "${INPUT}" text)
if(DEFINED PLACEHOLDER)
  string(FIND "${text}" "${PLACEHOLDER}" first)
  string(FIND "${text}" "${PLACEHOLDER}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "EmbedText: ${INPUT} must hold ${PLACEHOLDER} exactly once")
  endif()
endif()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Every byte as a \xHH escape, 16 to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 16 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\"\n    \"" escaped "${escaped}")

file(RELATIVE_PATH shown "${CMAKE_CURRENT_LIST_DIR}/.." "${INPUT}")
set(source "// Generated from ${shown} by cmake/EmbedText.cmake: do not edit.
#include <string_view>

namespace vorin {

extern const std::string_view ${SYMBOL};
const std::string_view ${SYMBOL}{
    \"${escaped}\",
    ${size}};

}  // namespace vorin
")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
