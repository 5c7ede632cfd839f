# The front end's generated types. vorin-gen-frontend-types writes the TypeScript records, the
# command names with each built command's arguments and result, and the project events' payloads
# from the C++ declarations; the default build checks that the committed copies in
# frontend/src/shared/generated match them (the front end's build waits for that check), and
# scripts/generate-frontend-types writes them anew.

set(VORIN_GEN_TYPES_DIR ${PROJECT_SOURCE_DIR}/tools/gen_frontend_types)
add_library(vorin_ts_text STATIC
  ${VORIN_GEN_TYPES_DIR}/ts_text.cpp
  ${VORIN_GEN_TYPES_DIR}/ts_module.cpp
  ${VORIN_GEN_TYPES_DIR}/ts_shape_type.cpp
  ${VORIN_GEN_TYPES_DIR}/file_difference.cpp)
target_include_directories(vorin_ts_text PUBLIC ${VORIN_GEN_TYPES_DIR})
target_link_libraries(vorin_ts_text PUBLIC vorin_platform)

# The generated files from the program's declarations (also the front-end contract test's).
add_library(vorin_frontend_types STATIC
  ${VORIN_GEN_TYPES_DIR}/frontend_records.cpp
  ${VORIN_GEN_TYPES_DIR}/frontend_commands.cpp
  ${VORIN_GEN_TYPES_DIR}/frontend_events.cpp
  ${VORIN_GEN_TYPES_DIR}/frontend_type_files.cpp)
target_link_libraries(vorin_frontend_types PUBLIC vorin_ts_text vorin_commands)

add_executable(vorin-gen-frontend-types ${VORIN_GEN_TYPES_DIR}/main.cpp)
target_link_libraries(vorin-gen-frontend-types PRIVATE vorin_frontend_types)

set(VORIN_GENERATED_TYPES ${PROJECT_SOURCE_DIR}/frontend/src/shared/generated)
set(VORIN_GENERATED_TYPES_CHECKED ${CMAKE_BINARY_DIR}/frontend/generated-types.checked)
add_custom_command(
  OUTPUT ${VORIN_GENERATED_TYPES_CHECKED}
  COMMAND vorin-gen-frontend-types --check ${VORIN_GENERATED_TYPES}
  COMMAND ${CMAKE_COMMAND} -E touch ${VORIN_GENERATED_TYPES_CHECKED}
  DEPENDS vorin-gen-frontend-types ${VORIN_GENERATED_TYPES}/records.ts ${VORIN_GENERATED_TYPES}/commands.ts
    ${VORIN_GENERATED_TYPES}/events.ts
  COMMENT "Checking the front end's generated types against the C++ declarations"
  VERBATIM)
add_custom_target(frontend_types_check ALL DEPENDS ${VORIN_GENERATED_TYPES_CHECKED})
