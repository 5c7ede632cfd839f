# Libraries of the project. Sources are picked up by folder so that new files
# need no edit here; each folder's files belong to exactly one library.

# vorin_core: platform layers and the project model. No GUI.
file(GLOB_RECURSE VORIN_CORE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/*.cpp
  ${PROJECT_SOURCE_DIR}/src/core/*.cpp)
add_library(vorin_core STATIC ${VORIN_CORE_SOURCES})
target_include_directories(vorin_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vorin_core PUBLIC
  nlohmann_json::nlohmann_json PkgConfig::ICU PkgConfig::PCRE2 PkgConfig::YAMLCPP
  PkgConfig::SODIUM PkgConfig::IMAGES Threads::Threads)
if(NOT VORIN_FUZZ)
  target_compile_options(vorin_core PRIVATE -Werror=return-type)
endif()

if(VORIN_FUZZ)
  return()
endif()

# vorin_mcp: the read-only MCP server (links no desktop library).
file(GLOB_RECURSE VORIN_MCP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/mcp/*.cpp)
list(FILTER VORIN_MCP_SOURCES EXCLUDE REGEX ".*/src/mcp/main\\.cpp$")
if(VORIN_MCP_SOURCES)
  add_library(vorin_mcp STATIC ${VORIN_MCP_SOURCES})
  target_link_libraries(vorin_mcp PUBLIC vorin_core)
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/mcp/main.cpp)
    add_executable(vorin-mcp ${PROJECT_SOURCE_DIR}/src/mcp/main.cpp)
    target_link_libraries(vorin-mcp PRIVATE vorin_mcp)
  endif()
endif()

# vorin_commands: the command layer and its dispatcher (no GUI).
file(GLOB_RECURSE VORIN_COMMAND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/commands/*.cpp)
list(FILTER VORIN_COMMAND_SOURCES EXCLUDE REGEX ".*/src/commands/ipc_main\\.cpp$")
if(VORIN_COMMAND_SOURCES)
  add_library(vorin_commands STATIC ${VORIN_COMMAND_SOURCES})
  target_link_libraries(vorin_commands PUBLIC vorin_core)
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/commands/ipc_main.cpp)
    add_executable(vorin-ipc ${PROJECT_SOURCE_DIR}/src/commands/ipc_main.cpp)
    target_link_libraries(vorin-ipc PRIVATE vorin_commands)
  endif()
endif()

# vorin: the desktop program, with the front end embedded (cmake/Frontend.cmake). It links the
# command layer once that library exists.
file(GLOB_RECURSE VORIN_SHELL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/shell/*.cpp)
if(VORIN_DESKTOP AND VORIN_SHELL_SOURCES AND DESKTOP_FOUND)
  include(${PROJECT_SOURCE_DIR}/cmake/Frontend.cmake)
  include(${PROJECT_SOURCE_DIR}/cmake/ShellResources.cmake)
  add_executable(vorin ${VORIN_SHELL_SOURCES} ${VORIN_EMBEDDED_FRONTEND_SOURCE} ${VORIN_SHELL_RESOURCE_SOURCES})
  target_link_libraries(vorin PRIVATE vorin_core PkgConfig::DESKTOP PkgConfig::BROTLI)
  if(TARGET vorin_commands)
    target_link_libraries(vorin PRIVATE vorin_commands)
  endif()
  if(VORIN_AUTOMATION)
    target_compile_definitions(vorin PRIVATE VORIN_AUTOMATION=1)
  endif()
endif()
