# Libraries of the project, one per layer. Each layer links only the layers below it:
#
#   vorin_base      src/base       Result, AppError, logging, record descriptors, UTF-8
#   vorin_platform  src/platform   our layers for platform pieces (JSON, YAML, BLAKE3, Markdown, ...)
#   vorin_core      src/core       the project model and its features, one folder each; no GUI
#   vorin_commands  src/commands   the command layer, its dispatcher and the IPC wire format
#   vorin_mcp       src/mcp        the read-only MCP server
#   vorin_shell_logic src/shell/logic  the shell's decisions, free of GTK
#   vorin (program) src/shell      the GTK 3 + WebKitGTK window
#
# scripts/check-layers fails the test run when an include points up a layer. Sources are
# picked up by folder, so new files need no edit here.

function(vorin_layer_sources out)
  set(found)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE part CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND found ${part})
  endforeach()
  # The PDF layout and its typesetting layer are libraries of their own (below), so that
  # only what writes PDF links pango and cairo.
  list(FILTER found EXCLUDE REGEX ".*/src/(platform/typeset|core/pdf)/.*")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(vorin_layer name)
  vorin_layer_sources(sources ${ARGN})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(NOT VORIN_FUZZ)
    target_compile_options(${name} PRIVATE -Werror=return-type)
  endif()
endfunction()

vorin_layer(vorin_base base)
target_link_libraries(vorin_base PUBLIC PkgConfig::SODIUM Threads::Threads)

vorin_layer(vorin_platform platform)
# The post-quantum key exchange runs in every TLS handshake: its arithmetic is vectorised and
# its permutation unrolled.
set_source_files_properties(
  ${PROJECT_SOURCE_DIR}/src/platform/tls/ml_kem_ring.cpp ${PROJECT_SOURCE_DIR}/src/platform/tls/ml_kem_encoding.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/tls/keccak.cpp ${PROJECT_SOURCE_DIR}/src/platform/tls/ml_kem.cpp
  TARGET_DIRECTORY vorin_platform PROPERTIES COMPILE_OPTIONS "-O3")
target_link_libraries(vorin_platform PUBLIC vorin_base
  nlohmann_json::nlohmann_json PkgConfig::ICU PkgConfig::PCRE2 PkgConfig::YAMLCPP PkgConfig::IMAGES PkgConfig::LIBZIP
  PkgConfig::CURL PkgConfig::OPENSSL PkgConfig::GUMBO)

vorin_layer(vorin_core core)
target_link_libraries(vorin_core PUBLIC vorin_platform PkgConfig::LIBGIT2 PkgConfig::ZLIB PkgConfig::PUGIXML)
include(${PROJECT_SOURCE_DIR}/cmake/NamesData.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/AiAssistant.cmake)

# vorin_pdf: the PDF book layout (src/core/pdf), a core feature that alone needs the
# typesetting layer (src/platform/typeset, cmake/PdfTypesetting.cmake).
include(${PROJECT_SOURCE_DIR}/cmake/PdfTypesetting.cmake)

if(VORIN_FUZZ)
  return()
endif()

# vorin_mcp: the read-only MCP server (links no desktop library).
vorin_layer_sources(VORIN_MCP_SOURCES mcp)
list(FILTER VORIN_MCP_SOURCES EXCLUDE REGEX ".*/src/mcp/main\\.cpp$")
add_library(vorin_mcp STATIC ${VORIN_MCP_SOURCES})
target_link_libraries(vorin_mcp PUBLIC vorin_core)
target_compile_options(vorin_mcp PRIVATE -Werror=return-type)
add_executable(vorin-mcp ${PROJECT_SOURCE_DIR}/src/mcp/main.cpp)
target_link_libraries(vorin-mcp PRIVATE vorin_mcp)

# vorin_commands: the command layer and its dispatcher (no GUI); vorin-ipc drives it headless.
vorin_layer_sources(VORIN_COMMAND_SOURCES commands)
list(FILTER VORIN_COMMAND_SOURCES EXCLUDE REGEX ".*/src/commands/ipc/ipc_main\\.cpp$")
add_library(vorin_commands STATIC ${VORIN_COMMAND_SOURCES})
target_link_libraries(vorin_commands PUBLIC vorin_core vorin_pdf)
target_compile_options(vorin_commands PRIVATE -Werror=return-type)
add_executable(vorin-ipc ${PROJECT_SOURCE_DIR}/src/commands/ipc/ipc_main.cpp)
target_link_libraries(vorin-ipc PRIVATE vorin_commands)

# The front end's TypeScript records and command names, generated from the C++ and checked.
include(${PROJECT_SOURCE_DIR}/cmake/FrontendTypes.cmake)

# vorin_shell_logic: what the window decides without GTK (origins, content-security policy,
# window state, capability, crash log, ...), tested without a display.
vorin_layer(vorin_shell_logic shell/logic)
target_link_libraries(vorin_shell_logic PUBLIC vorin_core)

# vorin: the desktop program, with the front end embedded (cmake/Frontend.cmake).
file(GLOB VORIN_SHELL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shell/*.cpp)
if(VORIN_DESKTOP AND DESKTOP_FOUND)
  include(${PROJECT_SOURCE_DIR}/cmake/Frontend.cmake)
  include(${PROJECT_SOURCE_DIR}/cmake/ShellResources.cmake)
  add_executable(vorin ${VORIN_SHELL_SOURCES} ${VORIN_EMBEDDED_FRONTEND_SOURCE} ${VORIN_SHELL_RESOURCE_SOURCES})
  target_link_libraries(vorin PRIVATE vorin_shell_logic vorin_commands PkgConfig::DESKTOP PkgConfig::BROTLI)
  if(VORIN_AUTOMATION)
    target_compile_definitions(vorin PRIVATE VORIN_AUTOMATION=1)
  endif()
endif()
