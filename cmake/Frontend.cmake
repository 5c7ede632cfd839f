# The embedded front end. When frontend/package.json exists, the front end is built with npm
# (npm ci only when package-lock.json changed) into <build>/frontend/dist, once its generated
# types passed their check (cmake/FrontendTypes.cmake) and its TypeScript passed tsc (a call
# that disagrees with a generated command contract fails the build); otherwise the
# placeholder page in resources/placeholder is embedded. vorin-embed compresses every file and
# generates the table compiled into vorin. VORIN_AUTOMATION reaches the front end's build as an
# environment variable (automation builds carry the end-to-end test hook); the options file
# below changes with it, so changing the option builds the front end again.

add_executable(vorin-embed ${PROJECT_SOURCE_DIR}/tools/embed_frontend/embed_frontend.cpp)
target_link_libraries(vorin-embed PRIVATE vorin_shell_logic PkgConfig::BROTLI)

set(VORIN_FRONTEND_DIR ${PROJECT_SOURCE_DIR}/frontend)
set(VORIN_FRONTEND_STAMPS ${CMAKE_BINARY_DIR}/frontend)
set(VORIN_EMBEDDED_FRONTEND_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_frontend.cpp)
file(MAKE_DIRECTORY ${VORIN_FRONTEND_STAMPS} ${CMAKE_BINARY_DIR}/generated)

if(EXISTS ${VORIN_FRONTEND_DIR}/package.json)
  find_program(NPM_PROGRAM npm REQUIRED)
  if(EXISTS ${VORIN_FRONTEND_DIR}/package-lock.json)
    set(install_command ${NPM_PROGRAM} ci --no-audit --no-fund)
    set(install_inputs ${VORIN_FRONTEND_DIR}/package-lock.json ${VORIN_FRONTEND_DIR}/package.json)
  else()
    set(install_command ${NPM_PROGRAM} install --no-audit --no-fund)
    set(install_inputs ${VORIN_FRONTEND_DIR}/package.json)
  endif()
  add_custom_command(
    OUTPUT ${VORIN_FRONTEND_STAMPS}/install.stamp
    COMMAND ${install_command}
    COMMAND ${CMAKE_COMMAND} -E touch ${VORIN_FRONTEND_STAMPS}/install.stamp
    DEPENDS ${install_inputs}
    WORKING_DIRECTORY ${VORIN_FRONTEND_DIR}
    COMMENT "Installing the front end's packages"
    VERBATIM)
  if(VORIN_AUTOMATION)
    set(frontend_automation 1)
  else()
    set(frontend_automation 0)
  endif()
  # Rewritten only when its text changes.
  file(CONFIGURE OUTPUT ${VORIN_FRONTEND_STAMPS}/options.txt
    CONTENT "VORIN_AUTOMATION=${frontend_automation}\n")
  file(GLOB_RECURSE frontend_sources CONFIGURE_DEPENDS
    ${VORIN_FRONTEND_DIR}/src/*
    ${VORIN_FRONTEND_DIR}/public/*)
  file(GLOB frontend_top CONFIGURE_DEPENDS
    ${VORIN_FRONTEND_DIR}/*.html ${VORIN_FRONTEND_DIR}/*.js ${VORIN_FRONTEND_DIR}/*.mjs
    ${VORIN_FRONTEND_DIR}/*.ts ${VORIN_FRONTEND_DIR}/*.json)
  add_custom_command(
    OUTPUT ${VORIN_FRONTEND_STAMPS}/build.stamp
    COMMAND ${VORIN_FRONTEND_DIR}/node_modules/.bin/tsc --noEmit -p tsconfig.json
    COMMAND ${CMAKE_COMMAND} -E env VORIN_AUTOMATION=${frontend_automation}
      ${NPM_PROGRAM} run build -- --outDir ${VORIN_FRONTEND_STAMPS}/dist --emptyOutDir
    COMMAND ${CMAKE_COMMAND} -E touch ${VORIN_FRONTEND_STAMPS}/build.stamp
    DEPENDS ${VORIN_FRONTEND_STAMPS}/install.stamp ${VORIN_FRONTEND_STAMPS}/options.txt
      ${VORIN_GENERATED_TYPES_CHECKED} ${frontend_sources} ${frontend_top}
    WORKING_DIRECTORY ${VORIN_FRONTEND_DIR}
    COMMENT "Building the front end"
    VERBATIM)
  set(embed_input ${VORIN_FRONTEND_STAMPS}/dist)
  set(embed_depends ${VORIN_FRONTEND_STAMPS}/build.stamp)
else()
  set(embed_input ${PROJECT_SOURCE_DIR}/resources/placeholder)
  file(GLOB_RECURSE embed_depends CONFIGURE_DEPENDS ${embed_input}/*)
endif()

add_custom_command(
  OUTPUT ${VORIN_EMBEDDED_FRONTEND_SOURCE}
  COMMAND vorin-embed ${embed_input} ${VORIN_EMBEDDED_FRONTEND_SOURCE}
  DEPENDS vorin-embed ${embed_depends}
  COMMENT "Embedding the front end"
  VERBATIM)
