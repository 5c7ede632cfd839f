# What the AI assistant takes from the build: the providers' origins and the model catalogue
# (resources/ai/models.v1.json, compiled in by cmake/EmbedText.cmake).

# Each origin is "https://" and the provider's API host, without a path or a trailing "/".
set(VORIN_AI_ORIGIN_ANTHROPIC "https://api.anthropic.com" CACHE STRING "Anthropic API origin")
set(VORIN_AI_ORIGIN_OPENAI "https://api.openai.com" CACHE STRING "OpenAI API origin")
set(VORIN_AI_ORIGIN_GEMINI "https://generativelanguage.googleapis.com" CACHE STRING "Gemini API origin")
set(VORIN_AI_ORIGIN_OPENROUTER "https://openrouter.ai" CACHE STRING "OpenRouter origin")
set(VORIN_AI_ORIGIN_CHATGPT_SIGNIN "https://auth.openai.com" CACHE STRING "ChatGPT sign-in service origin")
set(VORIN_AI_ORIGIN_CHATGPT_ISSUER "https://auth.openai.com" CACHE STRING "Issuer of the ChatGPT sign-in's ID tokens")

set(VORIN_AI_ORIGIN_DEFINITIONS)
foreach(name ANTHROPIC OPENAI GEMINI OPENROUTER CHATGPT_SIGNIN CHATGPT_ISSUER)
  set(origin "${VORIN_AI_ORIGIN_${name}}")
  if(NOT origin MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "VORIN_AI_ORIGIN_${name} must be \"https://\" and a host, without a path: ${origin}")
  endif()
  list(APPEND VORIN_AI_ORIGIN_DEFINITIONS "VORIN_AI_ORIGIN_${name}=\"${origin}\"")
endforeach()
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/core/ai/ai_provider_origins.cpp TARGET_DIRECTORY vorin_core
  PROPERTIES COMPILE_DEFINITIONS "${VORIN_AI_ORIGIN_DEFINITIONS}")

set(VORIN_MODEL_CATALOGUE ${PROJECT_SOURCE_DIR}/resources/ai/models.v1.json)
set(VORIN_MODEL_CATALOGUE_SOURCE ${CMAKE_BINARY_DIR}/generated/model_catalogue_text.cpp)
add_custom_command(
  OUTPUT ${VORIN_MODEL_CATALOGUE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VORIN_MODEL_CATALOGUE} -DOUTPUT=${VORIN_MODEL_CATALOGUE_SOURCE}
    -DSYMBOL=kModelCatalogueText -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  DEPENDS ${VORIN_MODEL_CATALOGUE} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
  COMMENT "Embedding models.v1.json"
  VERBATIM)
target_sources(vorin_core PRIVATE ${VORIN_MODEL_CATALOGUE_SOURCE})
