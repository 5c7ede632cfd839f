# The names data and the family rules, compiled into the core (cmake/EmbedText.cmake).
# names.v1.json is made from the lists in resources/names by scripts/build-names-data,
# which checks them; family.v1.json is written by hand.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VORIN_NAMES_DIR ${PROJECT_SOURCE_DIR}/resources/names)
file(GLOB VORIN_NAMES_LISTS CONFIGURE_DEPENDS ${VORIN_NAMES_DIR}/*.tsv)
set(VORIN_NAMES_JSON ${CMAKE_BINARY_DIR}/generated/names.v1.json)
set(VORIN_NAMES_SOURCE ${CMAKE_BINARY_DIR}/generated/names_data_text.cpp)
set(VORIN_FAMILY_RULES_SOURCE ${CMAKE_BINARY_DIR}/generated/family_rules_text.cpp)

add_custom_command(
  OUTPUT ${VORIN_NAMES_JSON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/build-names-data ${VORIN_NAMES_DIR} ${VORIN_NAMES_JSON}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/build-names-data ${VORIN_NAMES_DIR}/cultures.json ${VORIN_NAMES_LISTS}
  COMMENT "Checking the name lists and writing names.v1.json"
  VERBATIM)

add_custom_command(
  OUTPUT ${VORIN_NAMES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VORIN_NAMES_JSON} -DOUTPUT=${VORIN_NAMES_SOURCE} -DSYMBOL=kNamesDataText
    -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  DEPENDS ${VORIN_NAMES_JSON} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  COMMENT "Embedding names.v1.json"
  VERBATIM)

add_custom_command(
  OUTPUT ${VORIN_FAMILY_RULES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VORIN_NAMES_DIR}/family.v1.json -DOUTPUT=${VORIN_FAMILY_RULES_SOURCE}
    -DSYMBOL=kFamilyRulesText -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  DEPENDS ${VORIN_NAMES_DIR}/family.v1.json ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  COMMENT "Embedding family.v1.json"
  VERBATIM)

target_sources(vorin_core PRIVATE ${VORIN_NAMES_SOURCE} ${VORIN_FAMILY_RULES_SOURCE})
