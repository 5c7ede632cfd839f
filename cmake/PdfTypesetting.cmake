# The PDF writer: the typesetting layer over fontconfig, pango and cairo (vorin_typeset,
# src/platform/typeset) and the book layout on it (vorin_pdf, src/core/pdf). Kept apart
# from vorin_platform and vorin_core so that vorin-mcp links none of these libraries.

file(GLOB_RECURSE VORIN_TYPESET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/typeset/*.cpp)
file(GLOB_RECURSE VORIN_PDF_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/core/pdf/*.cpp)

add_library(vorin_pdf STATIC ${VORIN_PDF_SOURCES})
target_include_directories(vorin_pdf PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vorin_pdf PUBLIC vorin_core)
if(NOT VORIN_FUZZ)
  target_compile_options(vorin_pdf PRIVATE -Werror=return-type)
endif()

# The typeface: @fontsource/libertinus-serif from npm (tools/pdf_fonts/package.json and
# its lock file), installed into the build tree and turned by vorin-pdf-fonts into plain
# OpenType files (build/resources/fonts, with the licence) and a source that carries them.
pkg_check_modules(TYPESET REQUIRED IMPORTED_TARGET pangocairo pangoft2 cairo fontconfig freetype2 harfbuzz)
find_library(HYPHEN_LIBRARY hyphen REQUIRED)
find_path(HYPHEN_INCLUDE_DIR hyphen.h REQUIRED)
find_program(NPM_PROGRAM npm REQUIRED)

set(VORIN_PDF_FONTS_NPM ${CMAKE_BINARY_DIR}/pdf-fonts)
set(VORIN_PDF_FONTS_PACKAGE ${VORIN_PDF_FONTS_NPM}/node_modules/@fontsource/libertinus-serif)
set(VORIN_PDF_FONTS_DIR ${CMAKE_BINARY_DIR}/resources/fonts)
set(VORIN_PDF_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_fonts.cpp)

add_custom_command(
  OUTPUT ${VORIN_PDF_FONTS_NPM}/install.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORIN_PDF_FONTS_NPM}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/pdf_fonts/package.json
    ${PROJECT_SOURCE_DIR}/tools/pdf_fonts/package-lock.json ${VORIN_PDF_FONTS_NPM}
  COMMAND ${NPM_PROGRAM} ci --no-audit --no-fund --ignore-scripts
  COMMAND ${CMAKE_COMMAND} -E touch ${VORIN_PDF_FONTS_NPM}/install.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/pdf_fonts/package.json ${PROJECT_SOURCE_DIR}/tools/pdf_fonts/package-lock.json
  WORKING_DIRECTORY ${VORIN_PDF_FONTS_NPM}
  COMMENT "Installing the PDF writer's typeface"
  VERBATIM)

add_executable(vorin-pdf-fonts ${PROJECT_SOURCE_DIR}/tools/pdf_fonts/convert_fonts.cpp)
target_link_libraries(vorin-pdf-fonts PRIVATE PkgConfig::TYPESET)

add_custom_command(
  OUTPUT ${VORIN_PDF_FONTS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vorin-pdf-fonts ${VORIN_PDF_FONTS_PACKAGE}/files ${VORIN_PDF_FONTS_PACKAGE}/LICENSE
    ${VORIN_PDF_FONTS_DIR} ${VORIN_PDF_FONTS_SOURCE}
  DEPENDS vorin-pdf-fonts ${VORIN_PDF_FONTS_NPM}/install.stamp
  COMMENT "Converting the PDF writer's typeface"
  VERBATIM)

add_library(vorin_typeset STATIC ${VORIN_TYPESET_SOURCES} ${VORIN_PDF_FONTS_SOURCE})
target_include_directories(vorin_typeset PUBLIC ${PROJECT_SOURCE_DIR}/src PRIVATE ${HYPHEN_INCLUDE_DIR})
target_link_libraries(vorin_typeset PUBLIC vorin_platform PkgConfig::TYPESET ${HYPHEN_LIBRARY})
target_link_libraries(vorin_pdf PUBLIC vorin_typeset)
