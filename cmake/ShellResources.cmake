# Files of the desktop program compiled into it (cmake/EmbedText.cmake): the page's bridge
# script, resources/shell/bridge.js, whose placeholder the shell fills with the launch's key.

set(VORIN_BRIDGE_SCRIPT ${PROJECT_SOURCE_DIR}/resources/shell/bridge.js)
set(VORIN_BRIDGE_SCRIPT_SOURCE ${CMAKE_BINARY_DIR}/generated/bridge_script.cpp)
add_custom_command(
  OUTPUT ${VORIN_BRIDGE_SCRIPT_SOURCE}
  COMMAND ${CMAKE_COMMAND}
    -DINPUT=${VORIN_BRIDGE_SCRIPT}
    -DOUTPUT=${VORIN_BRIDGE_SCRIPT_SOURCE}
    -DSYMBOL=kBridgeScriptTemplate
    -DPLACEHOLDER=__VORIN_BRIDGE_KEY__
    -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  DEPENDS ${VORIN_BRIDGE_SCRIPT} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  COMMENT "Embedding the page's bridge script"
  VERBATIM)
set(VORIN_SHELL_RESOURCE_SOURCES ${VORIN_BRIDGE_SCRIPT_SOURCE})
